#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "SDL.h"
#include "gtest/gtest.h"

#include "Assets/BinaryAssetLibrary.h"
#include "Game/Game.h"
#include "Interface/OptionsUiState.h"
#include "Interface/PauseMenuUiState.h"
#include "kit/BootedGame.h"
#include "kit/CharacterSheetKit.h"
#include "kit/ScopedEnvironmentVariable.h"
#include "kit/ScopedLeakCheckerPause.h"
#include "kit/TestPatterns.h"
#include "kit/XvfbServer.h"

#include "ScreenTestUtils.h"

namespace
{
	bool runPauseMenuXdotool(const std::string &arguments)
	{
		const std::string command = "xdotool " + arguments + " > /dev/null 2>&1";
		return std::system(command.c_str()) == 0;
	}

	// The program's own window on a virtual X server with the pause menu open over the character sheet's player,
	// and the X server's real mouse and keyboard. Context switches apply as the frame loop applies them.
	class PauseMenuUnderXvfb : public testing::Test
	{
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
			bool started = false;
			std::string error;
			const std::string log = TestKit::captureStderr([&]() { started = this->booted->boot(false, &error); });
			ASSERT_TRUE(started) << error << log;

			Game &game = this->game();
			TestKit::CharacterSheetKit::setUpSheetPlayer(game.player, BinaryAssetLibrary::getInstance().getExeData());
			game.options.setAudio_SoundVolume(0.95);
			TestKit::captureStderr(
			    [&game]()
			    {
				    game.setNextContext(PauseMenuUI::ContextName);
				    game.handleContextChanges();
			    });

			// No window manager runs: the game's window is given the focus directly.
			ASSERT_TRUE(runPauseMenuXdotool("search --sync --name '^Greyvault$' windowfocus --sync"));
			ASSERT_TRUE(this->updateUntil([&game]() { return (SDL_GetWindowFlags(game.window.window) & SDL_WINDOW_INPUT_FOCUS) != 0; }));
		}

		void TearDown() override
		{
			if (this->booted != nullptr)
			{
				TestKit::captureStderr(
				    []()
				    {
					    if (PauseMenuUI::state.contextInstID >= 0)
					    {
						    PauseMenuUI::destroy();
					    }

					    if (OptionsUI::state.contextInstID >= 0)
					    {
						    OptionsUI::destroy();
					    }
				    });

				this->booted = nullptr;
			}

			SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
		}

		Game &game() { return *this->booted->game; }

		std::string getTopContext()
		{
			const UiManager &uiManager = this->game().uiManager;
			return uiManager.getContext(uiManager.getTopMostActiveContext()).name;
		}

		std::string getText(const char *name)
		{
			const UiManager &uiManager = this->game().uiManager;
			return uiManager.getTextBoxText(uiManager.getElementByName(name));
		}

		std::string getOptionsLine(int index)
		{
			const UiManager &uiManager = this->game().uiManager;
			return uiManager.getListBox(uiManager.getElementByName(OptionsUI::ElementName_OptionsListBox)).items.at(index).texts.at(0);
		}

		// Input stages, each with the context switches it asked for, until the condition holds; false when two
		// seconds pass first.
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

		// Moves the X server's pointer over a point of the classic screen, lets the game see it arrive (a press is
		// hit-tested where the mouse was when its frame began) and presses the button (1 left, 3 right).
		bool clickAt(const Int2 &classicPoint, int button)
		{
			const Int2 windowPoint = ScreenTestUtils::getWindowPoint(this->game().window, classicPoint);
			if (!runPauseMenuXdotool("search --name '^Greyvault$' mousemove --window %1 " + std::to_string(windowPoint.x) + " " +
			                         std::to_string(windowPoint.y)) ||
			    !this->updateUntil([&]() { return this->game().inputManager.getMousePosition() == windowPoint; }))
			{
				return false;
			}

			return runPauseMenuXdotool("click " + std::to_string(button));
		}

		bool clickElement(const char *name, int button)
		{
			const UiManager &uiManager = this->game().uiManager;
			const Rect rect = uiManager.getTransformGlobalRect(uiManager.getElementByName(name));
			return this->clickAt(Int2(rect.x + (rect.width / 2), rect.y + (rect.height / 2)), button);
		}
	};
} // namespace

// Sound up clicked shows 100; Options opens, a right click there lowers a line and Escape comes back to the pause
// menu, which shows the stored volume again; Exit ends the frame loop.
TEST_F(PauseMenuUnderXvfb, VolumeOptionsAndExitWithTheRealMouseAndKeyboard)
{
	ASSERT_EQ(this->getTopContext(), "PauseMenu");
	EXPECT_EQ(this->getText("PauseMenuSoundTextBox"), "95");
	ASSERT_TRUE(this->clickElement("PauseMenuSoundUpButton", 1));
	ASSERT_TRUE(this->updateUntil([this]() { return this->getText("PauseMenuSoundTextBox") == "100"; }));
	EXPECT_EQ(this->game().options.getAudio_SoundVolume(), 1.0);

	ASSERT_TRUE(this->clickElement("PauseMenuOptionsButton", 1));
	ASSERT_TRUE(this->updateUntil([this]() { return this->getTopContext() == "Options"; }));
	EXPECT_EQ(PauseMenuUI::state.contextInstID, -1);

	// FPS Limit's line, lowered by a right click.
	constexpr int FPS_LIMIT_LINE = 2;
	const int fpsBefore = this->game().options.getGraphics_TargetFPS();
	const std::string lineBefore = this->getOptionsLine(FPS_LIMIT_LINE);
	const UiManager &uiManager = this->game().uiManager;
	const Rect line = uiManager.getListBoxItemGlobalRect(uiManager.getElementByName(OptionsUI::ElementName_OptionsListBox), FPS_LIMIT_LINE);
	ASSERT_TRUE(this->clickAt(Int2(line.x + 20, line.y + (line.height / 2)), 3));
	ASSERT_TRUE(this->updateUntil([&]() { return this->getOptionsLine(FPS_LIMIT_LINE) != lineBefore; })) << lineBefore;
	EXPECT_LT(this->game().options.getGraphics_TargetFPS(), fpsBefore);

	ASSERT_TRUE(runPauseMenuXdotool("key Escape"));
	ASSERT_TRUE(this->updateUntil([this]() { return this->getTopContext() == "PauseMenu"; }));
	EXPECT_EQ(this->getText("PauseMenuSoundTextBox"), "100");

	ASSERT_TRUE(this->game().running);
	ASSERT_TRUE(this->clickElement("PauseMenuExitButton", 1));
	EXPECT_TRUE(this->updateUntil([this]() { return !this->game().running; }));
}
