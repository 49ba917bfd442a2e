#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "SDL_keyboard.h"
#include "SDL_timer.h"
#include "gtest/gtest.h"

#include "Game/Game.h"
#include "Interface/ProvinceMapUiMVC.h"
#include "Interface/ProvinceMapUiState.h"
#include "WorldMap/ProvinceLibrary.h"
#include "kit/BootedGame.h"
#include "kit/ProvinceMapPlaces.h"
#include "kit/ScopedEnvironmentVariable.h"
#include "kit/ScopedLeakCheckerPause.h"
#include "kit/TestPatterns.h"
#include "kit/XvfbServer.h"

#include "ScreenTestUtils.h"

namespace
{
	constexpr int TOWN_ID = 8;

	bool runXdotool(const std::string &arguments)
	{
		const std::string command = "xdotool " + arguments + " > /dev/null 2>&1";
		return std::system(command.c_str()) == 0;
	}

	// The program's own window and renderer on a virtual X server, the province map of a new game's first province
	// opened directly, and the X server's real mouse and keyboard.
	class ProvinceMapUnderXvfb : public testing::Test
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
			TestKit::ProvinceMapPlaces::add(this->booted->folders.installation);
			bool started = false;
			std::string error;
			const std::string log = TestKit::captureStderr([&]() { started = this->booted->boot(false, &error); });
			ASSERT_TRUE(started) << error << log;
			ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "x11");

			Game &game = this->game();
			game.gameState.init(game.dovraRandom);
			game.gameState.setCurrentLocation(0, 0);
			ProvinceMapUI::state.provinceID = 0;
			TestKit::captureStderr(
			    [&]()
			    {
				    game.setNextContext(ProvinceMapUI::ContextName);
				    game.handleContextChanges();
			    });

			// No window manager runs: the game's window is given the focus directly.
			ASSERT_TRUE(runXdotool("search --sync --name '^Greyvault$' windowfocus --sync"));
			ASSERT_TRUE(this->updateUntil([&game]() { return (SDL_GetWindowFlags(game.window.window) & SDL_WINDOW_INPUT_FOCUS) != 0; }));
		}

		void TearDown() override
		{
			if (this->booted != nullptr)
			{
				if (ProvinceMapUI::state.contextInstID >= 0)
				{
					TestKit::captureStderr([]() { ProvinceMapUI::destroy(); });
				}

				this->booted = nullptr;
			}
		}

		Game &game() { return *this->booted->game; }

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

		// Moves the X server's pointer over a point of the classic screen in the game's window.
		bool moveMouse(const Int2 &classicPoint)
		{
			const Int2 windowPoint = ScreenTestUtils::getWindowPoint(this->game().window, classicPoint);
			return runXdotool("search --name '^Greyvault$' mousemove --window %1 " + std::to_string(windowPoint.x) + " " +
			                  std::to_string(windowPoint.y));
		}

		bool isContextActive(int contextID) { return this->game().uiManager.getContext(contextID).active; }

		std::string getText(const char *name)
		{
			const UiManager &uiManager = this->game().uiManager;
			return uiManager.getTextBoxText(uiManager.getElementByName(name));
		}
	};
} // namespace

TEST_F(ProvinceMapUnderXvfb, AClickOnALocationShowsItsEstimate)
{
	Game &game = this->game();
	ASSERT_TRUE(this->moveMouse(TestKit::ProvinceMapPlaces::getLocationPoint(TOWN_ID)));
	ASSERT_TRUE(this->updateUntil([]() { return ProvinceMapUI::state.hoveredLocationID == TOWN_ID; }));
	ASSERT_TRUE(runXdotool("click 1"));
	ASSERT_TRUE(this->updateUntil([&game]() { return game.gameState.getTravelData().has_value(); }));
	EXPECT_EQ(game.gameState.getTravelData()->locationID, TOWN_ID);

	const ProvinceDefinition &provinceDef = ProvinceLibrary::getInstance().getDefinition(0);
	const std::string estimate = ProvinceMapUiModel::makeTravelText(game, 0, provinceDef.getLocationDef(0), provinceDef, TOWN_ID);
	EXPECT_TRUE(this->isContextActive(ProvinceMapUI::state.textPopUpContextInstID));
	EXPECT_EQ(this->getText(ProvinceMapUI::TextPopUpTextBoxName), estimate);

	// Escape closes the estimate and leaves the map open.
	ASSERT_TRUE(runXdotool("key Escape"));
	EXPECT_TRUE(this->updateUntil([this]() { return !this->isContextActive(ProvinceMapUI::state.textPopUpContextInstID); }));
	EXPECT_TRUE(game.getNextContextName().empty());
}

TEST_F(ProvinceMapUnderXvfb, TheSearchButtonTypingAndReturnSelectALocation)
{
	Game &game = this->game();
	ASSERT_TRUE(this->moveMouse(Int2(42, 180)));
	ASSERT_TRUE(runXdotool("click 1"));
	ASSERT_TRUE(this->updateUntil([this]() { return this->isContextActive(ProvinceMapUI::state.searchInputContextInstID); }));
	EXPECT_TRUE(SDL_IsTextInputActive());

	ASSERT_TRUE(runXdotool("type --delay 20 'p0 LOCATION 8'"));
	ASSERT_TRUE(this->updateUntil([this]() { return this->getText(ProvinceMapUI::SearchInputTextBoxName) == "p0 LOCATION 8"; }))
	    << this->getText(ProvinceMapUI::SearchInputTextBoxName);
	ASSERT_TRUE(runXdotool("key Return"));
	ASSERT_TRUE(this->updateUntil([&game]() { return game.gameState.getTravelData().has_value(); }));
	EXPECT_EQ(game.gameState.getTravelData()->locationID, TOWN_ID);
	EXPECT_FALSE(this->isContextActive(ProvinceMapUI::state.searchInputContextInstID));
	EXPECT_TRUE(this->isContextActive(ProvinceMapUI::state.textPopUpContextInstID));
	EXPECT_FALSE(SDL_IsTextInputActive());
}
