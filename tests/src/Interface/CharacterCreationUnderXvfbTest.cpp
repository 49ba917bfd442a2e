#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "SDL.h"

#include "gtest/gtest.h"

#include "CharacterCreationScreenTest.h"

#include "Game/Game.h"
#include "Interface/CharacterCreationState.h"
#include "Interface/ChooseNameUiState.h"
#include "Interface/ChooseRaceUiState.h"
#include "kit/BootedGame.h"
#include "kit/ScopedEnvironmentVariable.h"
#include "kit/ScopedLeakCheckerPause.h"
#include "kit/TestPatterns.h"
#include "kit/XvfbServer.h"

namespace
{
	bool runXdotool(const std::string &arguments)
	{
		const std::string command = "xdotool " + arguments + " > /dev/null 2>&1";
		return std::system(command.c_str()) == 0;
	}

	// The game on a virtual X server, its window focused, reading SDL's own keyboard and mouse; input stages and UI
	// updates run as the frame loop runs them.
	class CharacterCreationUnderXvfb : public testing::Test
	{
	protected:
		TestKit::XvfbServer server;
		std::optional<TestKit::ScopedEnvironmentVariable> driver, display;
		std::unique_ptr<TestKit::ScopedLeakCheckerPause> leakCheckerPause;
		std::unique_ptr<TestKit::BootedGame> booted;
		std::string windowID;

		void SetUp() override
		{
			if (!TestKit::XvfbServer::isInstalled() || (std::system("command -v xdotool > /dev/null 2>&1") != 0))
			{
				FAIL() << "Xvfb and xdotool are needed (scripts/install-deps.sh --tests installs them).";
			}

			ASSERT_TRUE(this->server.start(1280, 800)) << "Xvfb didn't start.";
			this->leakCheckerPause = std::make_unique<TestKit::ScopedLeakCheckerPause>();
			this->driver.emplace("SDL_VIDEODRIVER", "x11");
			this->display.emplace("DISPLAY", this->server.getDisplayName().c_str());

			this->booted = std::make_unique<TestKit::BootedGame>();
			bool started = false;
			std::string error;
			const std::string log = TestKit::captureStderr([&]() { started = this->booted->boot(false, &error); });
			ASSERT_TRUE(started) << error << log;
			ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
			this->game().inputManager.setStateSource(InputStateSource::makeSystem());

			// No window manager runs: the window is given the focus directly.
			ASSERT_TRUE(runXdotool("search --sync --name '^Greyvault$' windowfocus --sync"));
			ASSERT_TRUE(
			    this->updateUntil([this]() { return (SDL_GetWindowFlags(this->game().window.window) & SDL_WINDOW_INPUT_FOCUS) != 0; }));
		}

		void TearDown() override
		{
			if (this->booted != nullptr)
			{
				TestKit::captureStderr(
				    [this]()
				    {
					    for (const char *contextName : { "ChooseName", "ChooseGender", "ChooseRace" })
					    {
						    // Ends whichever creation screen is open, as a switch away would.
						    const UiManager &uiManager = this->game().uiManager;
						    const int contextID = uiManager.getContextByName(contextName);
						    if ((contextID >= 0) && (uiManager.tryGetEndContextFunc(contextName) != nullptr))
						    {
							    (*uiManager.tryGetEndContextFunc(contextName))();
						    }
					    }
				    });
			}

			this->booted = nullptr;
		}

		Game &game() { return *this->booted->game; }

		// One frame's input stage and UI update.
		void runFrame()
		{
			Game &game = this->game();
			TestKit::captureStderr(
			    [&game]()
			    {
				    game.inputManager.update(game, 1.0 / 60.0, game.uiManager, [&game]() { game.handleContextChanges(); });
				    game.handleContextChanges();
				    game.uiManager.update(1.0 / 60.0, game.renderer, game.textureManager, game.window.getPixelDimensions(),
				                          game.window.getLetterboxAspectRatio());
			    });
		}

