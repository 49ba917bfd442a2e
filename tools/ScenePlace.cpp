#include "ScenePlace.h"

#include "Game/Game.h"
#include "Interface/MainMenuUiMVC.h"

std::optional<ScenePlace> ScenePlace::find(const std::string &map)
{
	if (map == "city")
	{
		return ScenePlace { MainMenuUiModel::TestType_City, MainMenuUiModel::RandomCity, std::nullopt, MapType::City };
	}
	else if (map == "wild")
	{
		return ScenePlace { MainMenuUiModel::TestType_Wilderness, MainMenuUiModel::WildPlaceholderName, std::nullopt, MapType::Wilderness };
	}
	else if (map == "dungeon")
	{
		return ScenePlace { MainMenuUiModel::TestType_Dungeon, MainMenuUiModel::RandomNamedDungeon, DovraInteriorType::Dungeon,
			                MapType::Interior };
	}
	else if (map.ends_with(".MIF"))
	{
		return ScenePlace { MainMenuUiModel::TestType_MainQuest, map, DovraInteriorType::Dungeon, MapType::Interior };
	}

	return std::nullopt;
}

bool ScenePlace::queue(Game &game) const
{
	game.random.init(SEED);
	MainMenuUiController::onQuickStartButtonSelected(game, this->testType, 0, this->name, this->interiorType, DovraWeatherType::Clear,
	                                                 this->mapType, []() { return std::optional<uint32_t>(SEED); });
	return game.gameState.hasPendingSceneChange();
}
