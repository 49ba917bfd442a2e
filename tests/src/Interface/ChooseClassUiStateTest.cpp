#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "CharacterCreationScreenTest.h"

#include "Assets/BinaryAssetLibrary.h"
#include "Interface/CharacterCreationUiMVC.h"

namespace
{
	using TestKit::captureStderr;

	class ChooseClassUiStateTest : public CharacterCreationTestUtils::CharacterCreationScreenTest
	{
	protected:
		void SetUp() override
		{
			CharacterCreationScreenTest::SetUp();
			this->startCreation();
			ChooseClassCreationUI::onSelectButtonSelected(MouseButtonType::Left);
			this->applySwitch();
		}

		int getListBoxID() { return this->game().uiManager.getElementByName("ChooseClassListBox"); }

		// The middle of a visible row, in the classic screen.
		Int2 getItemPoint(int index, int dx = 0)
		{
			const Rect rect = this->game().uiManager.getListBoxItemGlobalRect(this->getListBoxID(), index);
			return Int2(rect.x + (rect.width / 2) + dx, rect.y + (rect.height / 2));
		}

		bool isDescriptionShown()
		{
			ChooseClassUI::update(1.0 / 60.0);
			const UiManager &uiManager = this->game().uiManager;
			return uiManager.getElement(uiManager.getElementByName("ChooseClassDescriptionTextBox")).active;
		}

		void setDescription(const std::string &text)
		{
			UiManager &uiManager = this->game().uiManager;
			uiManager.setTextBoxText(uiManager.getElementByName("ChooseClassDescriptionTextBox"), text);
		}

		std::string getDescription() { return this->getText("ChooseClassDescriptionTextBox"); }

		double getScrollOffset() { return this->game().uiManager.getListBox(this->getListBoxID()).scrollPixelOffset; }
	};
} // namespace

TEST_F(ChooseClassUiStateTest, TheListHoldsEveryClassSortedByName)
{
	const ExeData &exeData = BinaryAssetLibrary::getInstance().getExeData();
	EXPECT_EQ(this->getText("ChooseClassTitleTextBox"), exeData.characterCreation.chooseClassList);

	const UiListBox &listBox = this->game().uiManager.getListBox(this->getListBoxID());
	std::vector<std::string> shown, library;
	for (const UiListBoxItem &item : listBox.items)
	{
		shown.push_back(item.texts.at(0));
	}

	for (const std::string &name : exeData.characterClasses.classNames)
	{
		library.push_back(name);
	}

	ASSERT_EQ(shown.size(), 18u);
	EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
	std::sort(library.begin(), library.end());
	EXPECT_EQ(shown, library);

	// "...ClassNames[10]" comes before "...ClassNames[1]": byte by byte, '0' before ']'.
	const auto position = [&shown](const std::string &suffix)
	{ return std::find(shown.begin(), shown.end(), "CharacterClasses.ClassNames" + suffix); };
	if ((position("[10]") != shown.end()) && (position("[1]") != shown.end()))
	{
		EXPECT_LT(position("[10]"), position("[1]"));
	}
}

// The class under the mouse is described; moving within its row keeps the text, leaving the list hides it and
// coming back to the same row rebuilds it.
TEST_F(ChooseClassUiStateTest, HoveringDescribesAClassAndRebuildsOnlyOnAnotherItem)
{
	ASSERT_EQ(ChooseClassUI::state.hoveredItemIndex, -1);
	EXPECT_FALSE(this->isDescriptionShown());

	this->updateInputAt(Int2(0, 0)); // No motion event yet: nothing happens.
	TestKit::pushEvent(SDL_Event { SDL_MOUSEMOTION });
	this->updateInputAt(this->getItemPoint(2));
	EXPECT_EQ(ChooseClassUI::state.hoveredItemIndex, 2);
	EXPECT_TRUE(this->isDescriptionShown());
	const CharacterClassDefinition &charClass = ChooseClassUI::state.charClasses[2];
	EXPECT_EQ(this->getDescription().rfind(std::string(charClass.name) + " (" + charClass.categoryName + " class)\n\n", 0), 0u);

	this->setDescription("kept");
	TestKit::pushEvent(SDL_Event { SDL_MOUSEMOTION });
	this->updateInputAt(this->getItemPoint(2, 30));
	EXPECT_EQ(this->getDescription(), "kept");

	TestKit::pushEvent(SDL_Event { SDL_MOUSEMOTION });
	this->updateInputAt(Int2(5, 5));
	EXPECT_EQ(ChooseClassUI::state.hoveredItemIndex, -1);
	EXPECT_FALSE(this->isDescriptionShown());
	EXPECT_EQ(this->getDescription(), "kept");

	TestKit::pushEvent(SDL_Event { SDL_MOUSEMOTION });
	this->updateInputAt(this->getItemPoint(2));
	EXPECT_NE(this->getDescription(), "kept");
	EXPECT_TRUE(this->isDescriptionShown());
}