		// Frames until the condition holds; false when five seconds pass first.
		bool updateUntil(const std::function<bool()> &condition)
		{
			const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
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

		std::string getTopMostContextName()
		{
			const UiManager &uiManager = this->game().uiManager;
			return uiManager.getContext(uiManager.getTopMostActiveContext()).name;
		}

		std::string getEntry()
		{
			const UiManager &uiManager = this->game().uiManager;
			return uiManager.getTextBoxText(uiManager.getElementByName(ChooseNameUI::EntryTextBoxName));
		}

		// Moves the X pointer there and lets the game see it arrive before pressing: a press is hit-tested where the
		// mouse was when its frame began.
		bool clickAt(const Int2 &classic)
		{
			const Int2 point = CharacterCreationTestUtils::toWindow(this->game().window, classic);
			const std::string windowOption = "--window $(xdotool search --name '^Greyvault$' | head -n 1) ";
			if (!runXdotool("mousemove " + windowOption + std::to_string(point.x) + " " + std::to_string(point.y)) ||
			    !this->updateUntil([&]() { return this->game().inputManager.getMousePosition() == point; }))
			{
				return false;
			}

			return runXdotool("click 1");
		}
	};
} // namespace

// Typing reaches the name through SDL's own text-input events: digits, punctuation and a non-ASCII letter are
// left out, and Return accepts. On the race screen real clicks close the prompt, choose a province and turn the
// pages up to the fourth.
TEST_F(CharacterCreationUnderXvfb, TypedNamesAndClickedProvincesReachTheScreens)
{
	Game &game = this->game();
	auto record = std::make_unique<CharacterCreationState>();
	record->classDefID = 0;
	game.setCharacterCreationState(std::move(record));
	game.setNextContext(ChooseNameUI::ContextName);
	this->runFrame();
	ASSERT_EQ(this->getTopMostContextName(), "ChooseName");
	ASSERT_TRUE(SDL_IsTextInputActive());

	ASSERT_TRUE(runXdotool("type --delay 30 'A3b c!'"));
	EXPECT_TRUE(this->updateUntil([this]() { return this->getEntry() == "Ab c"; })) << this->getEntry();

	// The letter after it shows that the accented one has been typed, and left out.
	ASSERT_TRUE(runXdotool("type --delay 30 'éZ'"));
	EXPECT_TRUE(this->updateUntil([this]() { return this->getEntry() == "Ab cZ"; })) << this->getEntry();
	ASSERT_TRUE(runXdotool("key BackSpace"));
	EXPECT_TRUE(this->updateUntil([this]() { return this->getEntry() == "Ab c"; })) << this->getEntry();

	ASSERT_TRUE(runXdotool("key Return"));
	ASSERT_TRUE(this->updateUntil([this]() { return this->getTopMostContextName() == "ChooseGender"; }));
	EXPECT_STREQ(game.getCharacterCreationState().name, "Ab c");
	EXPECT_FALSE(SDL_IsTextInputActive());

	game.setNextContext(ChooseRaceUI::ContextName);
	this->runFrame();
	ASSERT_EQ(this->getTopMostContextName(), "ChooseRaceInitialPopUp");

	const std::optional<Int2> provincePoint = CharacterCreationTestUtils::findMaskPoint([](int mask) { return mask == 6; });
	ASSERT_TRUE(provincePoint.has_value());
	const Int2 province = *provincePoint;
	ASSERT_TRUE(this->clickAt(province));
	ASSERT_TRUE(this->updateUntil([this]() { return this->getTopMostContextName() == "ChooseRace"; }));
	EXPECT_EQ(game.getCharacterCreationState().raceID, -1);

	ASSERT_TRUE(this->clickAt(province));
	ASSERT_TRUE(this->updateUntil([this]() { return this->getTopMostContextName() == "ChooseRaceProvinceConfirm"; }));
	EXPECT_EQ(game.getCharacterCreationState().raceID, 6);

	const UiManager &uiManager = game.uiManager;
	const Rect yes = uiManager.getTransformGlobalRect(uiManager.getElementByName(ChooseRaceUI::ProvinceConfirmAcceptImageName));
	ASSERT_TRUE(this->clickAt(Int2(yes.x + (yes.width / 2), yes.y + (yes.height / 2))));
	ASSERT_TRUE(this->updateUntil([this]() { return this->getTopMostContextName() == "ChooseRaceProvinceConfirmed1"; }));

	for (const char *page : { "ChooseRaceProvinceConfirmed2", "ChooseRaceProvinceConfirmed3", "ChooseRaceProvinceConfirmed4" })
	{
		ASSERT_TRUE(this->clickAt(Int2(20, 30)));
		EXPECT_TRUE(this->updateUntil([this, page]() { return this->getTopMostContextName() == page; })) << page;
	}
}
