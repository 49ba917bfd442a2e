#include <cstdint>
#include <optional>
#include <string>

#include "gtest/gtest.h"

#include "Assets/BinaryAssetLibrary.h"
#include "Entities/EntityChunkManager.h"
#include "Game/Game.h"
#include "Interface/GameWorldUiConversation.h"
#include "Interface/GameWorldUiConversationLists.h"
#include "Interface/GameWorldUiState.h"
#include "Interface/MainMenuUiMVC.h"
#include "Interface/MainMenuUiState.h"
#include "kit/DialogueTemplates.h"
#include "kit/QuickStartPlaces.h"
#include "kit/StaticNpcHall.h"
#include "kit/TestPatterns.h"
#include "kit/XvfbGameTest.h"

namespace
{
	// Quick-started into the kit's hall of static NPCs entered as an equipment store, or as another shop.
	class ConversationUnderXvfb : public TestKit::XvfbGameTest
	{
	protected:
		DovraInteriorType interiorType = DovraInteriorType::Equipment;

		void SetUp() override
		{
			TestKit::SyntheticInstallation &installation = this->booted->folders.installation;
			TestKit::QuickStartPlaces::add(installation);
			TestKit::DialogueTemplates::add(installation);
			TestKit::StaticNpcHall::add(installation);
			ASSERT_NO_FATAL_FAILURE(this->startGame(1280, 720));

			this->game().random.init(1);
			const DovraInteriorType shopType = this->interiorType;
			this->applyQuickStart(
			    [shopType](Game &game)
			    {
				    MainMenuUiController::onQuickStartButtonSelected(game, MainMenuUiModel::TestType_Interior, 0,
				                                                     TestKit::StaticNpcHall::MIF_NAME, shopType, DovraWeatherType::Clear,
				                                                     MapType::Interior, []() { return std::optional<uint32_t>(7); });
			    });
			ASSERT_NO_FATAL_FAILURE(this->focusWindow());
		}

		void TearDown() override
		{
			if (this->booted->game != nullptr)
			{
				if (GameWorldUI::state.contextID >= 0)
				{
					TestKit::captureStderr([]() { GameWorldUI::destroy(); });
				}

				this->game().player.freePhysics();
			}

			this->booted = nullptr;
		}

		// The player turned to the NPC, then a click on the middle of the scene.
		bool clickNpc(const Double2 &npc)
		{
			Game &game = this->game();
			const Double3 feet = game.player.getFeetPosition();
			game.player.lookAt(Double3(npc.x, feet.y + 0.25, npc.y));
			return this->clickAt(Int2(160, 73), 1) &&
			       this->updateUntil([this]() { return this->getTopMostContextName() == GameWorldUI::ConversationModalContextName; });
		}
	};

	class TavernConversationUnderXvfb : public ConversationUnderXvfb
	{
	public:
		TavernConversationUnderXvfb() { this->interiorType = DovraInteriorType::Tavern; }
	};
} // namespace

// Facing the general NPC, a click on the middle of the scene opens its box; E, the box's exit key, closes it and the
// world runs again.
TEST_F(ConversationUnderXvfb, AClickOnAStaticNpcOpensItsBoxAndEClosesIt)
{
	Game &game = this->game();
	ASSERT_EQ(this->getTopMostContextName(), GameWorldUI::ContextName);
	ASSERT_TRUE(this->clickNpc(TestKit::StaticNpcHall::GENERAL));
	const UiManager &uiManager = game.uiManager;
	EXPECT_EQ(uiManager.getTextBoxText(uiManager.getElementByName(GameWorldUI::ConversationTitleTextBoxName)),
	          BinaryAssetLibrary::getInstance().getExeData().services.citizenModalTitle);
	EXPECT_GE(game.dialogueManager.entityInstID, 0);
	EXPECT_FALSE(game.shouldSimulateScene);

	ASSERT_TRUE(runXdotool("key e"));
	ASSERT_TRUE(this->updateUntil([this]() { return this->getTopMostContextName() == GameWorldUI::ContextName; }));
	EXPECT_EQ(game.dialogueManager.entityInstID, -1);
	EXPECT_TRUE(game.shouldSimulateScene);
}

// The tavern keeper's B opens the drinks list; a click on its first row buys that drink, and the pop-up tells so.
TEST_F(TavernConversationUnderXvfb, AClickOnADrinkBuysIt)
{
	Game &game = this->game();
	game.player.gold = 500;
	ASSERT_TRUE(this->clickNpc(TestKit::StaticNpcHall::SHOPKEEPER));
	ASSERT_TRUE(runXdotool("key b"));
	UiManager &uiManager = game.uiManager;
	ASSERT_TRUE(this->updateUntil([&uiManager]() { return uiManager.getElementByName(GameWorldUI::ConversationListBoxName) >= 0; }));

	const int listBoxID = uiManager.getElementByName(GameWorldUI::ConversationListBoxName);
	const UiListBoxItem &firstRow = uiManager.getListBox(listBoxID).items.at(0);
	const std::string drinkName = firstRow.texts.at(0);
	const Rect rowRect = uiManager.getListBoxItemGlobalRect(listBoxID, 0);
	ASSERT_TRUE(this->clickAt(Int2(rowRect.x + 4, rowRect.y + (rowRect.height / 2)), 1));
	ASSERT_TRUE(this->updateUntil([this]() { return this->getTopMostContextName() == GameWorldUI::TextPopUpContextName; }));
	EXPECT_LT(game.player.gold, 500);
	const std::string text = uiManager.getTextBoxText(uiManager.getElementByName(GameWorldUI::TextPopUpTextBoxName));
	EXPECT_NE(text.find(drinkName), std::string::npos) << text;
}