TEST_F(ChooseClassUiStateTest, TheWheelScrollsOnlyOverTheListAndTheButtonsLeaveTheDescription)
{
	const Rect box = this->game().uiManager.getTransformGlobalRect(this->getListBoxID());
	TestKit::pushMouseWheelEvent(-1);
	this->updateInputAt(Int2(box.x - 1, box.y + 2));
	EXPECT_EQ(this->getScrollOffset(), 0.0);

	// Over the list the text follows the row that came under the mouse.
	TestKit::pushMouseWheelEvent(-1);
	this->updateInputAt(Int2(box.x + 2, box.y + 2));
	const double pitch = this->getScrollOffset();
	EXPECT_GT(pitch, 0.0);
	EXPECT_EQ(ChooseClassUI::state.hoveredItemIndex, 1);

	TestKit::pushMouseWheelEvent(1);
	this->updateInputAt(Int2(box.x + 2, box.y + 2));
	EXPECT_EQ(this->getScrollOffset(), 0.0);
	EXPECT_EQ(ChooseClassUI::state.hoveredItemIndex, 0);

	ChooseClassUI::onScrollDownButtonSelected(MouseButtonType::Left);
	EXPECT_EQ(this->getScrollOffset(), pitch);
	EXPECT_EQ(ChooseClassUI::state.hoveredItemIndex, 0);
	ChooseClassUI::onScrollUpButtonSelected(MouseButtonType::Left);
	EXPECT_EQ(this->getScrollOffset(), 0.0);
}

TEST_F(ChooseClassUiStateTest, AClickOnARowPicksItsClassAndAnUnknownNameStays)
{
	// The kit's classes: one without shields, and one with every weapon, whose list wraps.
	const std::vector<CharacterClassDefinition> &classes = ChooseClassUI::state.charClasses;
	const ExeData &exeData = BinaryAssetLibrary::getInstance().getExeData();
	const auto noShields =
	    std::find_if(classes.begin(), classes.end(), [](const CharacterClassDefinition &c) { return c.allowedShields.empty(); });
	ASSERT_NE(noShields, classes.end());
	EXPECT_NE(ChooseClassUiModel::getFullTooltipText(*noShields, exeData).find("\nShields: None.\n"), std::string::npos);
	const auto everyWeapon =
	    std::find_if(classes.begin(), classes.end(), [](const CharacterClassDefinition &c) { return c.allowedWeapons.size() == 18; });
	ASSERT_NE(everyWeapon, classes.end());
	EXPECT_NE(ChooseClassUiModel::getFullTooltipText(*everyWeapon, exeData).find(", \n   "), std::string::npos);

	// A class whose name the library doesn't hold.
	ChooseClassUI::state.charClasses[0].name[0] = '#';
	const std::string unknownLog = captureStderr([]() { ChooseClassUI::onClassSelected(0); });
	EXPECT_NE(unknownLog.find("Error: Couldn't get index of character class definition \"#"), std::string::npos) << unknownLog;
	EXPECT_TRUE(this->game().getNextContextName().empty());

	// The topmost row whose class has a name of its own.
	int item = -1;
	int classDefID = -1;
	for (int n = 0; getNamedClass(n) >= 0; n++)
	{
		const int candidateItem = this->getItemIndexOfClass(getNamedClass(n));
		if ((candidateItem >= 0) && ((item < 0) || (candidateItem < item)))
		{
			item = candidateItem;
			classDefID = getNamedClass(n);
		}
	}

	ASSERT_GE(item, 0);
	ASSERT_LT(item, 8); // Within the rows shown.
	this->clickAt(this->getItemPoint(item));
	EXPECT_EQ(this->record().classDefID, classDefID);
	EXPECT_EQ(this->getTopMostContextName(), "ChooseName");
	EXPECT_TRUE(ChooseClassUI::state.charClasses.empty());
	EXPECT_EQ(ChooseClassUI::state.hoveredItemIndex, -1);
}
