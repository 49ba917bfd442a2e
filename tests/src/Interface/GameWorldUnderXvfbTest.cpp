#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "SDL_timer.h"
#include "gtest/gtest.h"

#include "Collision/PhysicsBroadPhaseLayerInterface.h"
#include "Collision/PhysicsObjectLayerPairFilter.h"
#include "Collision/PhysicsObjectVsBroadPhaseLayerFilter.h"
#include "Game/Game.h"
#include "Interface/GameWorldUiState.h"
#include "Interface/MainMenuUiMVC.h"
#include "Interface/MainMenuUiState.h"
#include "kit/BootedGame.h"
#include "kit/GameWorldStatusTexts.h"
#include "kit/QuickStartPlaces.h"
#include "kit/ScopedEnvironmentVariable.h"
#include "kit/ScopedLeakCheckerPause.h"
#include "kit/TestPatterns.h"
#include "kit/XvfbServer.h"

#include "ScreenTestUtils.h"

#include "utilities/String.h"

namespace
{
	bool runGameWorldXdotool(const std::string &arguments)
	{
		const std::string command = "xdotool " + arguments + " > /dev/null 2>&1";
		return std::system(command.c_str()) == 0;
	}

	// The program's own window on a virtual X server, the start dungeon's quick start in the classic interface, and
	// the X server's real keyboard and mouse.
	class GameWorldUnderXvfb : public testing::Test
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
			TestKit::QuickStartPlaces::add(this->booted->folders.installation);
			bool started = false;
			std::string error;
			const std::string log = TestKit::captureStderr([&]() { started = this->booted->boot(false, &error); });
			ASSERT_TRUE(started) << error << log;

			Game &game = this->game();
			game.physicsSystem.Init(Game::MAX_PHYSICS_BODIES, this->broadPhaseLayerInterface, this->objectVsBroadPhaseLayerFilter,
			                        this->objectLayerPairFilter);
			game.random.init(1);
			const std::string startLog = TestKit::captureStderr(
			    [&game]()
			    {
				    game.setNextContext(MainMenuUI::ContextName);
				    game.handleContextChanges();
				    MainMenuUiController::onQuickStartButtonSelected(game, MainMenuUiModel::TestType_MainQuest, 0,
				                                                     TestKit::QuickStartPlaces::START_DUNGEON_MIF,
				                                                     DovraInteriorType::Dungeon, DovraWeatherType::Clear, MapType::Interior,
				                                                     []() { return std::optional<uint32_t>(7); });
				    game.gameState.applyPendingSceneChange(game, game.physicsSystem, 0.0);
				    game.handleContextChanges();
			    });
			ASSERT_EQ(this->getTopMostContextName(), "GameWorld") << startLog;

			// No window manager runs: the game's window is given the focus directly.
			ASSERT_TRUE(runGameWorldXdotool("search --sync --name '^Greyvault$' windowfocus --sync"));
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

		// Input stages until the condition holds; false when the seconds pass first. The world itself stands still.
		bool updateUntil(const std::function<bool()> &condition, int seconds = 2)
		{
			Game &game = this->game();
			const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
			while (std::chrono::steady_clock::now() < deadline)
			{
				TestKit::captureStderr(
				    [&game]()
				    {
					    game.inputManager.update(game, 1.0 / 60.0, game.uiManager, [&game]() { game.handleContextChanges(); });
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
	};
} // namespace

TEST_F(GameWorldUnderXvfb, VShowsTheStatusARightClickClosesItAndF2ShowsThePosition)
{
	ASSERT_TRUE(runGameWorldXdotool("key v"));
	ASSERT_TRUE(this->updateUntil([this]() { return this->getTopMostContextName() == "GameWorldTextPopUp"; }));
	UiManager &uiManager = this->game().uiManager;
	const std::string status = uiManager.getTextBoxText(uiManager.getElementByName(GameWorldUI::TextPopUpTextBoxName));
	EXPECT_NE(status.find(TestKit::GameWorldStatusTexts::getEffectsListEntry(0)), std::string::npos) << status;

	const Int2 middle = ScreenTestUtils::getWindowPoint(this->game().window, Int2(160, 100));
	ASSERT_TRUE(runGameWorldXdotool("search --name '^Greyvault$' mousemove --window %1 " + std::to_string(middle.x) + " " +
	                                std::to_string(middle.y) + " click 3"));
	ASSERT_TRUE(this->updateUntil([this]() { return this->getTopMostContextName() == "GameWorld"; }));

	const Double3 position = this->game().player.getPhysicsPosition();
	const std::string expected =
	    String::format("At %d, %d", static_cast<int>(std::floor(position.z)), static_cast<int>(std::floor(position.x)));
	const int actionTextBoxID = uiManager.getElementByName(GameWorldUI::ActionTextBoxName);
	ASSERT_TRUE(runGameWorldXdotool("key F2"));
	EXPECT_TRUE(this->updateUntil([&]() { return uiManager.getTextBoxText(actionTextBoxID) == expected; }))
	    << uiManager.getTextBoxText(actionTextBoxID);
}
