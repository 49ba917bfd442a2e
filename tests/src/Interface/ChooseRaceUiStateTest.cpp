#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "SDL_keyboard.h"
#include "gtest/gtest.h"

#include "CharacterCreationScreenTest.h"
#include "ProvinceClickTestUtils.h"

#include "Assets/BinaryAssetLibrary.h"
#include "Assets/TextAssetLibrary.h"
#include "Stats/CharacterRaceLibrary.h"
#include "kit/CharacterCreationTexts.h"
#include "kit/GameRig.h"
#include "kit/WindowPoint.h"
#include "utilities/String.h"

namespace
{
	namespace CharacterCreationTexts = TestKit::CharacterCreationTexts;

	class ChooseRaceUiStateTest : public CharacterCreationTestUtils::CharacterCreationScreenTest
	{
	protected:
		int classDefID = -1;

		void walk(const char *name, bool male)
		{
			this->classDefID = getNamedClass(0);
			this->walkToChooseRace(this->classDefID, name, male);
		}

		// The race screen's contexts that are active, in the order the screen makes them.
		std::vector<std::string> getActiveContexts()
		{
			const UiManager &uiManager = this->game().uiManager;
			std::vector<std::string> names;
			for (const char *name : { "ChooseRace", "ChooseRaceInitialPopUp", "ChooseRaceProvinceConfirm", "ChooseRaceProvinceConfirmed1",
			                          "ChooseRaceProvinceConfirmed2", "ChooseRaceProvinceConfirmed3", "ChooseRaceProvinceConfirmed4" })
			{
				const int contextID = uiManager.getContextByName(name);
				if ((contextID >= 0) && uiManager.getContext(contextID).active)
				{
					names.push_back(name);
				}
			}

			return names;
		}

		static Int2 getProvincePoint(int province)
		{
			const std::optional<Int2> point = CharacterCreationTestUtils::findMaskPoint([province](int mask) { return mask == province; });
			EXPECT_TRUE(point.has_value()) << province;
			return point.value_or(Int2(0, 0));
		}

		void updateUi()
		{
			Game &game = this->game();
			TestKit::captureStderr(
			    [&game]()
			    {
				    game.uiManager.update(0.0, game.renderer, game.textureManager, game.window.getPixelDimensions(),
				                          game.window.getLetterboxAspectRatio());
			    });
		}

		Rect getRect(const std::string &elementName)
		{
			const UiManager &uiManager = this->game().uiManager;
			return uiManager.getTransformGlobalRect(uiManager.getElementByName(elementName.c_str()));
		}

		static std::vector<int> toVector(const Rect &rect) { return { rect.x, rect.y, rect.width, rect.height }; }

		std::string press(SDL_Keycode key)
		{
			TestKit::pushKeyPress(key);
			return this->updateInputAt(Int2(0, 0));
		}

		const ExeData &exeData() { return BinaryAssetLibrary::getInstance().getExeData(); }

		std::string getClassName() { return CharacterClassLibrary::getInstance().getDefinition(this->classDefID).name; }
	};

	// A filled text with the spaces that pad the kit's planted text to its item's length.
	std::string padded(const std::string &text, const char *plantedText, int length)
	{
		return text + std::string(static_cast<size_t>(length) - std::strlen(plantedText), ' ');
	}
} // namespace

