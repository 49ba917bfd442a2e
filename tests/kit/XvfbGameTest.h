#ifndef TESTKIT_XVFB_GAME_TEST_H
#define TESTKIT_XVFB_GAME_TEST_H

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SDL_timer.h"
#include "SDL_video.h"
#include "gtest/gtest.h"

#include "BootedGame.h"
#include "QuickStartGame.h"
#include "ScopedEnvironmentVariable.h"
#include "ScopedLeakCheckerPause.h"
#include "TestPatterns.h"
#include "WindowPoint.h"
#include "XvfbServer.h"

#include "Collision/PhysicsBroadPhaseLayerInterface.h"
#include "Collision/PhysicsObjectLayerPairFilter.h"
#include "Collision/PhysicsObjectVsBroadPhaseLayerFilter.h"
#include "Game/FrameLoopHost.h"
#include "Game/FrameStage.h"
#include "Game/Game.h"
#include "Math/Rect.h"
#include "Math/Vector2i.h"
#include "UI/Surface.h"

namespace TestKit
{
	// The program's own window and renderer on a virtual X server, a Game booted in-process from the kit's synthetic
	// installation, and the X server's real keyboard and mouse through xdotool.
	//
	// A fixture derived from it may change `booted->folders.installation` first, then calls startGame (or startServer
	// and bootGame, to start something on the display in between), opens its screen (applyQuickStart puts the player in a
	// quick start's place) and calls focusWindow. A test drives the game frame by frame with updateUntil, or runs the
	// game's own frame loop once with runLoop. A screen the test leaves open is ended in the derived fixture's
	// TearDown; the game goes with the fixture.
	class XvfbGameTest : public testing::Test
	{
	private:
		XvfbServer server;
		std::optional<ScopedLeakCheckerPause> leakCheckerPause;
		std::optional<ScopedEnvironmentVariable> driver, display;

		// They outlive the game's physics world.
		PhysicsBroadPhaseLayerInterface broadPhaseLayerInterface;
		PhysicsObjectVsBroadPhaseLayerFilter objectVsBroadPhaseLayerFilter;
		PhysicsObjectLayerPairFilter objectLayerPairFilter;

	protected:
		std::unique_ptr<BootedGame> booted = std::make_unique<BootedGame>(false);

		// The seconds each updateUntil frame gives the UI update.
		double uiSecondsPerFrame = 1.0 / 60.0;

		// One step of a script runLoop plays. The action runs once, at the end of the frame the step begins in; the
		// condition is checked at the end of each frame after it (given how many there have been) and ends the step.
		struct LoopStep
		{
			std::string name;
			std::function<bool()> action; // False fails the step; may be empty.
			std::function<bool(int frameCount)> isDone;
		};

		// Fails the test unless Xvfb, xdotool and the other commands named (space-separated) are there, then starts a
		// server with one screen of that size.
		void startServer(int width, int height, const std::string &otherCommands = std::string())
		{
			const std::string commands = "xdotool " + otherCommands;
			if (!XvfbServer::isInstalled() || (std::system(("command -v " + commands + " > /dev/null 2>&1").c_str()) != 0))
			{
				FAIL() << "Xvfb and " << commands << " are needed (scripts/install-deps.sh --tests installs them).";
			}

			ASSERT_TRUE(this->server.start(width, height)) << "Xvfb didn't start.";
		}

		const std::string &getDisplayName() const { return this->server.getDisplayName(); }

		// Starts the game on the server's display, beforeInit running once the folders are written.
		void bootGame(const std::function<void()> &beforeInit = {})
		{
			this->leakCheckerPause.emplace();
			this->driver.emplace("SDL_VIDEODRIVER", "x11");
			this->display.emplace("DISPLAY", this->getDisplayName().c_str());

			bool started = false;
			std::string error;
			const std::string log = captureStderr([&]() { started = this->booted->boot(false, &error, beforeInit); });
			ASSERT_TRUE(started) << error << log;
			ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
		}

		void startGame(int screenWidth, int screenHeight, const std::function<void()> &beforeInit = {})
		{
			ASSERT_NO_FATAL_FAILURE(this->startServer(screenWidth, screenHeight));
			ASSERT_NO_FATAL_FAILURE(this->bootGame(beforeInit));
		}

		Game &game() { return *this->booted->game; }

		// The main menu opened and the quick start the selection asks for (by default the launcher's first place, the
		// start dungeon) applied as the frame loop applies it, in a physics world made for it (once per game); the log
		// is returned.
		std::string applyQuickStart(const std::function<void(Game &game)> &select = selectStartDungeon)
		{
			Game &game = this->game();
			game.physicsSystem.Init(Game::MAX_PHYSICS_BODIES, this->broadPhaseLayerInterface, this->objectVsBroadPhaseLayerFilter,
			                        this->objectLayerPairFilter);
			return captureStderr([&game, &select]() { applyMainMenuQuickStart(game, select); });
		}

		// Runs the switch to the context, as a screen's request does between frames.
		void openContext(const char *contextName)
		{
			captureStderr(
			    [this, contextName]()
			    {
				    this->game().setNextContext(contextName);
				    this->game().handleContextChanges();
			    });
		}

		std::string getTopMostContextName()
		{
			const UiManager &uiManager = this->game().uiManager;
			return uiManager.getContext(uiManager.getTopMostActiveContext()).name;
		}

		static bool runXdotool(const std::string &arguments)
		{
			return std::system(("xdotool " + arguments + " > /dev/null 2>&1").c_str()) == 0;
		}

		// No window manager gives a new window the focus: the game's window is given it directly.
		void focusWindow()
		{
			ASSERT_TRUE(runXdotool("search --sync --name '^Greyvault$' windowfocus --sync"));
			ASSERT_TRUE(
			    this->updateUntil([this]() { return (SDL_GetWindowFlags(this->game().window.window) & SDL_WINDOW_INPUT_FOCUS) != 0; }));
		}

