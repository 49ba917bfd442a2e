#include <string>

#include "gtest/gtest.h"

#include "Assets/BinaryAssetLibrary.h"
#include "Game/Game.h"
#include "Interface/CharacterEquipmentUiMVC.h"
#include "Interface/CharacterEquipmentUiState.h"
#include "Interface/CharacterUiState.h"
#include "Items/ItemLibrary.h"
#include "kit/CharacterSheetKit.h"
#include "kit/TestPatterns.h"
#include "kit/XvfbGameTest.h"

namespace
{
	// The character sheet open for a player carrying one item of every type.
	class CharacterSheetUnderXvfb : public TestKit::XvfbGameTest
	{
	protected:
		void SetUp() override
		{
			ASSERT_NO_FATAL_FAILURE(this->startGame(1280, 720));
			TestKit::CharacterSheetKit::setUpSheetPlayer(this->game().player, BinaryAssetLibrary::getInstance().getExeData());
			this->openContext(CharacterUI::ContextName);
			ASSERT_NO_FATAL_FAILURE(this->focusWindow());
		}

		void TearDown() override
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
		}
	};
} // namespace

// A click on Next Page opens the equipment page; a right click on the first row describes its item.
TEST_F(CharacterSheetUnderXvfb, NextPageOpensTheEquipmentAndARightClickDescribesARow)
{
	ASSERT_EQ(this->getTopMostContextName(), "Character");
	const UiManager &uiManager = this->game().uiManager;
	const Rect nextPage = uiManager.getTransformGlobalRect(uiManager.getElementByName("NextPageButton"));
	ASSERT_TRUE(this->clickAt(Int2(nextPage.x + (nextPage.width / 2), nextPage.y + (nextPage.height / 2)), 1));
	ASSERT_TRUE(this->updateUntil([this]() { return this->getTopMostContextName() == "CharacterEquipment"; }));

	const int listBoxID = uiManager.getElementByName(CharacterEquipmentUI::InventoryListBoxName);
	const Rect row = uiManager.getListBoxItemGlobalRect(listBoxID, 0);
	ASSERT_TRUE(this->clickAt(Int2(row.x + 10, row.y + (row.height / 2)), 3));
	ASSERT_TRUE(this->updateUntil([this]() { return this->getTopMostContextName() == "CharacterEquipmentItemDetail"; }));

	const ItemDefinition &itemDef = ItemLibrary::getInstance().getDefinition(this->game().player.inventory.getSlot(0).defID);
	const std::string expected = CharacterEquipmentUiModel::getItemDetailText(itemDef, BinaryAssetLibrary::getInstance().getExeData());
	EXPECT_EQ(uiManager.getTextBoxText(uiManager.getElementByName(CharacterEquipmentUI::ItemDetailTextBoxName)), expected);
}