// The first prompt takes the first click; only a left press on a point of one of the eight outer provinces chooses.
TEST_F(ChooseRaceUiStateTest, ThePromptClosesFirstAndOnlyALeftPressOnAProvinceChooses)
{
	this->walk("Hero", true);
	EXPECT_EQ(this->getActiveContexts(), (std::vector<std::string> { "ChooseRace", "ChooseRaceInitialPopUp" }));
	EXPECT_EQ(this->getTopMostContextName(), "ChooseRaceInitialPopUp");
	EXPECT_EQ(this->getText("ChooseRaceInitialPopUpTextBox"),
	          padded("Hero the " + this->getClassName() + ",\nchoose a home.", CharacterCreationTexts::ChooseRace, 30));
	EXPECT_EQ(toVector(this->getRect("ChooseRaceInitialPopUpTexture")), (std::vector<int> { 39, 69, 240, 60 }));

	// The map lies on the classic screen as the masks do.
	EXPECT_EQ(toVector(this->getRect("Background")), (std::vector<int> { 0, 0, 320, 200 }));

	const Int2 province = getProvincePoint(2);
	this->clickAt(province);
	EXPECT_EQ(this->getActiveContexts(), (std::vector<std::string> { "ChooseRace" }));
	EXPECT_EQ(this->record().raceID, -1);

	// Right presses and releases, the centre province and unmarked points choose nothing.
	this->clickAt(province, SDL_BUTTON_RIGHT);
	TestKit::pushMouseButtonEvent(SDL_BUTTON_LEFT, false, TestKit::getWindowPoint(this->game().window, province));
	this->updateInputAt(province);
	const std::optional<Int2> centre = CharacterCreationTestUtils::findMaskPoint([](int mask) { return mask == 8; });
	ASSERT_TRUE(centre.has_value());
	this->clickAt(*centre);
	const std::optional<Int2> unmarked = CharacterCreationTestUtils::findMaskPoint([](int) { return false; });
	ASSERT_TRUE(unmarked.has_value());
	this->clickAt(*unmarked);
	EXPECT_EQ(this->getActiveContexts(), (std::vector<std::string> { "ChooseRace" }));
	EXPECT_EQ(this->record().raceID, -1);

	this->clickAt(province);
	EXPECT_EQ(this->getActiveContexts(), (std::vector<std::string> { "ChooseRace", "ChooseRaceProvinceConfirm" }));
	EXPECT_EQ(this->record().raceID, 2);

	// A male character's first page keeps its "his".
	this->updateUi();
	const Rect yes = this->getRect("ProvinceConfirmPopUpAcceptImage");
	this->clickAt(Int2(yes.x + (yes.width / 2), yes.y + (yes.height / 2)));
	EXPECT_EQ(this->getActiveContexts(), (std::vector<std::string> { "ChooseRace", "ChooseRaceProvinceConfirmed1" }));
	EXPECT_NE(this->getText("ProvinceConfirmed1PopUpAcceptTextBox").find(", his."), std::string::npos);
}

// Every outer province is chosen from any point the map shows it at: points spread over each drawn shape, clicked
// through the frame loop. Each frame's burst answers the last confirmation with Back, closes the prompt that brings
// back with a click and clicks the province.
TEST_F(ChooseRaceUiStateTest, AClickAnywhereOnAProvincesDrawnShapeChoosesIt)
{
	const std::vector<ProvinceClickTestUtils::ProvinceClick> clicks =
	    ProvinceClickTestUtils::makeClicks(this->booted.folders.installation.assets, 8);
	Game &game = this->game();
	const auto &provinceNames = this->exeData().locations.charCreationProvinceNames;

	// The loop starts at the intro: the first frame walks to the race screen, whose steps keep their own logs.
	const std::string misses = ProvinceClickTestUtils::runClicks(
	    this->booted, clicks, [this]() { this->walk("Hero", true); },
	    [this, &game](const Int2 &point)
	    {
		    // The prompt is open at first and comes back when Back answers a confirmation.
		    const std::string topMost = this->getTopMostContextName();
		    if (topMost == "ChooseRaceProvinceConfirm")
		    {
			    TestKit::pushKeyPress(SDLK_ESCAPE);
		    }

		    if (topMost != "ChooseRace")
		    {
			    ProvinceClickTestUtils::pushLeftClick(game.window, point); // Only closes the prompt.
		    }

		    this->record().raceID = -1;
		    ProvinceClickTestUtils::pushLeftClick(game.window, point);
	    },
	    [this, &provinceNames]()
	    {
		    const int raceID = this->record().raceID;
		    const bool confirming = (this->getTopMostContextName() == "ChooseRaceProvinceConfirm") && (raceID >= 0) &&
		                            (raceID < std::ssize(provinceNames)) &&
		                            (this->getText("ProvinceConfirmPopUpTitleTextBox").rfind(provinceNames[raceID], 0) == 0);
		    return confirming ? raceID : -1;
	    });

	EXPECT_TRUE(misses.empty()) << misses;
}

