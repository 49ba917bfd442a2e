#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "SDL_mouse.h"
#include "SDL_timer.h"
#include "gtest/gtest.h"

#include "Collision/PhysicsBroadPhaseLayerInterface.h"
#include "Collision/PhysicsObjectLayerPairFilter.h"
#include "Collision/PhysicsObjectVsBroadPhaseLayerFilter.h"
#include "Game/Game.h"
#include "Game/RenderStageUtils.h"
#include "Input/InputStateSource.h"
#include "Interface/AutomapUiMVC.h"
#include "Interface/AutomapUiState.h"
#include "Interface/GameWorldUiState.h"
#include "Interface/MainMenuUiMVC.h"
#include "Interface/MainMenuUiState.h"
#include "Rendering/RenderCamera.h"
#include "Rendering/RenderDrawCommandList.h"
#include "UI/Surface.h"
#include "UI/UiDrawCommandList.h"
#include "kit/BootedGame.h"
#include "kit/QuickStartPlaces.h"
#include "kit/ScopedEnvironmentVariable.h"
#include "kit/ScopedLeakCheckerPause.h"
#include "kit/TestPatterns.h"
#include "kit/XvfbServer.h"

#include "ScreenTestUtils.h"

namespace
{
	bool runAutomapXdotool(const std::string &arguments)
	{
		const std::string command = "xdotool " + arguments + " > /dev/null 2>&1";
		return std::system(command.c_str()) == 0;
	}

	// The leftmost window column showing the player's arrow; -1 when none does.
	int findArrowColumn(const Surface &screenshot)
	{
		const uint32_t arrow = AutomapUiView::ColorPlayerArrow.toBits();
		const SDL_Surface *surface = screenshot.getSurface();
		for (int x = 0; x < surface->w; x++)
		{
			for (int y = 0; y < surface->h; y++)
			{
				const auto *row = static_cast<const uint32_t *>(surface->pixels) + ((y * surface->pitch) / 4);
				if (row[x] == arrow)
				{
					return x;
				}
			}
		}

		return -1;
	}

	// The program's own window and renderer on a virtual X server with the start dungeon's automap open (the game
	// world's key to it is the controller's), the X server's real keyboard and mouse, and frames drawn as the render
	// stage draws the interface.
	class AutomapUnderXvfb : public testing::Test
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
			game.inputManager.setStateSource(InputStateSource::makeSystem());
			game.physicsSystem.Init(Game::MAX_PHYSICS_BODIES, this->broadPhaseLayerInterface, this->objectVsBroadPhaseLayerFilter,
			                        this->objectLayerPairFilter);
			game.random.init(3);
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
				    game.setNextContext(AutomapUI::ContextName);
				    game.handleContextChanges();
			    });
			ASSERT_EQ(this->getTopMostContextName(), "Automap") << startLog;

			// No window manager runs: the game's window is given the focus directly.
			ASSERT_TRUE(runAutomapXdotool("search --sync --name '^Greyvault$' windowfocus --sync"));
			ASSERT_TRUE(this->updateUntil([&game]() { return (SDL_GetWindowFlags(game.window.window) & SDL_WINDOW_INPUT_FOCUS) != 0; }));
		}

		void TearDown() override
		{
			if (this->booted != nullptr)
			{
				TestKit::captureStderr(
				    [this]()
				    {
					    this->game().setNextContext(MainMenuUI::ContextName);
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

		// Frames of input and interface until the condition holds; false when the seconds pass first.
		bool updateUntil(const std::function<bool()> &condition, int seconds = 5)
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
					    game.uiManager.update(1.0 / 60.0, game.renderer, game.textureManager, game.window.getPixelDimensions(),
					                          game.window.getLetterboxAspectRatio());
				    });

				if (condition())
				{
					return true;
				}

				SDL_Delay(5);
			}

			return false;
		}

		// The interface drawn and presented as the render stage does it, then the renderer's screenshot of the frame.
		Surface takeScreenshot()
		{
			Game &game = this->game();
			UiDrawCommandList uiCommandList;
			uiCommandList.addElements(game.uiManager.getRenderElements());
			game.renderer.submitFrame(RenderDrawCommandList(), uiCommandList, RenderCamera(), RenderStageUtils::makeDefaultFrameSettings());
			return game.renderer.getScreenshot();
		}
	};
} // namespace

// The left button held down on the automap's right arrow scrolls the picture right for as long as it is held: between the
// two screenshots the arrow moves three window pixels per classic pixel the picture moved. The automap key closes it.
TEST_F(AutomapUnderXvfb, TheHeldLeftButtonScrollsThePictureAndTheKeyClosesIt)
{
	Game &game = this->game();
	ASSERT_TRUE(this->updateUntil([]() { return true; }));
	const Surface before = this->takeScreenshot();
	ASSERT_TRUE(before.isValid());
	const int arrowBefore = findArrowColumn(before);
	const Int2 pictureBefore = AutomapUiView::getTexturePosition(AutomapUI::state.offset);
	ASSERT_GE(arrowBefore, 0);

	const Int2 arrowPoint = ScreenTestUtils::getWindowPoint(game.window, Int2(250, 45));
	ASSERT_TRUE(runAutomapXdotool("search --name '^Greyvault$' mousemove --window %1 " + std::to_string(arrowPoint.x) + " " +
	                              std::to_string(arrowPoint.y) + " mousedown 1"));
	const double offsetX = AutomapUI::state.offset.x;
	const bool scrolled = this->updateUntil([offsetX]() { return AutomapUI::state.offset.x >= (offsetX + 5.0); });
	ASSERT_TRUE(runAutomapXdotool("mouseup 1"));
	ASSERT_TRUE(scrolled);
	ASSERT_TRUE(this->updateUntil([]() { return (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK) == 0; }));

	const Surface after = this->takeScreenshot();
	const int pictureShift = AutomapUiView::getTexturePosition(AutomapUI::state.offset).x - pictureBefore.x;
	EXPECT_GE(pictureShift, 15);
	ASSERT_LT(pictureShift, 90) << "The arrow has left the map's window.";
	EXPECT_EQ(findArrowColumn(after), arrowBefore + (3 * pictureShift));

	ASSERT_TRUE(runAutomapXdotool("key n"));
	EXPECT_TRUE(this->updateUntil([this]() { return this->getTopMostContextName() == "GameWorld"; }));
	EXPECT_EQ(AutomapUI::state.contextInstID, -1);
}
