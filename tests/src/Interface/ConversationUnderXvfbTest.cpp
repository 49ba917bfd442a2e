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
#include "Entities/EntityChunkManager.h"
#include "Game/Game.h"
#include "Interface/GameWorldUiConversation.h"
#include "Interface/GameWorldUiState.h"
#include "Interface/MainMenuUiMVC.h"
#include "Interface/MainMenuUiState.h"
#include "kit/BootedGame.h"
#include "kit/DialogueTemplates.h"
#include "kit/QuickStartPlaces.h"
#include "kit/ScopedEnvironmentVariable.h"
#include "kit/ScopedLeakCheckerPause.h"
#include "kit/StaticNpcHall.h"
#include "kit/TestPatterns.h"
#include "kit/XvfbServer.h"

#include "ScreenTestUtils.h"

namespace
{
	bool runConversationXdotool(const std::string &arguments)
	{
		const std::string command = "xdotool " + arguments + " > /dev/null 2>&1";
		return std::system(command.c_str()) == 0;
	}

	// The program's own window on a virtual X server, quick-started into the kit's hall of static NPCs entered as an
	// equipment store, with the X server's real mouse and keyboard.
	class ConversationUnderXvfb : public testing::Test
	{
	protected:
		PhysicsBroadPhaseLayerInterface broadPhaseLayerInterface;
		PhysicsObjectVsBroadPhaseLayerFilter objectVsBroadPhaseLayerFilter;
		PhysicsObjectLayerPairFilter objectLayerPairFilter;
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
			TestKit::QuickStartPlaces::add(installation);
			TestKit::DialogueTemplates::add(installation);
			TestKit::StaticNpcHall::add(installation);
			bool started = false;
			std::string error;
			const std::string log = TestKit::captureStderr([&]() { started = this->booted->boot(false, &error); });
			ASSERT_TRUE(started) << error << log;

			Game &game = this->game();
			game.physicsSystem.Init(Game::MAX_PHYSICS_BODIES, this->broadPhaseLayerInterface, this->objectVsBroadPhaseLayerFilter,
			                        this->objectLayerPairFilter);
			game.inputManager.setStateSource(InputStateSource::makeSystem());
			game.random.init(1);
			TestKit::captureStderr(
			    [&game]()
			    {
				    game.setNextContext(MainMenuUI::ContextName);
				    game.handleContextChanges();
				    MainMenuUiController::onQuickStartButtonSelected(
				        game, MainMenuUiModel::TestType_Interior, 0, TestKit::StaticNpcHall::MIF_NAME, DovraInteriorType::Equipment,
				        DovraWeatherType::Clear, MapType::Interior, []() { return std::optional<uint32_t>(7); });
				    game.gameState.applyPendingSceneChange(game, game.physicsSystem, 0.0);
				    game.handleContextChanges();
			    });

			// No window manager runs: the game's window is given the focus directly.
			ASSERT_TRUE(runConversationXdotool("search --sync --name '^Greyvault$' windowfocus --sync"));
			ASSERT_TRUE(this->updateUntil([&game]() { return (SDL_GetWindowFlags(game.window.window) & SDL_WINDOW_INPUT_FOCUS) != 0; }));
		}

		void TearDown() override
		{
			if (this->booted != nullptr)
			{
				if (GameWorldUI::state.contextID >= 0)
				{
					TestKit::captureStderr([]() { GameWorldUI::destroy(); });
				}

				this->game().player.freePhysics();
				this->booted = nullptr;
			}
		}

		Game &game() { return *this->booted->game; }

		std::string getTopContext()
		{
			const UiManager &uiManager = this->game().uiManager;
			return uiManager.getContext(uiManager.getTopMostActiveContext()).name;
		}

		// Input stages until the condition holds; false when two seconds pass first.
		bool updateUntil(const std::function<bool()> &condition)
		{
			Game &game = this->game();
			const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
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

		// Moves the X server's pointer over a point of the classic screen, lets the game see it arrive and presses the
		// button (1 left, 3 right).
		bool clickAt(const Int2 &classicPoint, int button)
		{
			const Int2 windowPoint = ScreenTestUtils::getWindowPoint(this->game().window, classicPoint);
			if (!runConversationXdotool("search --name '^Greyvault$' mousemove --window %1 " + std::to_string(windowPoint.x) + " " +
			                            std::to_string(windowPoint.y)) ||
			    !this->updateUntil([&]() { return this->game().inputManager.getMousePosition() == windowPoint; }))
			{
				return false;
			}

			return runConversationXdotool("click " + std::to_string(button));
		}
	};
} // namespace

// Facing the general NPC, a click on the middle of the scene opens its box; E, the box's exit key, closes it and the
// world runs again.
TEST_F(ConversationUnderXvfb, AClickOnAStaticNpcOpensItsBoxAndEClosesIt)
{
	Game &game = this->game();
	ASSERT_EQ(this->getTopContext(), GameWorldUI::ContextName);
	const Double2 &npc = TestKit::StaticNpcHall::GENERAL;
	const Double3 feet = game.player.getFeetPosition();
	game.player.lookAt(Double3(npc.x, feet.y + 0.25, npc.y));

	ASSERT_TRUE(this->clickAt(Int2(160, 73), 1));
	ASSERT_TRUE(this->updateUntil([this]() { return this->getTopContext() == GameWorldUI::ConversationModalContextName; }))
	    << "player at " << feet.x << ", " << feet.y << ", " << feet.z;
	const UiManager &uiManager = game.uiManager;
	EXPECT_EQ(uiManager.getTextBoxText(uiManager.getElementByName(GameWorldUI::ConversationTitleTextBoxName)),
	          BinaryAssetLibrary::getInstance().getExeData().services.citizenModalTitle);
	EXPECT_GE(game.dialogueManager.entityInstID, 0);
	EXPECT_FALSE(game.shouldSimulateScene);

	ASSERT_TRUE(runConversationXdotool("key e"));
	ASSERT_TRUE(this->updateUntil([this]() { return this->getTopContext() == GameWorldUI::ContextName; }));
	EXPECT_EQ(game.dialogueManager.entityInstID, -1);
	EXPECT_TRUE(game.shouldSimulateScene);
}
