#include <string>

#include "SDL_keyboard.h"
#include "gtest/gtest.h"

#include "Game/Game.h"
#include "Interface/ProvinceMapUiMVC.h"
#include "Interface/ProvinceMapUiState.h"
#include "WorldMap/ProvinceLibrary.h"
#include "kit/ProvinceMapPlaces.h"
#include "kit/TestPatterns.h"
#include "kit/XvfbGameTest.h"

namespace
{
	constexpr int TOWN_ID = 8;

	// The province map of a new game's first province opened directly.
	class ProvinceMapUnderXvfb : public TestKit::XvfbGameTest
	{
	protected:
		void SetUp() override
		{
			TestKit::ProvinceMapPlaces::add(this->booted->folders.installation);
			ASSERT_NO_FATAL_FAILURE(this->startGame(1280, 720));

			Game &game = this->game();
			game.gameState.init(game.dovraRandom);
			game.gameState.setCurrentLocation(0, 0);
			ProvinceMapUI::state.provinceID = 0;
			this->openContext(ProvinceMapUI::ContextName);
			ASSERT_NO_FATAL_FAILURE(this->focusWindow());
		}

		void TearDown() override
		{
			if (ProvinceMapUI::state.contextInstID >= 0)
			{
				TestKit::captureStderr([]() { ProvinceMapUI::destroy(); });
			}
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
	ASSERT_TRUE(this->clickAt(Int2(42, 180)));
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