// The confirmation names the clicked province and its people over a title as wide as its text; No and Back bring
// the prompt back and keep the race, and another province rebuilds the confirmation.
TEST_F(ChooseRaceUiStateTest, TheConfirmationFollowsTheClickedProvinceAndNoBringsThePromptBack)
{
	this->walk("Hero", true);
	ChooseRaceUI::onInitialPopUpBackButtonSelected(MouseButtonType::Right);
	const auto &provinceNames = this->exeData().locations.charCreationProvinceNames;
	std::vector<int> widths;
	for (const int province : { 0, 5 })
	{
		SCOPED_TRACE(province);
		this->clickAt(getProvincePoint(province));
		ASSERT_EQ(this->getTopMostContextName(), "ChooseRaceProvinceConfirm");
		const std::string plural = CharacterRaceLibrary::getInstance().getDefinition(province).pluralName;
		EXPECT_EQ(this->getText("ProvinceConfirmPopUpTitleTextBox"),
		          padded(provinceNames[province] + ", land of\nthe " + plural + "?", CharacterCreationTexts::ConfirmRace, 31));

		const Rect title = this->getRect("ProvinceConfirmPopUpTitleTextBox");
		const Rect r = this->getRect("ProvinceConfirmPopUpTitleImage");
		EXPECT_EQ(r.width, title.width + 22);
		EXPECT_EQ(r.height, 60);
		EXPECT_EQ(r.x + (r.width / 2), 160);
		EXPECT_EQ(toVector(this->getRect("ProvinceConfirmPopUpAcceptImage")), (std::vector<int> { r.x, r.y + r.height, r.width, 40 }));
		EXPECT_EQ(toVector(this->getRect("ProvinceConfirmPopUpCancelImage")), (std::vector<int> { r.x, r.y + r.height + 40, r.width, 40 }));
		const UiManager &uiManager = this->game().uiManager;
		EXPECT_EQ(uiManager.getElementTransform(uiManager.getElementByName("ProvinceConfirmPopUpAcceptTextBox")).position,
		          Int2(r.x + (r.width / 2), r.y + r.height + 20));
		EXPECT_EQ(this->getText("ProvinceConfirmPopUpCancelTextBox"), "No");
		EXPECT_FALSE(uiManager.getButton(uiManager.getElementByName("ProvinceConfirmPopUpAcceptButton"))
		                 .mouseButtonFlags.any(MouseButtonType::Right));
		widths.push_back(r.width);

		// No: the prompt again, the race stays.
		this->updateUi();
		const Rect no = this->getRect("ProvinceConfirmPopUpCancelImage");
		this->clickAt(Int2(no.x + (no.width / 2), no.y + (no.height / 2)));
		EXPECT_EQ(this->getActiveContexts(), (std::vector<std::string> { "ChooseRace", "ChooseRaceInitialPopUp" }));
		EXPECT_EQ(this->record().raceID, province);
		this->press(SDLK_ESCAPE);
		EXPECT_EQ(this->getActiveContexts(), (std::vector<std::string> { "ChooseRace" }));
	}

	// The sixth province's long name widens the title.
	EXPECT_GT(widths[1], widths[0]);

	// Back on the confirmation does what No does; Back on the bare map returns to the gender, keeping the race.
	this->clickAt(getProvincePoint(3));
	this->press(SDLK_ESCAPE);
	EXPECT_EQ(this->getActiveContexts(), (std::vector<std::string> { "ChooseRace", "ChooseRaceInitialPopUp" }));
	this->press(SDLK_ESCAPE);
	this->press(SDLK_ESCAPE);
	EXPECT_EQ(this->getTopMostContextName(), "ChooseGender");
	EXPECT_EQ(this->record().raceID, 3);
	EXPECT_EQ(this->game().uiManager.getContextByName("ChooseRaceProvinceConfirm"), -1);
}

