#include <cstdint>
#include <optional>
#include <string>

#include "gtest/gtest.h"

#include "Assets/BinaryAssetLibrary.h"
#include "Collision/PhysicsBroadPhaseLayerInterface.h"
#include "Collision/PhysicsObjectLayerPairFilter.h"
#include "Collision/PhysicsObjectVsBroadPhaseLayerFilter.h"
#include "Game/Game.h"
#include "Interface/GameWorldUiState.h"
#include "Interface/MainMenuUiMVC.h"
#include "Interface/MainQuestSplashUiState.h"
#include "Interface/ProvinceMapUiState.h"
#include "Interface/WorldMapUiMVC.h"
#include "Interface/WorldMapUiState.h"
#include "kit/ProvinceMapPlaces.h"
#include "kit/QuickStartPlaces.h"
#include "kit/TestPatterns.h"
#include "kit/WorldMapTravel.h"
#include "kit/XvfbGameTest.h"

#include "utilities/String.h"

namespace
{
	constexpr int TOWN_ID = 8;
	constexpr int STAFF_DUNGEON_ID = 32;

	// A city quick start applied, then the world map opened over it by the game world's M key.
	class WorldMapUnderXvfb : public TestKit::XvfbGameTest
	{
	private:
		PhysicsBroadPhaseLayerInterface broadPhaseLayerInterface;
		PhysicsObjectVsBroadPhaseLayerFilter objectVsBroadPhaseLayerFilter;
		PhysicsObjectLayerPairFilter objectLayerPairFilter;

	protected:
		void SetUp() override
		{
			TestKit::SyntheticInstallation &installation = this->booted->folders.installation;
			TestKit::ProvinceMapPlaces::add(installation);
			TestKit::QuickStartPlaces::add(installation);
			TestKit::WorldMapTravel::add(installation);
			ASSERT_NO_FATAL_FAILURE(this->startGame(1280, 720));

			// Each frame's screen update stands for a tenth of a second, so that a journey's animation ends within the wait.
			this->uiSecondsPerFrame = 0.1;

			// A random city of a random province as the launcher's quick start makes it, the scene applied in the physics
			// world the frame loop would make.
			Game &game = this->game();
			game.physicsSystem.Init(Game::MAX_PHYSICS_BODIES, this->broadPhaseLayerInterface, this->objectVsBroadPhaseLayerFilter,
			                        this->objectLayerPairFilter);
			game.random.init(5);
			const std::string startLog = TestKit::captureStderr(
			    [&game]()
			    {
				    MainMenuUiController::onQuickStartButtonSelected(game, MainMenuUiModel::TestType_City, 1, MainMenuUiModel::RandomCity,
				                                                     std::nullopt, DovraWeatherType::Clear, MapType::City,
				                                                     []() { return std::optional<uint32_t>(7); });
				    game.gameState.applyPendingSceneChange(game, game.physicsSystem, 0.0);
				    game.handleContextChanges();
			    });
			ASSERT_EQ(game.gameState.getActiveMapDef().getMapType(), MapType::City) << startLog;
			ASSERT_EQ(this->getTopMostContextName(), "GameWorld") << startLog;
			ASSERT_NO_FATAL_FAILURE(this->focusWindow());

			ASSERT_TRUE(runXdotool("key m"));
			ASSERT_TRUE(this->updateUntil([this]() { return this->getTopMostContextName() == "WorldMap"; }));
		}

		void TearDown() override
		{
			// The game goes here, before the physics world's layer objects.
			if (this->game().window.window != nullptr)
			{
				this->openContext("MainMenu");
				this->game().player.freePhysics();
			}

			this->booted = nullptr;
			GameWorldUI::state.pendingPopUpText.clear();
		}

		// A point only the province's mask marks.
		std::optional<Int2> findProvincePoint(int provinceID)
		{
			const auto &masks = BinaryAssetLibrary::getInstance().getWorldMapMasks();
			for (int y = 0; y < 200; y++)
			{
				for (int x = 0; x < 320; x++)
				{
					if (WorldMapUiModel::getClickedMaskIndex(masks, Int2(x, y)) == provinceID)
					{
						return Int2(x, y);
					}
				}
			}

			return std::nullopt;
		}

		// The province's map by a click on the world map, the location by a click on it and the estimate closed, then
		// the travel button.
		void travelTo(int provinceID, int locationID)
		{
			Game &game = this->game();
			game.gameState.getWorldMapInstance().getProvinceInstance(provinceID).getLocationInstance(locationID).setVisible(true);
			const std::optional<Int2> provincePoint = this->findProvincePoint(provinceID);
			ASSERT_TRUE(provincePoint.has_value());
			ASSERT_TRUE(this->clickAt(*provincePoint));
			ASSERT_TRUE(this->updateUntil([this]() { return this->getTopMostContextName() == "ProvinceMap"; }));
			EXPECT_EQ(ProvinceMapUI::state.provinceID, provinceID);

			ASSERT_TRUE(this->clickAt(TestKit::ProvinceMapPlaces::getLocationPoint(locationID)));
			ASSERT_TRUE(this->updateUntil([&game]() { return game.gameState.getTravelData().has_value(); }));
			EXPECT_EQ(game.gameState.getTravelData()->locationID, locationID);
			ASSERT_TRUE(this->clickAt(Int2(160, 100)));
			ASSERT_TRUE(this->updateUntil([this]() { return this->getTopMostContextName() == "ProvinceMap"; }));

			ASSERT_TRUE(this->clickAt(Int2(60, 180)));
			ASSERT_TRUE(this->updateUntil([]() { return WorldMapUI::state.fastTravelRequested && (WorldMapUI::state.frameIndex > 0); }));
			EXPECT_EQ(this->getTopMostContextName(), "WorldMap");
		}
	};
} // namespace

TEST_F(WorldMapUnderXvfb, AJourneyChosenByClicksRunsTheHorseAndArrivesWithItsText)
{
	const int provinceID = (this->game().gameState.getProvinceIndex() + 1) % 8;
	ASSERT_NO_FATAL_FAILURE(this->travelTo(provinceID, TOWN_ID));

	Game &game = this->game();
	ASSERT_TRUE(this->updateUntil([]() { return !WorldMapUI::state.fastTravelRequested; }, 10));
	EXPECT_EQ(game.getNextContextName(), "");
	EXPECT_TRUE(game.gameState.hasPendingMapDefChange());
	EXPECT_EQ(game.gameState.getNextMapDefLocationIDs()->provinceID, provinceID);
	const std::string text = String::replace(GameWorldUI::state.pendingPopUpText, '\n', ' ');
	EXPECT_NE(text.find("days on the road."), std::string::npos) << text;
	EXPECT_EQ(text.find('%'), std::string::npos) << text;
}

TEST_F(WorldMapUnderXvfb, AJourneyToAStaffDungeonShowsItsSplash)
{
	const int provinceID = (this->game().gameState.getProvinceIndex() + 1) % 8;
	ASSERT_NO_FATAL_FAILURE(this->travelTo(provinceID, STAFF_DUNGEON_ID));
	ASSERT_TRUE(this->updateUntil([this]() { return this->getTopMostContextName() == "MainQuestSplash"; }, 10));
	EXPECT_EQ(MainQuestSplashUI::state.provinceID, provinceID);

	// A click goes on into the dungeon.
	ASSERT_TRUE(this->clickAt(Int2(160, 100)));
	EXPECT_TRUE(this->updateUntil([]() { return MainQuestSplashUI::state.contextInstID < 0; }));
}
