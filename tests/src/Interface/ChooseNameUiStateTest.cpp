#include <string>

#include "SDL_keyboard.h"

#include "gtest/gtest.h"

#include "CharacterCreationScreenTest.h"

namespace
{
	class ChooseNameUiStateTest : public CharacterCreationTestUtils::CharacterCreationScreenTest
	{
	protected:
		int classDefID = -1;

		void SetUp() override
		{
			CharacterCreationScreenTest::SetUp();
			this->classDefID = getNamedClass(0);
			this->walkToChooseName(this->classDefID);
		}

		// Text-input events and key presses through the input manager, as SDL reports typing.
		void type(const char *text)
		{
			pushTextInput(text);
			this->updateInputAt(Int2(0, 0));
		}

		void press(SDL_Keycode key)
		{
			TestKit::pushKeyPress(key);
			this->updateInputAt(Int2(0, 0));
		}

		std::string getEntry() { return this->getText("ChooseNameEntryTextBox"); }
	};
} // namespace

TEST_F(ChooseNameUiStateTest, TheTitleNamesTheClassAndTypingKeepsLettersAndSpaces)
{
	ASSERT_EQ(this->getTopMostContextName(), "ChooseName");
	const std::string className = CharacterClassLibrary::getInstance().getDefinition(this->classDefID).name;
	EXPECT_EQ(this->getText("ChooseNameTitleTextBox"), "A " + className + "! Name this " + className + ":" + std::string(11, ' '));
	EXPECT_TRUE(SDL_IsTextInputActive());
	EXPECT_EQ(this->getEntry(), ""); // The layout's text until a character is taken.

	this->type("A3b c!");
	EXPECT_EQ(this->getEntry(), "Ab c");
	UiManager &uiManager = this->game().uiManager;
	uiManager.setTextBoxText(uiManager.getElementByName("ChooseNameEntryTextBox"), "unchanged");
	this->type("\xC3\xA9");
	this->type("42");
	EXPECT_EQ(this->getEntry(), "unchanged");

	// Thirty letters into an empty name keep 25; more is ignored until Backspace frees a place.
	ChooseNameUI::state.name.clear();
	this->type("abcdefghijklmnopqrstuvwxyzABCD");
	EXPECT_EQ(this->getEntry(), "abcdefghijklmnopqrstuvwxy");
	this->type("Z");
	EXPECT_EQ(ChooseNameUI::state.name, "abcdefghijklmnopqrstuvwxy");
	this->press(SDLK_BACKSPACE);
	EXPECT_EQ(this->getEntry(), "abcdefghijklmnopqrstuvwx");
	this->type("Z");
	EXPECT_EQ(this->getEntry(), "abcdefghijklmnopqrstuvwxZ");
}

TEST_F(ChooseNameUiStateTest, AcceptNeedsANameAndBackspaceOnNothingDoesNothing)
{
	this->press(SDLK_BACKSPACE);
	EXPECT_EQ(this->getEntry(), "");
	this->press(SDLK_RETURN);
	EXPECT_EQ(this->getTopMostContextName(), "ChooseName");
	EXPECT_TRUE(SDL_IsTextInputActive());

	// Spaces are a name, taken as typed.
	this->type("  ");
	this->press(SDLK_RETURN);
	EXPECT_EQ(this->getTopMostContextName(), "ChooseGender");
	EXPECT_STREQ(this->record().name, "  ");
	EXPECT_FALSE(SDL_IsTextInputActive());
	EXPECT_TRUE(ChooseNameUI::state.name.empty());

	// Back to the name: nothing typed, the record keeps the name until another is accepted.
	this->press(SDLK_ESCAPE);
	ASSERT_EQ(this->getTopMostContextName(), "ChooseName");
	EXPECT_STREQ(this->record().name, "  ");
	EXPECT_EQ(this->getEntry(), "");
	EXPECT_TRUE(SDL_IsTextInputActive());
	this->type("Ann");
	this->press(SDLK_RETURN);
	EXPECT_STREQ(this->record().name, "Ann");

	// Gender sets the flag; Back from the name screen empties the record's name.
	ChooseGenderUI::onFemaleButtonSelected(MouseButtonType::Left);
	EXPECT_FALSE(this->record().male);
	ChooseGenderUI::onMaleButtonSelected(MouseButtonType::Right);
	EXPECT_TRUE(this->record().male);
	this->game().setNextContext(ChooseNameUI::ContextName);
	this->applySwitch();
	this->press(SDLK_ESCAPE);
	EXPECT_EQ(this->getTopMostContextName(), "ChooseClass");
	EXPECT_STREQ(this->record().name, "");
	EXPECT_FALSE(SDL_IsTextInputActive());
}
