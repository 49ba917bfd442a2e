#include <cstdint>
#include <optional>
#include <string>

#include "gtest/gtest.h"

#include "Assets/BinaryAssetLibrary.h"
#include "Entities/EntityChunkManager.h"
#include "Game/Game.h"
#include "Interface/GameWorldUiConversation.h"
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
	// Quick-started into the kit's hall of static NPCs entered as an equipment store.
	class ConversationUnderXvfb : public TestKit::XvfbGameTest
	{
	protected:
		void SetUp() override
		{
			TestKit::SyntheticInstallation &installation = this->booted->folders.installation;
			TestKit::QuickStartPlaces::add(installation);
			TestKit::DialogueTemplates::add(installation);
			TestKit::StaticNpcHall::add(installation);
			ASSERT_NO_FATAL_FAILURE(this->startGame(1280, 720));

			this->game().random.init(1);
			this->applyQuickStart(
			    [](Game &game)
			    {
				    MainMenuUiController::onQuickStartButtonSelected(
				        game, MainMenuUiModel::TestType_Interior, 0, TestKit::StaticNpcHall::MIF_NAME, DovraInteriorType::Equipment,
				        DovraWeatherType::Clear, MapType::Interior, []() { return std::optional<uint32_t>(7); });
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
	};
} // namespace

// Facing the general NPC, a click on the middle of the scene opens its box; E, the box's exit key, closes it and the
// world runs again.
TEST_F(ConversationUnderXvfb, AClickOnAStaticNpcOpensItsBoxAndEClosesIt)
{
	Game &game = this->game();
	ASSERT_EQ(this->getTopMostContextName(), GameWorldUI::ContextName);
	const Double2 &npc = TestKit::StaticNpcHall::GENERAL;
	const Double3 feet = game.player.getFeetPosition();
	game.player.lookAt(Double3(npc.x, feet.y + 0.25, npc.y));

	ASSERT_TRUE(this->clickAt(Int2(160, 73), 1));
	ASSERT_TRUE(this->updateUntil([this]() { return this->getTopMostContextName() == GameWorldUI::ConversationModalContextName; }))
	    << "player at " << feet.x << ", " << feet.y << ", " << feet.z;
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
