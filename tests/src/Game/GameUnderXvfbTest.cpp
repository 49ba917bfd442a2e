#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "Game/Game.h"
#include "Utilities/Platform.h"
#include "Utilities/PlatformHost.h"
#include "kit/GameRig.h"
#include "kit/ScopedEnvironmentVariable.h"
#include "kit/ScopedLeakCheckerPause.h"
#include "kit/TempDirectory.h"
#include "kit/XvfbServer.h"

namespace
{
	// Runs input updates until the condition holds; false when two seconds pass first.
	bool updateUntil(TestKit::GameRig &rig, const std::function<bool()> &condition)
	{
		const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
		while (std::chrono::steady_clock::now() < deadline)
		{
			rig.updateInput();
			if (condition())
			{
				return true;
			}

			SDL_Delay(5);
		}

		return false;
	}

	bool runXdotool(const std::string &arguments)
	{
		const std::string command = "xdotool " + arguments + " > /dev/null 2>&1";
		return std::system(command.c_str()) == 0;
	}
}

// Real key presses through an X server reach the game by SDL's own events and keyboard state.
TEST(GameUnderXvfb, KeyPressesFromTheXServerReachTheGlobalListenersAndHeldBindings)
{
	if (!TestKit::XvfbServer::isInstalled())
	{
		FAIL() << "Xvfb is not installed (scripts/install-deps.sh --tests installs it).";
	}

	if (std::system("command -v xdotool > /dev/null 2>&1") != 0)
	{
		FAIL() << "xdotool is not installed (scripts/install-deps.sh --tests installs it).";
	}

	TestKit::XvfbServer server;
	ASSERT_TRUE(server.start(640, 480)) << "Xvfb didn't start.";
	const TestKit::ScopedLeakCheckerPause leakCheckerPause;
	const TestKit::ScopedEnvironmentVariable driver("SDL_VIDEODRIVER", "x11");
	const TestKit::ScopedEnvironmentVariable display("DISPLAY", server.getDisplayName().c_str());

	TestKit::TempDirectory temp;
	PlatformHost host = PlatformHost::makeSystem();
	const std::string screenshotFolder = temp.file("screenshots/");
	host.getPrefPath = [screenshotFolder](const char*, const char*) -> std::optional<std::string> { return screenshotFolder; };
	Platform::setHost(&host);

	TestKit::GameRig rig;
	ASSERT_TRUE(rig.init());
	EXPECT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
	rig.initGlobalContext();
	Game &game = *rig.game;
	game.inputManager.setStateSource(InputStateSource::makeSystem());

	std::vector<std::string> heldActions;
	for (const char *actionName : { "TurnLeft", "StrafeLeft" })
	{
		game.uiManager.addInputActionListener(actionName, [&heldActions, actionName](const InputActionCallbackValues &values)
		{
			if (values.held)
			{
				heldActions.push_back(actionName);
			}
		}, UiManager::GlobalContextName, game.inputManager);
	}

	game.inputManager.setInputActionMapActive("GameWorld", true);

	// No window manager runs: the game's window is given the focus directly.
	ASSERT_TRUE(runXdotool("search --sync --name '^Greyvault$' windowfocus --sync"));
	ASSERT_TRUE(updateUntil(rig, [&game]() { return (SDL_GetWindowFlags(game.window.window) & SDL_WINDOW_INPUT_FOCUS) != 0; }));

	const int startLevel = game.options.getMisc_ProfilerLevel();
	ASSERT_TRUE(runXdotool("key F4"));
	EXPECT_TRUE(updateUntil(rig, [&]() { return game.options.getMisc_ProfilerLevel() == ((startLevel + 1) % 4); }));

	ASSERT_TRUE(runXdotool("key Print"));
	EXPECT_TRUE(updateUntil(rig, [&]() { return std::filesystem::is_regular_file(screenshotFolder + "screenshot0000.bmp"); }));

	// Held left Ctrl and A: strafing, not turning.
	ASSERT_TRUE(runXdotool("keydown Control_L keydown a"));
	EXPECT_TRUE(updateUntil(rig, [&]() { return heldActions.size() >= 3; }));
	ASSERT_TRUE(runXdotool("keyup a keyup Control_L"));
	EXPECT_TRUE(updateUntil(rig, [&]() { return !game.inputManager.keyIsDown(SDL_SCANCODE_A); }));
	EXPECT_EQ(std::count(heldActions.begin(), heldActions.end(), "TurnLeft"), 0);
	EXPECT_GE(std::count(heldActions.begin(), heldActions.end(), "StrafeLeft"), 3);

	rig.game = nullptr;
	Platform::setHost(nullptr);
}
