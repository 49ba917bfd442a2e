#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include <fcntl.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include "SDL.h"
#include "gtest/gtest.h"

#include "Game/Game.h"
#include "Interface/OptionsUiState.h"
#include "Math/Rect.h"
#include "Math/Vector2i.h"
#include "UI/UiManager.h"
#include "kit/TestPatterns.h"
#include "kit/WindowPoint.h"
#include "kit/XvfbGameTest.h"

namespace
{
	constexpr int SCREEN_WIDTH = 1024;
	constexpr int SCREEN_HEIGHT = 768;

	// The game window's size as the X server reports it to xwininfo; nothing when it can't be read.
	std::optional<Int2> getXWindowSize()
	{
		FILE *pipe = popen("xwininfo -name Greyvault 2>/dev/null", "r");
		if (pipe == nullptr)
		{
			return std::nullopt;
		}

		std::string output;
		std::array<char, 256> buffer;
		while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe) != nullptr)
		{
			output += buffer.data();
		}

		pclose(pipe);
		const size_t width = output.find("Width: ");
		const size_t height = output.find("Height: ");
		if ((width == std::string::npos) || (height == std::string::npos))
		{
			return std::nullopt;
		}

		return Int2(std::atoi(output.c_str() + width + 7), std::atoi(output.c_str() + height + 8));
	}

	// A small window manager on the display: full-screen modes are the window manager's business under X, so
	// without one the window keeps its size whatever SDL asks.
	class WindowManagerProcess
	{
	private:
		pid_t pid = -1;

	public:
		static constexpr char PATH[] = "/usr/bin/evilwm";

		WindowManagerProcess() = default;
		WindowManagerProcess(const WindowManagerProcess &) = delete;

		~WindowManagerProcess()
		{
			if (this->pid > 0)
			{
				kill(this->pid, SIGTERM);
				waitpid(this->pid, nullptr, 0);
			}
		}

		WindowManagerProcess &operator=(const WindowManagerProcess &) = delete;

		// Starts it and waits until it has announced itself on the root window; false after two seconds.
		bool start(const std::string &displayName)
		{
			this->pid = fork();
			if (this->pid == 0)
			{
				setenv("DISPLAY", displayName.c_str(), 1);
				const int devNull = open("/dev/null", O_WRONLY);
				dup2(devNull, STDOUT_FILENO);
				dup2(devNull, STDERR_FILENO);
				execl(PATH, "evilwm", "-fn", "fixed", static_cast<char *>(nullptr)); // The server's built-in font.
				_exit(127);
			}

			const std::string check = "DISPLAY=" + displayName + " xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window";
			const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
			while ((this->pid > 0) && (std::chrono::steady_clock::now() < deadline))
			{
				if (std::system(check.c_str()) == 0)
				{
					return true;
				}

				SDL_Delay(20);
			}

			return false;
		}
	};

	// A window manager on the display, a 640 x 400 window and the options screen opened as the pause menu opens it.
	class OptionsUnderXvfb : public TestKit::XvfbGameTest
	{
	protected:
		WindowManagerProcess windowManager;

		void SetUp() override
		{
			ASSERT_NO_FATAL_FAILURE(this->startServer(SCREEN_WIDTH, SCREEN_HEIGHT, "xwininfo xprop evilwm"));
			ASSERT_TRUE(this->windowManager.start(this->getDisplayName())) << "The window manager didn't start.";
			ASSERT_NO_FATAL_FAILURE(
			    this->bootGame([this]() { this->booted->folders.writeChangesFile("[Graphics]\nScreenWidth=640\nScreenHeight=400\n"); }));
			this->openContext(OptionsUI::ContextName);

			// The window manager gives the focus to the window under the pointer; the window is focused directly.
			ASSERT_NO_FATAL_FAILURE(this->focusWindow());
		}

		void TearDown() override
		{
			if (OptionsUI::state.contextInstID >= 0)
			{
				TestKit::captureStderr([]() { OptionsUI::destroy(); });
			}
		}

		// The input stage alone: a requested switch stays pending, since the pause menu isn't built.
		void runFrame() override
		{
			Game &game = this->game();
			TestKit::captureStderr([&game]() { game.inputManager.update(game, 1.0 / 60.0, game.uiManager, []() {}); });
		}

		// Moves the X server's pointer over the middle of an option's line; a click lands on that line also right after
		// the window changed size.
		bool moveMouseToLine(int index)
		{
			const UiManager &uiManager = this->game().uiManager;
			const Rect rect = uiManager.getListBoxItemGlobalRect(uiManager.getElementByName("OptionsListBox"), index);
			return this->moveMouse(Int2(rect.x + 20, rect.y + (rect.height / 2)));
		}

		std::string getLine(int index)
		{
			const UiManager &uiManager = this->game().uiManager;
			return uiManager.getListBox(uiManager.getElementByName("OptionsListBox")).items.at(index).texts.at(0);
		}

		// Until the X server reports the size; false after 20 seconds. (Five were once too few on a machine busy
		// with eight other suites.)
		bool waitForXWindowSize(const Int2 &size)
		{
			return this->updateUntil([&size]() { return getXWindowSize() == size; }, 20);
		}
	};
} // namespace

