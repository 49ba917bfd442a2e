#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "SDL_scancode.h"
#include "gtest/gtest.h"

#include "Game/Game.h"
#include "Utilities/Platform.h"
#include "kit/XvfbGameTest.h"

namespace
{
	class GameUnderXvfb : public TestKit::XvfbGameTest
	{
	};
} // namespace

// Real key presses through an X server reach the game by SDL's own events and keyboard state.
TEST_F(GameUnderXvfb, KeyPressesFromTheXServerReachTheGlobalListenersAndHeldBindings)
{
	ASSERT_NO_FATAL_FAILURE(this->startGame(640, 480));
	Game &game = this->game();
	std::vector<std::string> heldActions;
	for (const char *actionName : { "TurnLeft", "StrafeLeft" })
	{
		game.uiManager.addInputActionListener(
		    actionName,
		    [&heldActions, actionName](const InputActionCallbackValues &values)
		    {
			    if (values.held)
			    {
				    heldActions.push_back(actionName);
			    }
		    },
		    UiManager::GlobalContextName, game.inputManager);
	}

	game.inputManager.setInputActionMapActive("GameWorld", true);
	ASSERT_NO_FATAL_FAILURE(this->focusWindow());

	const int startLevel = game.options.getMisc_ProfilerLevel();
	ASSERT_TRUE(runXdotool("key F4"));
	EXPECT_TRUE(this->updateUntil([&]() { return game.options.getMisc_ProfilerLevel() == ((startLevel + 1) % 4); }));

	const std::string screenshotFolder = Platform::getScreenshotPath();
	ASSERT_TRUE(runXdotool("key Print"));
	EXPECT_TRUE(this->updateUntil([&]() { return std::filesystem::is_regular_file(screenshotFolder + "screenshot0000.bmp"); }));

	// Held left Ctrl and A: strafing, not turning.
	ASSERT_TRUE(runXdotool("keydown Control_L keydown a"));
	EXPECT_TRUE(this->updateUntil([&]() { return heldActions.size() >= 3; }));
	ASSERT_TRUE(runXdotool("keyup a keyup Control_L"));
	EXPECT_TRUE(this->updateUntil([&]() { return !game.inputManager.keyIsDown(SDL_SCANCODE_A); }));
	EXPECT_EQ(std::count(heldActions.begin(), heldActions.end(), "TurnLeft"), 0);
	EXPECT_GE(std::count(heldActions.begin(), heldActions.end(), "StrafeLeft"), 3);
}
