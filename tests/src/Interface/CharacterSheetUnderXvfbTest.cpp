#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "SDL_timer.h"
#include "gtest/gtest.h"

#include "Assets/BinaryAssetLibrary.h"
#include "Game/Game.h"
#include "Interface/CharacterEquipmentUiMVC.h"
#include "Interface/CharacterEquipmentUiState.h"
#include "Interface/CharacterUiState.h"
#include "Items/ItemLibrary.h"
#include "kit/BootedGame.h"
#include "kit/CharacterSheetKit.h"
#include "kit/ScopedEnvironmentVariable.h"
#include "kit/ScopedLeakCheckerPause.h"
#include "kit/TestPatterns.h"
#include "kit/XvfbServer.h"

#include "ScreenTestUtils.h"

namespace
{
	bool runSheetXdotool(const std::string &arguments)
	{
		const std::string command = "xdotool " + arguments + " > /dev/null 2>&1";
		return std::system(command.c_str()) == 0;
	}

	// The program's own window on a virtual X server with the character sheet open for a player carrying one item
	// of every type, and the X server's real mouse.
	class CharacterSheetUnderXvfb : public testing::Test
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
			TestKit::captureStderr(
			    [&game]()
			    {
				    game.setNextContext(CharacterUI::ContextName);
				    game.handleContextChanges();
			    });

			// No window manager runs: the game's window is given the focus directly.
			ASSERT_TRUE(runSheetXdotool("search --sync --name '^Greyvault$' windowfocus --sync"));
			ASSERT_TRUE(this->updateUntil([&game]() { return (SDL_GetWindowFlags(game.window.window) & SDL_WINDOW_INPUT_FOCUS) != 0; }));
		}

		void TearDown() override
		{
			if (this->booted != nullptr)
			{
				// The page still open ends before its game.
				Game *game = &this->game();
				TestKit::captureStderr(
				    [game]()
				    {
					    if ((CharacterEquipmentUI::state.game == game) && (CharacterEquipmentUI::state.contextInstID >= 0))
					    {
						    CharacterEquipmentUI::destroy();
					    }

					    if ((CharacterUI::state.game == game) && (CharacterUI::state.contextInstID >= 0))
					    {
						    CharacterUI::destroy();
					    }
				    });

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

		// Moves the X server's pointer over a point of the classic screen, lets the game see it arrive (a press is
		// hit-tested where the mouse was when its frame began) and presses the button (1 left, 3 right).
		bool clickAt(const Int2 &classicPoint, int button)
		{
			const Int2 windowPoint = ScreenTestUtils::getWindowPoint(this->game().window, classicPoint);
			if (!runSheetXdotool("search --name '^Greyvault$' mousemove --window %1 " + std::to_string(windowPoint.x) + " " +
			                     std::to_string(windowPoint.y)) ||
			    !this->updateUntil([&]() { return this->game().inputManager.getMousePosition() == windowPoint; }))
			{
				return false;
			}

			return runSheetXdotool("click " + std::to_string(button));
		}
	};
} // namespace

// A click on Next Page opens the equipment page; a right click on the first row describes its item.
TEST_F(CharacterSheetUnderXvfb, NextPageOpensTheEquipmentAndARightClickDescribesARow)
{
	ASSERT_EQ(this->getTopContext(), "Character");
	const UiManager &uiManager = this->game().uiManager;
	const Rect nextPage = uiManager.getTransformGlobalRect(uiManager.getElementByName("NextPageButton"));
	ASSERT_TRUE(this->clickAt(Int2(nextPage.x + (nextPage.width / 2), nextPage.y + (nextPage.height / 2)), 1));
	ASSERT_TRUE(this->updateUntil([this]() { return this->getTopContext() == "CharacterEquipment"; }));

	const int listBoxID = uiManager.getElementByName(CharacterEquipmentUI::InventoryListBoxName);
	const Rect row = uiManager.getListBoxItemGlobalRect(listBoxID, 0);
	ASSERT_TRUE(this->clickAt(Int2(row.x + 10, row.y + (row.height / 2)), 3));
	ASSERT_TRUE(this->updateUntil([this]() { return this->getTopContext() == "CharacterEquipmentItemDetail"; }));

	const ItemDefinition &itemDef = ItemLibrary::getInstance().getDefinition(this->game().player.inventory.getSlot(0).defID);
	const std::string expected = CharacterEquipmentUiModel::getItemDetailText(itemDef, BinaryAssetLibrary::getInstance().getExeData());
	EXPECT_EQ(uiManager.getTextBoxText(uiManager.getElementByName(CharacterEquipmentUI::ItemDetailTextBoxName)), expected);
}