// Yes opens four pages in turn, each dismissed by either button or Back; the last one leads to the attributes.
TEST_F(ChooseRaceUiStateTest, YesLeadsThroughFourPagesToTheAttributes)
{
	this->walk("Ann", false);
	ChooseRaceUI::onInitialPopUpBackButtonSelected(MouseButtonType::Left);
	const int province = 4;
	this->clickAt(getProvincePoint(province));
	ChooseRaceUI::onProvinceConfirmPopUpAcceptButtonSelected(MouseButtonType::Left);

	const ExeData &exeData = this->exeData();
	const std::string plural = CharacterRaceLibrary::getInstance().getDefinition(province).pluralName;
	const std::string provinceName = exeData.locations.charCreationProvinceNames[province];
	const UiManager &uiManager = this->game().uiManager;
	auto checkPage = [&](int page, int minHeight, int margin)
	{
		SCOPED_TRACE(page);
		const std::string prefix = "ProvinceConfirmed" + std::to_string(page) + "PopUpAccept";
		EXPECT_EQ(this->getActiveContexts(),
		          (std::vector<std::string> { "ChooseRace", "ChooseRaceProvinceConfirmed" + std::to_string(page) }));
		const int textBoxID = uiManager.getElementByName((prefix + "TextBox").c_str());
		EXPECT_EQ(uiManager.getElementTransform(textBoxID).position, Int2(159, 98));
		EXPECT_EQ(uiManager.getTextBox(textBoxID).textColor, Color(48, 12, 12, 255));
		const Rect text = this->getRect(prefix + "TextBox");
		const Rect image = this->getRect(prefix + "Image");
		EXPECT_EQ(image.width, text.width + 20);
		EXPECT_EQ(image.height, std::max(text.height, minHeight) + margin);
		EXPECT_EQ(image.x + (image.width / 2), 159);
		const int buttonID = uiManager.getElementByName((prefix + "Button").c_str());
		EXPECT_EQ(toVector(uiManager.getTransformGlobalRect(buttonID)), (std::vector<int> { 0, 0, 320, 200 }));
		EXPECT_TRUE(uiManager.getButton(buttonID).mouseButtonFlags.any(MouseButtonType::Right));
		return this->getText((prefix + "TextBox").c_str());
	};

	// The last "his" of a female character's page reads "her".
	EXPECT_EQ(checkPage(1, 40, 0), padded(this->getClassName() + " Ann of " + provinceName + ";\nhis " + plural + ", her.",
	                                      CharacterCreationTexts::ConfirmedRace1, 34));
	this->clickAt(Int2(300, 190), SDL_BUTTON_RIGHT);

	// The race's description under the page's own text, in lines of at most 40 characters.
	const std::string page2 = checkPage(2, 26, 14);
	const std::string heading = padded("Know\nyour people:", CharacterCreationTexts::ConfirmedRace2, 34) + "\n";
	ASSERT_EQ(page2.rfind(heading, 0), 0u) << page2;
	const std::string description = page2.substr(heading.size());
	for (const std::string &line : String::split(description, '\n'))
	{
		EXPECT_LE(line.size(), 40u) << line;
	}

	EXPECT_EQ(String::replace(description, '\n', ' '),
	          TextAssetLibrary::getInstance().getTemplateDat().getEntry(1409 + province).values.at(0));
	EXPECT_GT(this->getRect("ProvinceConfirmed2PopUpAcceptTextBox").height, 26); // Tall enough for its margin.
	this->press(SDLK_ESCAPE);

	EXPECT_EQ(checkPage(3, 22, 18),
	          padded(exeData.characterClasses.preferredAttributes[this->classDefID] + "\nserve the " + this->getClassName() + ".",
	                 CharacterCreationTexts::ConfirmedRace3, 34));
	this->clickAt(Int2(10, 10));

	EXPECT_EQ(checkPage(4, 32, 8), padded("Now roll\nyour attributes.", CharacterCreationTexts::ConfirmedRace4, 34));
	ChooseRaceUI::onProvinceConfirmed4PopUpBackInputAction(InputActionCallbackValues(&this->game(), false, true, false));
	EXPECT_TRUE(this->game().getNextContextName().empty());
	ChooseRaceUI::onProvinceConfirmed4PopUpBackButtonSelected(MouseButtonType::Right);
	EXPECT_EQ(this->getTopMostContextName(), "ChooseRace"); // The page closes before the switch ends the screen.
	EXPECT_EQ(this->game().getNextContextName(), "ChooseAttributes");
	EXPECT_EQ(this->record().raceID, province);
	this->applySwitch();
	EXPECT_EQ(ChooseRaceUI::state.contextInstID, -1);
	EXPECT_EQ(ChooseRaceUI::state.provinceConfirmed4ContextInstID, -1);
	EXPECT_EQ(uiManager.getContextByName("ChooseRaceProvinceConfirmed4"), -1);
	EXPECT_EQ(uiManager.getContextByName("ChooseRaceInitialPopUp"), -1);
}
