#include <cmath>
#include <string>

#include "glm/ext/matrix_clip_space.hpp"
#include "glm/ext/matrix_projection.hpp"
#include "glm/ext/matrix_transform.hpp"
#include "glm/glm.hpp"
#include "gtest/gtest.h"

#include "Assets/ExeData.h"
#include "Interface/GameWorldUiModel.h"
#include "Player/Player.h"
#include "Rendering/RenderCamera.h"
#include "Time/Clock.h"
#include "Time/ClockLibrary.h"

#include "utilities/String.h"

namespace
{
	const ClockLibrary &getModelClocks()
	{
		static ClockLibrary library;
		static const bool loaded = library.init((std::string(GREYVAULT_SOURCE_DIR) + "/data/Clocks.txt").c_str());
		EXPECT_TRUE(loaded);
		return library;
	}

	// Texts with markers and carriage returns as the executable's have them; built once.
	const ExeData &getModelExeData()
	{
		static ExeData exeData;
		const char *const timesOfDay[] = { "Dawn", "Morning", "Noon", "Afternoon", "Evening", "Night", "Midnight" };
		for (int i = 0; i < 7; i++)
		{
			exeData.calendar.timesOfDay[i] = timesOfDay[i];
		}

		ExeDataStatus &status = exeData.status;
		status.effect = "You're %s\r";
		status.disease = "Sick:\r%s\r";
		for (int i = 0; i < static_cast<int>(status.effectsList.size()); i++)
		{
			status.effectsList[i] = "E" + std::to_string(i);
		}

		for (int i = 0; i < static_cast<int>(status.diseaseNames.size()); i++)
		{
			status.diseaseNames[i] = "Pox" + std::to_string(10 + i);
		}

		status.effectNames[0] = "stiff";
		for (int i = 0; i < static_cast<int>(status.lockDifficultyMessages.size()); i++)
		{
			status.lockDifficultyMessages[i] = "Lock" + std::to_string(i);
		}

		exeData.ui.currentWorldPosition = "At %d, %d.";
		return exeData;
	}

	void setModelPlayer(Player &player, double health, int diseaseID, double drunkenness, double paralysisSeconds)
	{
		player.maxHealth = 100.0;
		player.currentHealth = health;
		player.diseaseID = diseaseID;
		player.drunkenness = drunkenness;
		player.paralysisSeconds = paralysisSeconds;
	}

	// The camera as a perspective projection and a look-at view with the tall-pixel stretch, the renderer's own
	// model, and the window point's pixel centre unprojected through it.
	glm::dvec3 unprojectPixelCentre(const Player &player, const GameWorldUiModel::ScreenView &view, const Int2 &point)
	{
		const Double3 eyePosition = player.getEyePosition();
		const glm::dvec3 eye(eyePosition.x, eyePosition.y, eyePosition.z);
		const double yaw = glm::radians(player.yaw);
		const double pitch = glm::radians(player.pitch);
		const glm::dvec3 forward(std::sin(yaw) * std::cos(pitch), std::sin(pitch), std::cos(yaw) * std::cos(pitch));
		const double tallPixelRatio = view.isTallPixelCorrected ? RenderCamera::TALL_PIXEL_RATIO : 1.0;
		const glm::dmat4 viewMatrix = glm::scale(glm::dmat4(1.0), glm::dvec3(1.0, tallPixelRatio, -1.0)) *
		                              glm::lookAtRH(eye, eye + forward, glm::dvec3(0.0, 1.0, 0.0));
		const double width = view.windowWidth;
		const double height = view.sceneViewHeight;
		const glm::dmat4 projection = glm::perspectiveLH_ZO(glm::radians(view.verticalFov), width / height, 0.05, 1000.0);

		// Window y grows downwards, GLM's upwards.
		const glm::dvec3 windowPoint(point.x + 0.5, height - (point.y + 0.5), 0.5);
		const glm::dvec3 worldPoint = glm::unProjectZO(windowPoint, viewMatrix, projection, glm::dvec4(0.0, 0.0, width, height));
		return glm::normalize(worldPoint - eye);
	}
} // namespace