// Window Mode's line clicked with the real mouse: the left button makes the window cover the screen, the right
// one makes it a window of its own size again; Escape asks for the pause menu.
TEST_F(OptionsUnderXvfb, WindowModeClicksChangeTheWindowAndEscapeGoesBack)
{
	ASSERT_EQ(getXWindowSize(), Int2(640, 400));
	ASSERT_TRUE(this->moveMouseToLine(0));
	ASSERT_TRUE(this->updateUntil([]() { return OptionsUI::state.hoveredIndex == 0; }));

	ASSERT_TRUE(runXdotool("click 1"));
	ASSERT_TRUE(this->updateUntil([this]() { return this->getLine(0) == "Window Mode: Borderless Fullscreen"; })) << this->getLine(0);
	EXPECT_EQ(this->game().options.getGraphics_WindowMode(), 1);
	EXPECT_TRUE(this->waitForXWindowSize(Int2(SCREEN_WIDTH, SCREEN_HEIGHT))) << getXWindowSize().value_or(Int2(-1, -1)).x;

	ASSERT_TRUE(this->moveMouseToLine(0));
	ASSERT_TRUE(runXdotool("click 3"));
	ASSERT_TRUE(this->updateUntil([this]() { return this->getLine(0) == "Window Mode: Window"; })) << this->getLine(0);
	EXPECT_EQ(this->game().options.getGraphics_WindowMode(), 0);
	EXPECT_TRUE(this->waitForXWindowSize(Int2(640, 400))) << getXWindowSize().value_or(Int2(-1, -1)).x;

	ASSERT_TRUE(runXdotool("key Escape"));
	EXPECT_TRUE(this->updateUntil([this]() { return this->game().getNextContextName() == "PauseMenu"; }));
}

// A click that reaches the game in the same frame as the move before it, as under a slow frame: it changes the line
// the mouse moved to, not the one it left.
TEST_F(OptionsUnderXvfb, AClickLandsWhereTheMouseMovedInTheSameFrame)
{
	ASSERT_TRUE(this->moveMouseToLine(0));
	const std::string windowMode = this->getLine(0);
	const std::string fpsLimit = this->getLine(2);

	const UiManager &uiManager = this->game().uiManager;
	const Rect rect = uiManager.getListBoxItemGlobalRect(uiManager.getElementByName("OptionsListBox"), 2);
	const Int2 point = TestKit::getWindowPoint(this->game().window, Int2(rect.x + 20, rect.y + (rect.height / 2)));
	ASSERT_TRUE(runXdotool("search --name '^Greyvault$' mousemove --window %1 " + std::to_string(point.x) + " " + std::to_string(point.y) +
	                       " click 1"));
	EXPECT_TRUE(this->updateUntil([&]() { return this->getLine(2) != fpsLimit; })) << this->getLine(2);
	EXPECT_EQ(this->getLine(0), windowMode);
}
