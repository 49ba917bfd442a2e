#include <string>

#include "gtest/gtest.h"

#include "Assets/BinaryAssetLibrary.h"
#include "Game/Game.h"
#include "Input/InputActionMapName.h"
#include "Interface/LogbookUiState.h"
#include "Interface/MainMenuUiState.h"
#include "kit/GameRig.h"
#include "kit/TestPatterns.h"

#include "ScreenTestUtils.h"

namespace
{
	using TestKit::captureStderr;

	class LogbookUiStateTest : public ScreenTestUtils::ScreenTest
	{
	protected:
		void TearDown() override
		{
			if ((this->booted.game != nullptr) && (LogbookUI::state.contextInstID >= 0))
			{
				captureStderr([]() { LogbookUI::destroy(); });
			}
		}

		bool isLogbookMapActive()
		{
			for (const InputActionMap &map : this->game().inputManager.getInputActionMaps())
			{
				if (map.name == InputActionMapName::Logbook)
				{
					return map.active;
				}
			}

			return false;
		}

		// One input stage; a requested switch is left pending (the game world it names isn't open here).
		void updateInput()
		{
			captureStderr(
			    [this]()
			    {
				    Game &game = this->game();
				    game.inputManager.update(game, 1.0 / 60.0, game.uiManager, []() {});
			    });
		}
	};
} // namespace

// Quests aren't recorded: the text is always the executable's, whatever the game's progress. The logbook's key map
// is on only while the screen is open.
TEST_F(LogbookUiStateTest, ShowsTheEmptyLogbookTextWithItsKeyMapOnWhileOpen)
{
	ASSERT_FALSE(this->isLogbookMapActive());
	this->game().player.level = 12;
	const std::string log = this->openContext(LogbookUI::ContextName);
	EXPECT_EQ(log.find("Error"), std::string::npos) << log;
	EXPECT_EQ(this->getTopMostContextName(), "Logbook");

	const std::string &expected = BinaryAssetLibrary::getInstance().getExeData().logbook.isEmpty;
	ASSERT_FALSE(expected.empty());
	const UiManager &uiManager = this->game().uiManager;
	EXPECT_EQ(uiManager.getTextBoxText(uiManager.getElementByName("LogbookNoEntriesTextBox")), expected);
	EXPECT_TRUE(this->isLogbookMapActive());
	EXPECT_TRUE(this->isCursorShown());
	EXPECT_EQ(uiManager.getImageTextureID(this->game().cursorImageElementID), this->game().defaultCursorTextureID);

	this->openContext(MainMenuUI::ContextName);
	EXPECT_EQ(LogbookUI::state.contextInstID, -1);
	EXPECT_FALSE(this->isLogbookMapActive());
	EXPECT_EQ(uiManager.getContextByName("Logbook"), -1);
}

TEST_F(LogbookUiStateTest, TheButtonAndTheLogbookKeyReturnToTheGameWorld)
{
	this->openContext(LogbookUI::ContextName);
	UiManager &uiManager = this->game().uiManager;
	const int backButton = uiManager.getElementByName("BackButton");
	EXPECT_TRUE(uiManager.getButton(backButton).mouseButtonFlags.any(MouseButtonType::Right));
	uiManager.invokeButtonCallback(backButton, MouseButtonType::Right);
	EXPECT_EQ(this->game().getNextContextName(), "GameWorld");

	this->game().setNextContext("");
	LogbookUI::onBackInputAction(InputActionCallbackValues(&this->game(), false, true, false));
	EXPECT_EQ(this->game().getNextContextName(), "");

	// L, the logbook map's own key, and Escape.
	for (const SDL_Keycode key : { SDLK_l, SDLK_ESCAPE })
	{
		this->game().setNextContext("");
		TestKit::pushKeyPress(key);
		this->updateInput();
		EXPECT_EQ(this->game().getNextContextName(), "GameWorld") << key;
	}
}