TEST(GameWorldUiModel, TheRayUnderAPixelMatchesItsCentreUnprojected)
{
	struct ViewCase
	{
		int width, height;
		double fov;
		bool tall;
		double yaw, pitch;
	};

	const ViewCase viewCases[] = { { 1280, 720, 60.0, false, 0.0, 0.0 },
		                           { 1280, 529, 60.0, true, 45.0, 10.0 },
		                           { 640, 400, 90.0, true, 137.5, -35.0 },
		                           { 1920, 1080, 100.0, false, 270.0, 60.0 },
		                           { 320, 147, 30.0, true, 359.0, -80.0 } };

	double largestDifference = 0.0;
	for (const ViewCase &viewCase : viewCases)
	{
		Player player; // Without a body: the eye stands at the origin's eye height.
		player.yaw = viewCase.yaw;
		player.pitch = viewCase.pitch;
		GameWorldUiModel::ScreenView view;
		view.windowWidth = viewCase.width;
		view.sceneViewHeight = viewCase.height;
		view.verticalFov = viewCase.fov;
		view.isTallPixelCorrected = viewCase.tall;

		const Int2 points[] = { Int2(0, 0),
			                    Int2(viewCase.width - 1, viewCase.height - 1),
			                    Int2(viewCase.width / 2, viewCase.height / 2),
			                    Int2(viewCase.width / 3, 0),
			                    Int2(7, (viewCase.height * 3) / 4),
			                    Int2(viewCase.width - 1, 1) };
		for (const Int2 &point : points)
		{
			SCOPED_TRACE(String::format("%dx%d fov %.1f tall %d yaw %.1f pitch %.1f at (%d, %d)", viewCase.width, viewCase.height,
			                            viewCase.fov, viewCase.tall, viewCase.yaw, viewCase.pitch, point.x, point.y));
			const Double3 direction = GameWorldUiModel::screenToWorldRayDirection(player, view, point);
			const glm::dvec3 expected = unprojectPixelCentre(player, view, point);
			EXPECT_NEAR(direction.length(), 1.0, 1e-12);
			for (int i = 0; i < 3; i++)
			{
				const double actual = (i == 0) ? direction.x : ((i == 1) ? direction.y : direction.z);
				EXPECT_NEAR(actual, expected[i], 1e-9);
				largestDifference = std::max(largestDifference, std::abs(actual - expected[i]));
			}
		}
	}

	RecordProperty("largestDifference", std::to_string(largestDifference));
}

TEST(GameWorldUiModel, TimeTextUsesATwelveHourClockAndTheLatestTimeOfDay)
{
	struct TimeCase
	{
		int hours, minutes, seconds;
		const char *expected;
	};

	const TimeCase cases[] = { { 0, 0, 0, "12:00 Midnight" }, { 0, 0, 59, "12:00 Midnight" },  { 0, 5, 0, "12:05 Night" },
		                       { 2, 59, 59, "2:59 Night" },   { 3, 0, 0, "3:00 Dawn" },        { 6, 7, 0, "6:07 Morning" },
		                       { 12, 0, 0, "12:00 Noon" },    { 12, 1, 0, "12:01 Afternoon" }, { 13, 30, 0, "1:30 Afternoon" },
		                       { 18, 0, 0, "6:00 Evening" },  { 20, 59, 59, "8:59 Evening" },  { 21, 0, 0, "9:00 Night" },
		                       { 23, 59, 59, "11:59 Night" } };

	const ExeData &exeData = getModelExeData();
	for (const TimeCase &timeCase : cases)
	{
		Clock clock;
		clock.init(timeCase.hours, timeCase.minutes, timeCase.seconds);
		EXPECT_EQ(GameWorldUiModel::makeTimeText(clock, getModelClocks(), exeData), timeCase.expected)
		    << timeCase.hours << ":" << timeCase.minutes << ":" << timeCase.seconds;
	}
}

