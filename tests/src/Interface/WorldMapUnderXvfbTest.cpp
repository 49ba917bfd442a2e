#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "SDL_timer.h"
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
#include "kit/BootedGame.h"
#include "kit/ProvinceMapPlaces.h"
#include "kit/QuickStartPlaces.h"
#include "kit/ScopedEnvironmentVariable.h"
#include "kit/ScopedLeakCheckerPause.h"
#include "kit/TestPatterns.h"
#include "kit/WorldMapTravel.h"
#include "kit/XvfbServer.h"

#include "ScreenTestUtils.h"

#include "utilities/String.h"

namespace
{
	constexpr int TOWN_ID = 8;
	constexpr int STAFF_DUNGEON_ID = 32;
	constexpr double SCREEN_SECONDS_PER_STEP = 0.1;

	bool runXdotool(const std::string &arguments)
	{
		const std::string command = "xdotool " + arguments + " > /dev/null 2>&1";
		return std::system(command.c_str()) == 0;
	}

	// The program's own window and renderer on a virtual X server: a city quick start applied, then the world map opened
	// over it, and the X server's real mouse.
	class WorldMapUnderXvfb : public testing::Test
	{
	private:
		PhysicsBroadPhaseLayerInterface broadPhaseLayerInterface;
		PhysicsObjectVsBroadPhaseLayerFilter objectVsBroadPhaseLayerFilter;
		PhysicsObjectLayerPairFilter objectLayerPairFilter;

	protected:
		TestKit::XvfbServer server;
		std::unique_ptr<TestKit::ScopedLeakCheckerPause> leakCheckerPause;
		std::unique_ptr<TestKit::ScopedEnvironmentVariable> driver, display;
		std::unique_ptr<TestKit::BootedGame> booted;

		void SetUp() override
		{
			if (!TestKit::XvfbServer::isInstalled() || (std::system("command -v xdotool > /dev/null 2>&1") != 0))
			{
				FAIL() << "Xvfb and xdotool are needed (scripts/install-deps.sh --tests installs them).";
			}

			ASSERT_TRUE(this->server.start(1280, 720)) << "Xvfb didn't start.";
			this->leakCheckerPause = std::make_unique<TestKit::ScopedLeakCheckerPause>();
			this->driver = std::make_unique<TestKit::ScopedEnvironmentVariable>("SDL_VIDEODRIVER", "x11");
			this->display = std::make_unique<TestKit::ScopedEnvironmentVariable>("DISPLAY", this->server.getDisplayName().c_str());

			this->booted = std::make_unique<TestKit::BootedGame>(false);
			TestKit::SyntheticInstallation &installation = this->booted->folders.installation;
			TestKit::ProvinceMapPlaces::add(installation);
			TestKit::QuickStartPlaces::add(installation);
			TestKit::WorldMapTravel::add(installation);
			bool started = false;
			std::string error;
			const std::string log = TestKit::captureStderr([&]() { started = this->booted->boot(false, &error); });
			ASSERT_TRUE(started) << error << log;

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
				    game.setNextContext(WorldMapUI::ContextName);
				    game.handleContextChanges();
			    });
			ASSERT_EQ(game.gameState.getActiveMapDef().getMapType(), MapType::City) << startLog;
			ASSERT_EQ(game.uiManager.getContext(game.uiManager.getTopMostActiveContext()).name, "WorldMap") << startLog;

			// No window manager runs: the game's window is given the focus directly.
			ASSERT_TRUE(runXdotool("search --sync --name '^Greyvault$' windowfocus --sync"));
			ASSERT_TRUE(this->updateUntil([&game]() { return (SDL_GetWindowFlags(game.window.window) & SDL_WINDOW_INPUT_FOCUS) != 0; }));
		}

		void TearDown() override
		{
			if (this->booted != nullptr)
			{
				TestKit::captureStderr(
				    [this]()
				    {
					    this->game().setNextContext("MainMenu");
					    this->game().handleContextChanges();
				    });
				this->game().player.freePhysics();
				this->booted = nullptr;
			}

			GameWorldUI::state.pendingPopUpText.clear();
		}

		Game &game() { return *this->booted->game; }

		std::string getTopMostContextName()
		{
			const UiManager &uiManager = this->game().uiManager;
			return uiManager.getContext(uiManager.getTopMostActiveContext()).name;
		}

		// Input stages and the top-most screen's update until the condition holds; false when the seconds pass first.
		bool updateUntil(const std::function<bool()> &condition, int seconds = 2)
		{
			Game &game = this->game();
			const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
			while (std::chrono::steady_clock::now() < deadline)
			{
				TestKit::captureStderr(
				    [this, &game]()
				    {
					    game.inputManager.update(game, 1.0 / 60.0, game.uiManager, [&game]() { game.handleContextChanges(); });
					    game.handleContextChanges();
					    const UiManager::UpdateContextFunc *update = game.uiManager.tryGetUpdateContextFunc(this->getTopMostContextName());
					    if ((update != nullptr) && *update)
					    {
						    (*update)(SCREEN_SECONDS_PER_STEP);
					    }

					    game.handleContextChanges();
				    });

				if (condition())
				{
					return true;
				}

				SDL_Delay(5);
			}

			return false;
		}

		// Moves the X server's pointer over a point of the classic screen in the game's window and clicks there.
		bool click(const Int2 &classicPoint)
		{
			const Int2 windowPoint = ScreenTestUtils::getWindowPoint(this->game().window, classicPoint);
			return runXdotool("search --name '^Greyvault$' mousemove --window %1 " + std::to_string(windowPoint.x) + " " +
			                  std::to_string(windowPoint.y) + " click 1");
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
			ASSERT_TRUE(this->click(*provincePoint));
			ASSERT_TRUE(this->updateUntil([this]() { return this->getTopMostContextName() == "ProvinceMap"; }));
			EXPECT_EQ(ProvinceMapUI::state.provinceID, provinceID);

			ASSERT_TRUE(this->click(TestKit::ProvinceMapPlaces::getLocationPoint(locationID)));
			ASSERT_TRUE(this->updateUntil([&game]() { return game.gameState.getTravelData().has_value(); }));
			EXPECT_EQ(game.gameState.getTravelData()->locationID, locationID);
			ASSERT_TRUE(this->click(Int2(160, 100)));
			ASSERT_TRUE(this->updateUntil([this]() { return this->getTopMostContextName() == "ProvinceMap"; }));

			ASSERT_TRUE(this->click(Int2(60, 180)));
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
	ASSERT_TRUE(this->click(Int2(160, 100)));
	EXPECT_TRUE(this->updateUntil([]() { return MainQuestSplashUI::state.contextInstID < 0; }));
}
