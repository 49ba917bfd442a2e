#include <memory>
#include <string>

#include "gtest/gtest.h"

#include "Game/Game.h"
#include "Interface/CharacterCreationState.h"
#include "Interface/CinematicUiState.h"
#include "Interface/ImageSequenceUiState.h"
#include "Interface/MainMenuUiMVC.h"
#include "Interface/MainMenuUiState.h"
#include "kit/BootedGame.h"
#include "kit/TestPatterns.h"

namespace
{
	using TestKit::captureStderr;

	// The main menu of a started game; a test may replace the music definitions or drop files first.
	class MainMenuNewGameTest : public testing::Test
	{
	protected:
		TestKit::BootedGame booted;

		void boot(const std::string &musicDefinitions = {})
		{
			bool started = false;
			std::string error;
			const std::string log = captureStderr(
			    [&]()
			    {
				    started =
				        this->booted.boot(false, &error,
				                          [&]()
				                          {
					                          if (!musicDefinitions.empty())
					                          {
						                          this->booted.folders.writeBaseFile("data/audio/MusicDefinitions.txt", musicDefinitions);
					                          }
				                          });
			    });

			ASSERT_TRUE(started) << error << log;
			this->applySwitchTo(MainMenuUI::ContextName);
		}

		Game &game() { return *this->booted.game; }

		std::string applySwitchTo(const char *contextName)
		{
			return captureStderr(
			    [&]()
			    {
				    this->game().setNextContext(contextName);
				    this->game().handleContextChanges();
			    });
		}

		// Applies the switch a callback asked for; the log of it.
		std::string applySwitch()
		{
			return captureStderr([&]() { this->game().handleContextChanges(); });
		}

		std::string getTopMostContextName()
		{
			const UiManager &uiManager = this->game().uiManager;
			return uiManager.getContext(uiManager.getTopMostActiveContext()).name;
		}
	};
} // namespace

// The opening scroll with the intro music, the nine pages, then character creation with a fresh record and its music.
TEST_F(MainMenuNewGameTest, NewGameWalksTheScrollAndThePagesIntoCharacterCreation)
{
	this->boot();
	Game &game = this->game();
	auto held = std::make_unique<CharacterCreationState>();
	held->classDefID = 5;
	held->raceID = 2;
	held->name[0] = 'X';
	const CharacterCreationState *heldRecord = held.get();
	game.setCharacterCreationState(std::move(held));

	const std::string newLog =
	    captureStderr([&]() { MainMenuUI::onNewGameInputAction(InputActionCallbackValues(&this->game(), true, false, false)); });
	EXPECT_NE(newLog.find("music INTRO.MID."), std::string::npos) << newLog;
	EXPECT_EQ(game.getNextContextName(), "Cinematic");
	const CinematicUiInitInfo &scroll = CinematicUI::state.initInfo;
	EXPECT_EQ(scroll.sequenceFilename, "SCROLL.FLC");
	EXPECT_EQ(scroll.paletteFilename, "SCROLL.FLC");
	EXPECT_EQ(scroll.secondsPerImage, 0.1); // The file's own frame time.
	this->applySwitch();
	ASSERT_EQ(this->getTopMostContextName(), "Cinematic");

	captureStderr([]() { CinematicUI::update(10.0); });
	this->applySwitch();
	ASSERT_EQ(this->getTopMostContextName(), "ImageSequence");
	const ImageSequenceUiInitInfo &pages = ImageSequenceUI::state.initInfo;
	ASSERT_EQ(pages.filenames.getCount(), 9);
	for (int i = 0; i < 9; i++)
	{
		EXPECT_EQ(pages.filenames[i], "INTRO0" + std::to_string(i + 1) + ".IMG");
		EXPECT_EQ(pages.paletteNames[i], "SCROLL03.IMG");
		EXPECT_EQ(pages.imageDurations[i], 5.0);
	}

	for (const int textureID : ImageSequenceUI::state.textureIDs)
	{
		EXPECT_GE(textureID, 0); // Every page's picture is there.
	}

	// The record is replaced only at the end of the pages.
	EXPECT_EQ(&game.getCharacterCreationState(), heldRecord);
	std::string pagesLog;
	for (int i = 0; (i < 9) && game.getNextContextName().empty(); i++)
	{
		pagesLog += captureStderr([]() { ImageSequenceUI::update(5.5); });
	}

	EXPECT_NE(pagesLog.find("music CHARCRT.MID."), std::string::npos) << pagesLog;
	EXPECT_EQ(game.getNextContextName(), "ChooseClassCreation");
	ASSERT_TRUE(game.characterCreationIsActive());
	const CharacterCreationState &record = game.getCharacterCreationState();
	EXPECT_EQ(record.classDefID, -1);
	EXPECT_EQ(record.raceID, -1);
	EXPECT_EQ(record.portraitID, -1);
	EXPECT_EQ(record.name[0], '\0');
	EXPECT_EQ(record.gold, 0);
	EXPECT_FALSE(record.male);

	this->applySwitch();
	EXPECT_EQ(this->getTopMostContextName(), "ChooseClassCreation");
}

TEST_F(MainMenuNewGameTest, MissingMusicIsWarnedAboutAndStopsTheMusic)
{
	this->boot("[MainMenu]\nMenu=MENU.MID\n");
	Game &game = this->game();
	const std::string newLog = captureStderr([&]() { MainMenuUI::onNewGameButtonSelected(MouseButtonType::Left); });
	EXPECT_NE(newLog.find("Warning: Missing intro music."), std::string::npos) << newLog;
	EXPECT_EQ(game.audioManager.getCurrentMusicFilename(), "");

	const std::string endLog = captureStderr([&]() { MainMenuUiController::onNewGamePagesFinished(game); });
	EXPECT_NE(endLog.find("Warning: Missing character creation music."), std::string::npos) << endLog;
	EXPECT_EQ(game.audioManager.getCurrentMusicFilename(), "");
	EXPECT_TRUE(game.characterCreationIsActive());
}

TEST_F(MainMenuNewGameTest, WithoutTheScrollAnimationTheMenuStays)
{
	this->booted.folders.installation.files.erase("SCROLL.FLC");
	this->boot();
	const std::string log = captureStderr([]() { MainMenuUI::onNewGameButtonSelected(MouseButtonType::Left); });
	EXPECT_NE(log.find("Error: Couldn't get texture file metadata for opening scroll animation \"SCROLL.FLC\"."), std::string::npos) << log;
	EXPECT_TRUE(this->game().getNextContextName().empty());
	EXPECT_EQ(log.find("music"), std::string::npos) << log;
	EXPECT_FALSE(this->game().characterCreationIsActive());
}
