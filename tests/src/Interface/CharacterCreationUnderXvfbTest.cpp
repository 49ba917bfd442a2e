#include <memory>
#include <optional>
#include <string>

#include "SDL_keyboard.h"

#include "gtest/gtest.h"

#include "CharacterCreationScreenTest.h"

#include "Game/Game.h"
#include "Interface/CharacterCreationState.h"
#include "Interface/ChooseNameUiState.h"
#include "Interface/ChooseRaceUiState.h"
#include "kit/TestPatterns.h"
#include "kit/XvfbGameTest.h"

namespace
{
	// The game on a virtual X server reading SDL's own keyboard and mouse, with no screen open.
	class CharacterCreationUnderXvfb : public TestKit::XvfbGameTest
	{
	protected:
		void SetUp() override
		{
			ASSERT_NO_FATAL_FAILURE(this->startGame(1280, 800));
			ASSERT_NO_FATAL_FAILURE(this->focusWindow());
		}

		void TearDown() override
		{
			if (this->game().window.window == nullptr)
			{
				return;
			}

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

		std::string getEntry()
		{
			const UiManager &uiManager = this->game().uiManager;
			return uiManager.getTextBoxText(uiManager.getElementByName(ChooseNameUI::EntryTextBoxName));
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
