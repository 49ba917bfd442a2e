#include <algorithm>
#include <cmath>
#include <iterator>
#include <string_view>

#include "GameWorldUiModel.h"

#include "Assets/BinaryAssetLibrary.h"
#include "Assets/ExeData.h"
#include "Game/Game.h"
#include "Player/Player.h"
#include "Rendering/RenderCamera.h"
#include "Time/Clock.h"
#include "Time/ClockLibrary.h"
#include "Time/DovraDateUtils.h"
#include "WorldMap/LocationDefinition.h"
#include "WorldMap/LocationInstance.h"

#include "debug/Debug.h"
#include "utilities/String.h"

namespace
{
	constexpr int GAME_WORLD_WILD_POSITION_OFFSET = 32;
	constexpr int GAME_WORLD_WILD_POSITION_SPAN = 64;

	// Fills the first marker at or after the position and moves the position past the inserted value, so that
	// markers inside inserted values stay as they are. A text without the marker is left unchanged.
	void fillNextGameWorldMarker(std::string &text, size_t &position, std::string_view marker, const std::string &value)
	{
		const size_t index = text.find(marker, position);
		if (index == std::string::npos)
		{
			return;
		}

		text.replace(index, marker.size(), value);
		position = index + value.size();
	}

	std::string withGameWorldLineFeeds(const std::string &text)
	{
		return String::replace(text, '\r', '\n');
	}

	std::string fillGameWorldMarker(const std::string &text, const std::string &value)
	{
		std::string filled = text;
		size_t position = 0;
		fillNextGameWorldMarker(filled, position, "%s", value);
		return filled;
	}
} // namespace

GameWorldUiModel::ScreenView GameWorldUiModel::makeScreenView(const Game &game)
{
	const Int2 sceneViewDims = game.window.getSceneViewDimensions();
	ScreenView screenView;
	screenView.windowWidth = game.window.getPixelDimensions().x;
	screenView.sceneViewHeight = sceneViewDims.y;
	screenView.verticalFov = game.options.getGraphics_VerticalFOV();
	screenView.isTallPixelCorrected = game.options.getGraphics_TallPixelCorrection();
	return screenView;
}

Double3 GameWorldUiModel::screenToWorldRayDirection(const Player &player, const ScreenView &screenView, const Int2 &windowPoint)
{
	const double width = static_cast<double>(screenView.windowWidth);
	const double height = static_cast<double>(screenView.sceneViewHeight);
	const double tallPixelRatio = screenView.isTallPixelCorrected ? RenderCamera::TALL_PIXEL_RATIO : 1.0;
	RenderCamera camera;
	camera.init(player.getEyePosition(), player.yaw, player.pitch, screenView.verticalFov, width / height, tallPixelRatio);

	const double u = (((static_cast<double>(windowPoint.x) + 0.5) / width) * 2.0) - 1.0;
	const double v = 1.0 - (((static_cast<double>(windowPoint.y) + 0.5) / height) * 2.0);
	return (camera.forwardScaled + (camera.rightScaled * u) + (camera.upScaledRecip * v)).normalized();
}

Double3 GameWorldUiModel::screenToWorldRayDirection(Game &game, const Int2 &windowPoint)
{
	return GameWorldUiModel::screenToWorldRayDirection(game.player, GameWorldUiModel::makeScreenView(game), windowPoint);
}

std::string GameWorldUiModel::getLockDifficultyMessage(int index, const ExeData &exeData)
{
	const auto &messages = exeData.status.lockDifficultyMessages;
	DebugAssertIndex(index, static_cast<int>(messages.size()));
	return messages[index];
}

std::string GameWorldUiModel::makeTimeText(const Clock &clock, const ClockLibrary &clockLibrary, const ExeData &exeData)
{
	const int hour = ((clock.hours % 12) == 0) ? 12 : (clock.hours % 12);
	const std::string minutes = ((clock.minutes < 10) ? "0" : "") + std::to_string(clock.minutes);

	const double now = clock.getTotalSeconds();
	const auto iter =
	    std::find_if(std::rbegin(TimeOfDayIndices), std::rend(TimeOfDayIndices),
	                 [&](const TimeOfDayIndex &entry) { return clockLibrary.getClock(entry.clockName).getTotalSeconds() <= now; });
	DebugAssertMsg(iter != std::rend(TimeOfDayIndices), "No valid time of day.");

	const auto &timesOfDay = exeData.calendar.timesOfDay;
	DebugAssertIndex(iter->index, static_cast<int>(timesOfDay.size()));
	return std::to_string(hour) + ":" + minutes + " " + timesOfDay[iter->index];
}