		// One frame's input stage as the frame loop runs it: the events, each followed by the switch its listeners
		// asked for, the switch once more, then the UI update; then the switch the update asked for, which the next
		// frame would apply first. The log is left out of the test's output.
		virtual void runFrame()
		{
			Game &game = this->game();
			captureStderr(
			    [this, &game]()
			    {
				    game.inputManager.update(game, 1.0 / 60.0, game.uiManager, [&game]() { game.handleContextChanges(); });
				    game.handleContextChanges();
				    game.uiManager.update(this->uiSecondsPerFrame, game.renderer, game.textureManager, game.window.getPixelDimensions(),
				                          game.window.getLetterboxAspectRatio());
				    game.handleContextChanges();
			    });
		}

		// Frames until the condition holds; false when the seconds pass first. X events arrive in their own time.
		bool updateUntil(const std::function<bool()> &condition, int seconds = 5)
		{
			const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
			while (std::chrono::steady_clock::now() < deadline)
			{
				this->runFrame();
				if (condition())
				{
					return true;
				}

				SDL_Delay(5);
			}

			return false;
		}

		// Moves the X server's pointer over the point of the classic screen and waits until the game sees it there.
		bool moveMouse(const Int2 &classicPoint)
		{
			const Int2 point = getWindowPoint(this->game().window, classicPoint);
			return runXdotool("search --name '^Greyvault$' mousemove --window %1 " + std::to_string(point.x) + " " +
			                  std::to_string(point.y)) &&
			       this->updateUntil([this, point]() { return this->game().inputManager.getMousePosition() == point; });
		}

		// moveMouse, then a click of the button (1 left, 3 right).
		bool clickAt(const Int2 &classicPoint, int button = 1)
		{
			return this->moveMouse(classicPoint) && runXdotool("click " + std::to_string(button));
		}

		// A step that moves the X server's pointer over the point of the classic screen and ends once the game sees it
		// there, so that a click after it lands there.
		LoopStep makeMouseMoveStep(const Int2 &classicPoint)
		{
			auto point = std::make_shared<Int2>();
			return { "the mouse moves to (" + std::to_string(classicPoint.x) + ", " + std::to_string(classicPoint.y) + ")",
				     [this, point, classicPoint]()
				     {
				         *point = getWindowPoint(this->game().window, classicPoint);
				         return runXdotool("search --name '^Greyvault$' mousemove --window %1 " + std::to_string(point->x) + " " +
				                           std::to_string(point->y));
				     },
				     [this, point](int) { return this->game().inputManager.getMousePosition() == *point; } };
		}

		// Runs the game's own frame loop on the system clock from its first screen through the steps in order, each
		// within the seconds, and ends it as a closed window does. A failure names the step that failed or ran out
		// of time; the loop's log goes with it.
		void runLoop(const std::vector<LoopStep> &steps, int secondsPerStep = 20)
		{
			Game &game = this->game();
			size_t index = 0;
			bool begun = false;
			int frameCount = 0;
			std::chrono::steady_clock::time_point deadline;
			std::string failure;
			FrameLoopHost host = FrameLoopHost::makeSystem();
			host.onStageBegin = [&](FrameStage stage)
			{
				// The frame is drawn by its clean-up stage.
				if (stage != FrameStage::CleanUp)
				{
					return;
				}

				while (index < steps.size())
				{
					const LoopStep &step = steps[index];
					if (!begun)
					{
						begun = true;
						frameCount = 0;
						deadline = std::chrono::steady_clock::now() + std::chrono::seconds(secondsPerStep);
						if (step.action && !step.action())
						{
							failure = step.name + ": the action failed.";
							break;
						}

						return;
					}

					frameCount++;
					if (!step.isDone(frameCount))
					{
						if (std::chrono::steady_clock::now() < deadline)
						{
							return;
						}

						failure = step.name + ": not done within " + std::to_string(secondsPerStep) + " s.";
						break;
					}

					index++;
					begun = false;
				}

				game.running = false;
			};

			const std::string log = captureStderr([&]() { game.loop(host); });
			ASSERT_TRUE(failure.empty()) << failure << "\n" << log;
		}

		// The frame last drawn, as the window shows it.
		Surface takeScreenshot() { return this->game().renderer.getScreenshot(); }

		// How many pixels of the window rectangle differ between the screenshots; -1 when one is missing or they
		// differ in size.
		static int countChangedPixels(const Surface &before, const Surface &after, const Rect &windowRect)
		{
			if (!before.isValid() || !after.isValid() || (before.getWidth() != after.getWidth()) ||
			    (before.getHeight() != after.getHeight()))
			{
				return -1;
			}

			const SDL_Surface *beforeSurface = before.getSurface();
			const SDL_Surface *afterSurface = after.getSurface();
			int count = 0;
			for (int y = std::max(windowRect.y, 0); y < std::min(windowRect.y + windowRect.height, before.getHeight()); y++)
			{
				const auto *beforeRow =
				    reinterpret_cast<const uint32_t *>(static_cast<const uint8_t *>(beforeSurface->pixels) + (y * beforeSurface->pitch));
				const auto *afterRow =
				    reinterpret_cast<const uint32_t *>(static_cast<const uint8_t *>(afterSurface->pixels) + (y * afterSurface->pitch));
				for (int x = std::max(windowRect.x, 0); x < std::min(windowRect.x + windowRect.width, before.getWidth()); x++)
				{
					count += (beforeRow[x] != afterRow[x]) ? 1 : 0;
				}
			}

			return count;
		}
	};
} // namespace TestKit

#endif