TEST(GameWorldUiModel, EffectsNameTheWorstConditionThenTheDiseaseAndParalysis)
{
	struct EffectsCase
	{
		double health;
		int diseaseID;
		double drunkenness;
		double paralysisSeconds;
		int index;
		const char *text;
	};

	const EffectsCase cases[] = {
		{ 100.0, -1, 0.0, 0.0, 0, "You're E0" },
		{ 16.0, -1, 0.0, 0.0, 0, "You're E0" },
		{ 15.0, -1, 0.0, 0.0, 3, "You're E3" }, // At most 0.15 of the maximum.
		{ 10.0, -1, 0.0, 0.0, 3, "You're E3" },
		{ -5.0, -1, 0.0, 0.0, 3, "You're E3" },
		{ 150.0, -1, 0.49, 0.0, 0, "You're E0" },
		{ 100.0, -1, 0.5, 0.0, 4, "You're E4" },
		{ 10.0, -1, 0.9, 0.0, 3, "You're E3" },               // Hurt before drunk.
		{ 10.0, 10, 0.9, 0.0, 1, "You're E1\nSick:\nPox10" }, // The disease before everything.
		{ 100.0, 26, 0.0, 0.0, 1, "You're E1\nSick:\nPox26" },
		{ 100.0, -1, 0.0, 2.0, 0, "You're E0\nYou're stiff" },
		{ 100.0, 14, 0.0, 0.5, 1, "You're E1\nSick:\nPox14\nYou're stiff" },
	};

	const ExeData &exeData = getModelExeData();
	for (const EffectsCase &c : cases)
	{
		SCOPED_TRACE(
		    String::format("health %.1f disease %d drunk %.2f paralysed %.1f", c.health, c.diseaseID, c.drunkenness, c.paralysisSeconds));
		Player player;
		setModelPlayer(player, c.health, c.diseaseID, c.drunkenness, c.paralysisSeconds);
		EXPECT_EQ(GameWorldUiModel::getEffectsListIndex(player), c.index);
		EXPECT_EQ(GameWorldUiModel::makeEffectsText(player, exeData.status), c.text);
	}

	// Disease IDs name the 17 names from 10 on.
	Player player;
	setModelPlayer(player, 100.0, 9, 0.0, 0.0);
	EXPECT_DEATH(GameWorldUiModel::makeEffectsText(player, exeData.status), "index >= 0");
	player.diseaseID = 27;
	EXPECT_DEATH(GameWorldUiModel::makeEffectsText(player, exeData.status), "index < this->count");
}

TEST(GameWorldUiModel, PositionsFoldInTheWildernessAndFloorElsewhere)
{
	struct PositionCase
	{
		double coordinate;
		MapType mapType;
		int expected;
	};

	const PositionCase cases[] = { { -1.5, MapType::Wilderness, 62 },  { 100.2, MapType::Wilderness, 36 },
		                           { 0.0, MapType::Wilderness, 64 },   { 31.99, MapType::Wilderness, 95 },
		                           { 32.0, MapType::Wilderness, 32 },  { -32.0, MapType::Wilderness, 32 },
		                           { -33.0, MapType::Wilderness, 31 }, // The remainder keeps the dividend's sign.
		                           { -1.5, MapType::City, -2 },        { 100.2, MapType::Interior, 100 } };

	for (const PositionCase &c : cases)
	{
		EXPECT_EQ(GameWorldUiModel::getPlayerPositionValue(c.coordinate, c.mapType), c.expected)
		    << c.coordinate << " in map type " << static_cast<int>(c.mapType);
	}

	// z comes first.
	const ExeData &exeData = getModelExeData();
	EXPECT_EQ(GameWorldUiModel::makePlayerPositionText(Double3(100.2, 7.0, -1.5), MapType::Wilderness, exeData), "At 62, 36.");
	EXPECT_EQ(GameWorldUiModel::makePlayerPositionText(Double3(100.2, 7.0, -1.5), MapType::City, exeData), "At -2, 100.");
}

TEST(GameWorldUiModel, LockTextsAreTheFourteenOfTheExecutable)
{
	const ExeData &exeData = getModelExeData();
	EXPECT_EQ(GameWorldUiModel::getLockDifficultyMessage(0, exeData), "Lock0");
	EXPECT_EQ(GameWorldUiModel::getLockDifficultyMessage(13, exeData), "Lock13");
	EXPECT_DEATH(GameWorldUiModel::getLockDifficultyMessage(14, exeData), "Index '14' out of bounds\\.");
	EXPECT_DEATH(GameWorldUiModel::getLockDifficultyMessage(-1, exeData), "Index '-1' out of bounds\\.");
}