int GameWorldUiModel::getEffectsListIndex(const Player &player)
{
	if (player.diseaseID >= 0)
	{
		return EFFECTS_DISEASED;
	}

	const double healthRatio = std::min(player.currentHealth / player.maxHealth, 1.0);
	if ((healthRatio <= BADLY_HURT_HEALTH_RATIO) || (healthRatio < 0.0))
	{
		return EFFECTS_BADLY_HURT;
	}

	if (player.drunkenness >= DRUNK_THRESHOLD)
	{
		return EFFECTS_DRUNK;
	}

	return EFFECTS_NONE;
}

std::string GameWorldUiModel::makeEffectsText(const Player &player, const ExeDataStatus &status)
{
	std::string text = fillGameWorldMarker(status.effect, status.effectsList[GameWorldUiModel::getEffectsListIndex(player)]);
	if (player.diseaseID >= 0)
	{
		const int index = player.diseaseID - FIRST_DISEASE_ID;
		DebugAssertMsg(index >= 0, "index >= 0");
		DebugAssertMsg(index < static_cast<int>(status.diseaseNames.size()), "index < this->count");
		text += fillGameWorldMarker(status.disease, status.diseaseNames[index]);
	}

	if (player.paralysisSeconds > 0.0)
	{
		text += fillGameWorldMarker(status.effect, status.effectNames[0]);
	}

	text = withGameWorldLineFeeds(text);
	if (!text.empty())
	{
		text.pop_back();
	}

	return text;
}

std::string GameWorldUiModel::makeStatusText(Game &game)
{
	const ExeData &exeData = BinaryAssetLibrary::getInstance().getExeData();
	GameState &gameState = game.gameState;
	const Player &player = game.player;

	std::string dateText = DovraDateUtils::makeDateString(gameState.getDate(), exeData);
	if (!dateText.empty())
	{
		dateText.back() = '\n';
	}

	std::string text = withGameWorldLineFeeds(exeData.status.popUp);
	size_t position = 0;
	fillNextGameWorldMarker(text, position, "%s", gameState.getLocationInstance().getName(gameState.getLocationDefinition()));
	fillNextGameWorldMarker(text, position, "%s",
	                        GameWorldUiModel::makeTimeText(gameState.getClock(), ClockLibrary::getInstance(), exeData));
	fillNextGameWorldMarker(text, position, "%s", dateText);
	fillNextGameWorldMarker(text, position, "%d", std::to_string(static_cast<int>(player.inventory.getWeight())));
	fillNextGameWorldMarker(text, position, "%d", std::to_string(2 * player.attributes.get(PrimaryAttributes::STRENGTH).maxValue));
	return text + GameWorldUiModel::makeEffectsText(player, exeData.status);
}

int GameWorldUiModel::getPlayerPositionValue(double coordinate, MapType mapType)
{
	const int value = static_cast<int>(std::floor(coordinate));
	if (mapType != MapType::Wilderness)
	{
		return value;
	}

	// The remainder keeps the dividend's sign, as the original's does.
	return ((value + GAME_WORLD_WILD_POSITION_OFFSET) % GAME_WORLD_WILD_POSITION_SPAN) + GAME_WORLD_WILD_POSITION_OFFSET;
}

std::string GameWorldUiModel::makePlayerPositionText(const Double3 &position, MapType mapType, const ExeData &exeData)
{
	std::string text = exeData.ui.currentWorldPosition;
	size_t textPosition = 0;
	fillNextGameWorldMarker(text, textPosition, "%d", std::to_string(GameWorldUiModel::getPlayerPositionValue(position.z, mapType)));
	fillNextGameWorldMarker(text, textPosition, "%d", std::to_string(GameWorldUiModel::getPlayerPositionValue(position.x, mapType)));
	return text;
}
