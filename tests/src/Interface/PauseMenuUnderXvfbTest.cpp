#include <string>

#include "SDL_events.h"
#include "gtest/gtest.h"

#include "Game/Game.h"
#include "Interface/MainMenuUiState.h"
#include "Interface/OptionsUiState.h"
#include "Interface/PauseMenuUiState.h"
#include "kit/QuickStartPlaces.h"
#include "kit/XvfbGameTest.h"

namespace
{
	// The pause menu, opened by Escape from the game world of the start dungeon.
	class PauseMenuUnderXvfb : public TestKit::XvfbGameTest
	{
	protected:
		void SetUp() override
		{
			TestKit::QuickStartPlaces::add(this->booted->folders.installation);
			ASSERT_NO_FATAL_FAILURE(this->startGame(1280, 720));

			Game &game = this->game();
			game.options.setAudio_SoundVolume(0.95);
			game.random.init(3);
			const std::string startLog = this->applyQuickStart();
			ASSERT_EQ(this->getTopMostContextName(), "GameWorld") << startLog;
			ASSERT_NO_FATAL_FAILURE(this->focusWindow());
		}

		void TearDown() override
		{
			if (this->booted->game != nullptr)
			{
				this->openContext(MainMenuUI::ContextName);
				this->game().player.freePhysics();
			}

			this->booted = nullptr;
			SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
		}

		std::string getText(const char *name)
		{
			const UiManager &uiManager = this->game().uiManager;
			return uiManager.getTextBoxText(uiManager.getElementByName(name));
		}

		std::string getOptionsLine(int index)
		{
			const UiManager &uiManager = this->game().uiManager;
			return uiManager.getListBox(uiManager.getElementByName(OptionsUI::ElementName_OptionsListBox)).items.at(index).texts.at(0);
		}

		bool clickElement(const char *name, int button)
		{
			const UiManager &uiManager = this->game().uiManager;
			const Rect rect = uiManager.getTransformGlobalRect(uiManager.getElementByName(name));
			return this->clickAt(Int2(rect.x + (rect.width / 2), rect.y + (rect.height / 2)), button);
		}
	};
} // namespace

// Escape in the game world opens the pause menu. Sound up clicked shows 100; Options opens, a right click there lowers
// a line and Escape comes back to the pause menu, which shows the stored volume again; Exit ends the frame loop.
TEST_F(PauseMenuUnderXvfb, VolumeOptionsAndExitWithTheRealMouseAndKeyboard)
{
	ASSERT_TRUE(runXdotool("key Escape"));
	ASSERT_TRUE(this->updateUntil([this]() { return this->getTopMostContextName() == "PauseMenu"; }));
	EXPECT_EQ(this->getText("PauseMenuSoundTextBox"), "95");
	ASSERT_TRUE(this->clickElement("PauseMenuSoundUpButton", 1));
	ASSERT_TRUE(this->updateUntil([this]() { return this->getText("PauseMenuSoundTextBox") == "100"; }));
	EXPECT_EQ(this->game().options.getAudio_SoundVolume(), 1.0);

	ASSERT_TRUE(this->clickElement("PauseMenuOptionsButton", 1));
	ASSERT_TRUE(this->updateUntil([this]() { return this->getTopMostContextName() == "Options"; }));
	EXPECT_EQ(PauseMenuUI::state.contextInstID, -1);

	// FPS Limit's line, lowered by a right click.
	constexpr int FPS_LIMIT_LINE = 2;
	const int fpsBefore = this->game().options.getGraphics_TargetFPS();
	const std::string lineBefore = this->getOptionsLine(FPS_LIMIT_LINE);
	const UiManager &uiManager = this->game().uiManager;
	const Rect line = uiManager.getListBoxItemGlobalRect(uiManager.getElementByName(OptionsUI::ElementName_OptionsListBox), FPS_LIMIT_LINE);
	ASSERT_TRUE(this->clickAt(Int2(line.x + 20, line.y + (line.height / 2)), 3));
	ASSERT_TRUE(this->updateUntil([&]() { return this->getOptionsLine(FPS_LIMIT_LINE) != lineBefore; })) << lineBefore;
	EXPECT_LT(this->game().options.getGraphics_TargetFPS(), fpsBefore);

	ASSERT_TRUE(runXdotool("key Escape"));
	ASSERT_TRUE(this->updateUntil([this]() { return this->getTopMostContextName() == "PauseMenu"; }));
	EXPECT_EQ(this->getText("PauseMenuSoundTextBox"), "100");

	ASSERT_TRUE(this->game().running);
	ASSERT_TRUE(this->clickElement("PauseMenuExitButton", 1));
	EXPECT_TRUE(this->updateUntil([this]() { return !this->game().running; }));
}
