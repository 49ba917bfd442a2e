#include <cmath>
#include <string>
#include <vector>

#include "SDL_events.h"
#include "gtest/gtest.h"

#include "Assets/BinaryAssetLibrary.h"
#include "Assets/DovraPaletteName.h"
#include "Audio/MusicLibrary.h"
#include "Entities/CombatEntityResult.h"
#include "Entities/EntityInitInfo.h"
#include "Game/Game.h"
#include "Game/GameState.h"
#include "Interface/GameWorldUiView.h"
#include "Interface/LoadSaveUiState.h"
#include "Interface/PauseMenuUiMVC.h"
#include "Interface/PauseMenuUiState.h"
#include "Stats/CharacterClassLibrary.h"
#include "UI/UiCallbackTables.h"
#include "Weather/WeatherType.h"
#include "World/CoordInt2.h"
#include "World/CoordInt3.h"
#include "World/MapType.h"
#include "kit/CharacterSheetKit.h"
#include "kit/TestPatterns.h"

#include "ScreenTestUtils.h"

namespace
{
	using TestKit::captureStderr;

	// A started game whose player is the character sheet's (class 0, 30 of 40 health), with the pause menu opened
	// by the context switch.
	class PauseMenuUiTest : public ScreenTestUtils::ScreenTest
	{
	protected:
		void SetUp() override
		{
			ScreenTestUtils::ScreenTest::SetUp();
			TestKit::CharacterSheetKit::setUpSheetPlayer(this->game().player, BinaryAssetLibrary::getInstance().getExeData());
			SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
		}

		void TearDown() override
		{
			if ((this->booted.game != nullptr) && (PauseMenuUI::state.contextInstID >= 0))
			{
				this->close();
			}

			SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
		}

		std::string open() { return this->openContext(PauseMenuUI::ContextName); }

		void close()
		{
			captureStderr([]() { PauseMenuUI::destroy(); });
		}

		UiManager &ui() { return this->game().uiManager; }
		std::string getText(const char *name) { return this->ui().getTextBoxText(this->ui().getElementByName(name)); }
		bool isActive(const char *name) { return this->ui().getElement(this->ui().getElementByName(name)).active; }

		// A layout button clicked, as its binding reaches the screen; the log of it.
		std::string click(const char *buttonName)
		{
			const int elementID = this->ui().getElementByName(buttonName);
			EXPECT_GE(elementID, 0) << buttonName;
			return captureStderr([&]() { this->ui().invokeButtonCallback(elementID, MouseButtonType::Left); });
		}

		// The UI manager's texture of a picture with the default palette, as the screen asks for it.
		int getCachedTexture(const TextureAsset &textureAsset)
		{
			Game &game = this->game();
			return this->ui().getOrAddTexture(textureAsset, TextureAsset(DovraPaletteName::Default), game.textureManager, game.renderer);
		}

		int getGradientTexture(int index) { return this->getCachedTexture(TextureAsset(GameWorldUiView::StatusGradientFilename, index)); }

		// The first class of the library whose magic is as asked.
		static int findClass(bool castsMagic)
		{
			const CharacterClassLibrary &classes = CharacterClassLibrary::getInstance();
			for (int i = 0; i < classes.getDefinitionCount(); i++)
			{
				if (classes.getDefinition(i).castsMagic == castsMagic)
				{
					return i;
				}
			}

			ADD_FAILURE() << "No class with castsMagic " << castsMagic;
			return 0;
		}
	};
} // namespace

TEST_F(PauseMenuUiTest, ShowsThePlayerAndVolumesAndFreesOnlyItsOwnTexture)
{
	Game &game = this->game();
	game.options.setAudio_SoundVolume(0.95);
	game.options.setAudio_MusicVolume(0.304);
	const std::string log = this->open();
	EXPECT_EQ(log.find("Error"), std::string::npos) << log;
	EXPECT_EQ(this->getTopMostContextName(), "PauseMenu");
	EXPECT_TRUE(this->isCursorShown());
	EXPECT_EQ(this->ui().getImageTextureID(game.cursorImageElementID), game.defaultCursorTextureID);

	EXPECT_EQ(this->getText("PauseMenuPlayerNameTextBox"), "Sheet Player");
	EXPECT_EQ(this->getText("PauseMenuSoundTextBox"), "95");
	EXPECT_EQ(this->getText("PauseMenuMusicTextBox"), "30");
	const int portraitTextureID = this->getImageTexture("PauseMenuPlayerPortraitImage");
	const int gradientTextureID = this->getImageTexture("PauseMenuStatusGradientImage");
	EXPECT_EQ(portraitTextureID, this->getCachedTexture(GameWorldUiView::getPlayerPortraitTextureAsset(true, 0, 0)));
	EXPECT_EQ(gradientTextureID, this->getGradientTexture(0));

	// The bars, made in code over the bar: 30 of 40 health is 20 of their 26 rows.
	const PauseMenuUiState &state = PauseMenuUI::state;
	const int barsID = this->ui().getElementByName("PauseMenuPlayerStatusBarsImage");
	ASSERT_GE(barsID, 0);
	ASSERT_GE(state.statusBarsTextureID, 0);
	EXPECT_EQ(this->ui().getImageTextureID(barsID), state.statusBarsTextureID);
	const UiTransform &barsTransform = this->ui().getElementTransform(barsID);
	EXPECT_EQ(barsTransform.position, Int2(57, 194));
	EXPECT_EQ(barsTransform.pivot, UiPivotType::BottomLeft);
	EXPECT_EQ(this->ui().getElement(barsID).drawOrder, 2);
	const Color healthColor = Color::fromBits(GameWorldUiView::HEALTH_BAR_COLOR);
	EXPECT_EQ(this->getUiTexel(state.statusBarsTextureID, 0, 6), healthColor);
	EXPECT_NE(this->getUiTexel(state.statusBarsTextureID, 0, 5), healthColor);

	// Every name the layout binds reaches the screen's own function, no longer a stand-in.
	for (const UiButtonCallbackEntry &entry : PauseMenuUI::ButtonCallbacks)
	{
		EXPECT_EQ(UiCallbackTables::findButtonCallback("PauseMenuUI", entry.name), entry.callback) << entry.name;
	}

	EXPECT_EQ(UiCallbackTables::findInputActionCallback("PauseMenuUI", "onBackInputAction"), &PauseMenuUI::onBackInputAction);

	// Closing frees the bars only: the cached gradient and portrait are handed out again by the next opening.
	const int barsTextureID = state.statusBarsTextureID;
	this->close();
	EXPECT_EQ(state.contextInstID, -1);
	EXPECT_EQ(state.statusBarsTextureID, -1);
	EXPECT_EQ(this->booted.backend->tryGetUiTexture(barsTextureID), nullptr);
	EXPECT_NE(this->booted.backend->tryGetUiTexture(portraitTextureID), nullptr);
	EXPECT_NE(this->booted.backend->tryGetUiTexture(gradientTextureID), nullptr);
	EXPECT_EQ(this->ui().getContextByName("PauseMenu"), -1);

	this->open();
	EXPECT_EQ(this->getImageTexture("PauseMenuPlayerPortraitImage"), portraitTextureID);
	EXPECT_NE(this->booted.backend->tryGetUiTexture(this->getImageTexture("PauseMenuStatusGradientImage")), nullptr);
}

TEST_F(PauseMenuUiTest, TheGradientShowsTheWorstCondition)
{
	struct GradientCase
	{
		double health;
		double drunkenness;
		int diseaseID;
		int index;
	};

	const GradientCase cases[] = {
		{ 10.0, 0.6, 3, 3 }, { 10.0, 0.0, -1, 3 }, { 50.0, 0.6, 3, 2 }, { 50.0, 0.0, 3, 1 }, { 50.0, 0.0, -1, 0 }
	};
	Player &player = this->game().player;
	player.maxHealth = 100.0;
	for (const GradientCase &gradientCase : cases)
	{
		SCOPED_TRACE(gradientCase.index);
		player.currentHealth = gradientCase.health;
		player.drunkenness = gradientCase.drunkenness;
		player.diseaseID = gradientCase.diseaseID;
		this->open();
		EXPECT_EQ(this->getImageTexture("PauseMenuStatusGradientImage"), this->getGradientTexture(gradientCase.index));
		this->close();
	}
}

TEST_F(PauseMenuUiTest, TheNoMagicImageShowsForANonCasterInTheClassicInterface)
{
	struct NoMagicCase
	{
		bool castsMagic;
		bool modernInterface;
		bool shown;
	};

	const NoMagicCase cases[] = { { true, false, false }, { false, false, true }, { false, true, false }, { true, true, false } };
	Game &game = this->game();
	for (const NoMagicCase &noMagicCase : cases)
	{
		SCOPED_TRACE(std::to_string(noMagicCase.castsMagic) + std::to_string(noMagicCase.modernInterface));
		game.player.classID = findClass(noMagicCase.castsMagic);
		game.options.setGraphics_ModernInterface(noMagicCase.modernInterface);
		this->open();
		EXPECT_EQ(this->isActive("PauseMenuNoMagicImage"), noMagicCase.shown);
		this->close();
	}
}

TEST_F(PauseMenuUiTest, VolumeButtonsStepByTenthsAndShowTheStoredValue)
{
	Game &game = this->game();
	game.options.setAudio_SoundVolume(0.95);
	this->open();
	this->click("PauseMenuSoundUpButton");
	EXPECT_EQ(this->getText("PauseMenuSoundTextBox"), "100");
	EXPECT_EQ(game.options.getAudio_SoundVolume(), 1.0);
	this->click("PauseMenuSoundUpButton");
	EXPECT_EQ(this->getText("PauseMenuSoundTextBox"), "100");
	EXPECT_EQ(game.options.getAudio_SoundVolume(), 1.0);

	game.options.setAudio_SoundVolume(0.0);
	std::vector<std::string> shown;
	for (const char *button : { "PauseMenuSoundUpButton", "PauseMenuSoundUpButton", "PauseMenuSoundUpButton", "PauseMenuSoundDownButton",
	                            "PauseMenuSoundDownButton", "PauseMenuSoundDownButton" })
	{
		this->click(button);
		shown.push_back(this->getText("PauseMenuSoundTextBox"));
	}

	EXPECT_EQ(shown, std::vector<std::string>({ "10", "20", "30", "20", "10", "0" }));
	EXPECT_EQ(game.options.getAudio_SoundVolume(), 0.0);
	EXPECT_EQ(game.audioManager.getSoundVolume(), 0.0);

	game.options.setAudio_SoundVolume(0.05);
	this->click("PauseMenuSoundDownButton");
	EXPECT_EQ(this->getText("PauseMenuSoundTextBox"), "0");
	EXPECT_EQ(game.options.getAudio_SoundVolume(), 0.0);

	// Music without a stream: the stored and manager values follow, the sound stays.
	game.audioManager.stopMusic();
	game.options.setAudio_MusicVolume(0.5);
	this->click("PauseMenuMusicUpButton");
	EXPECT_EQ(this->getText("PauseMenuMusicTextBox"), "60");
	EXPECT_NEAR(game.audioManager.getMusicVolume(), 0.6, 1e-6);
	this->click("PauseMenuMusicDownButton");
	this->click("PauseMenuMusicDownButton");
	EXPECT_EQ(this->getText("PauseMenuMusicTextBox"), "40");
	EXPECT_NEAR(game.options.getAudio_MusicVolume(), 0.4, 1e-12);
	EXPECT_NEAR(game.audioManager.getMusicVolume(), 0.4, 1e-6);
	EXPECT_EQ(game.audioManager.tryGetMusicStream(), nullptr);
	EXPECT_EQ(this->getText("PauseMenuSoundTextBox"), "0");
}

// Load and Save open the same screen and differ only in the mode they leave for it.
TEST_F(PauseMenuUiTest, EachButtonAsksForItsScreen)
{
	struct ButtonCase
	{
		const char *button;
		const char *contextName;
		LoadSaveMode modeBefore, modeAfter;
	};

	const ButtonCase cases[] = { { "PauseMenuLoadButton", "LoadSave", LoadSaveMode::Save, LoadSaveMode::Load },
		                         { "PauseMenuSaveButton", "LoadSave", LoadSaveMode::Load, LoadSaveMode::Save },
		                         { "PauseMenuOptionsButton", "Options", LoadSaveMode::Save, LoadSaveMode::Save },
		                         { "PauseMenuResumeButton", "GameWorld", LoadSaveMode::Load, LoadSaveMode::Load } };
	Game &game = this->game();
	this->open();
	for (const ButtonCase &buttonCase : cases)
	{
		SCOPED_TRACE(buttonCase.button);
		game.setNextContext(PauseMenuUI::ContextName);
		LoadSaveUI::state.mode = buttonCase.modeBefore;
		this->click(buttonCase.button);
		EXPECT_EQ(game.getNextContextName(), buttonCase.contextName);
		EXPECT_EQ(LoadSaveUI::state.mode, buttonCase.modeAfter);
	}

	game.setNextContext(PauseMenuUI::ContextName);
	PauseMenuUI::onBackInputAction(InputActionCallbackValues(&game, false, true, false));
	EXPECT_EQ(game.getNextContextName(), "PauseMenu");
	PauseMenuUI::onBackInputAction(InputActionCallbackValues(&game, true, false, false));
	EXPECT_EQ(game.getNextContextName(), "GameWorld");
}

TEST_F(PauseMenuUiTest, ExitQueuesTheQuitThatEndsTheFrameLoop)
{
	Game &game = this->game();
	this->open();
	ASSERT_FALSE(SDL_HasEvent(SDL_QUIT));
	this->click("PauseMenuExitButton");
	EXPECT_TRUE(SDL_HasEvent(SDL_QUIT));
	ASSERT_TRUE(game.running);
	captureStderr([&game]() { game.inputManager.update(game, 1.0 / 60.0, game.uiManager, []() {}); });
	EXPECT_FALSE(game.running);
}

TEST_F(PauseMenuUiTest, NewEndsTheGameForTheMainMenuWithItsMusic)
{
	Game &game = this->game();
	game.gameState.init(game.dovraRandom);
	game.gameState.setCurrentLocation(0, 0);
	this->open();
	const std::string log = this->click("PauseMenuNewButton");
	EXPECT_EQ(game.gameState.getProvinceIndex(), -1);
	EXPECT_EQ(game.gameState.getLocationIndex(), -1);
	EXPECT_EQ(game.getNextContextName(), "MainMenu");
	EXPECT_NE(log.find("music MENU.MID."), std::string::npos) << log; // Asked for; the test's MIDI device may refuse it.

	// Without a main menu music the music stops.
	captureStderr([]() { MusicLibrary::getInstance().initFromText("[Night]\nNight=NIGHT.MID\n", "MusicDefinitions.txt"); });
	game.gameState.setCurrentLocation(0, 0);
	game.setNextContext(PauseMenuUI::ContextName);
	const std::string silentLog = captureStderr([&game]() { PauseMenuUiController::onNewGameButtonSelected(game); });
	EXPECT_NE(silentLog.find("Warning: Missing main menu music.\n"), std::string::npos) << silentLog;
	EXPECT_EQ(silentLog.find("music MENU.MID."), std::string::npos) << silentLog;
	EXPECT_EQ(game.audioManager.getCurrentMusicFilename(), "");
	EXPECT_EQ(game.gameState.getProvinceIndex(), -1);
	EXPECT_EQ(game.getNextContextName(), "MainMenu");
}

// New leaves nothing of the played game behind: no place, no queued change, journey, rest, rented room, armed
// guards, automap markers or per-frame queues.
TEST_F(PauseMenuUiTest, NewLeavesNothingOfThePlayedGame)
{
	Game &game = this->game();
	GameState &gameState = game.gameState;
	gameState.init(game.dovraRandom);
	gameState.setCurrentLocation(0, 0);
	gameState.queueLevelIndexChange(1, CoordInt2(Int2(0, 0), Int2(3, 4)), Int2(1, 0));
	gameState.queueMusicOnSceneChange([](Game &) { return nullptr; }, [](Game &) { return nullptr; });
	gameState.queueLevelTransitionCalculation(CoordInt3(), CoordInt3());
	gameState.setTravelData(TravelData { 3, 2, 5 });
	gameState.startRestingUntilHealed();
	gameState.setRestHoursDone(3);
	gameState.setRestTickSeconds(0.5);
	gameState.setTavernRoom(1, 86400.0);
	gameState.setChasmAnimSeconds(0.25);
	gameState.queueCityGuardEncounter(game, true);
	gameState.addAutomapDirectionsDetailEntry("Temple", Int3(1, 1, 1));
	gameState.getVoxelHits().push_back(GameState::VoxelHit { 1, 1, 1, 0 });
	gameState.addCombatEntityResult(CombatEntityResult { EntityInstanceID(2), CombatResultSourceType::Melee, -1 });
	gameState.queueEntityInstantiate(EntityInitInfo());
	ASSERT_TRUE(gameState.hasPendingSceneChange());
	ASSERT_TRUE(std::isfinite(gameState.getGuardSpawnState().remainingSeconds));

	this->open();
	this->click("PauseMenuNewButton");
	EXPECT_EQ(game.getNextContextName(), "MainMenu");
	EXPECT_EQ(gameState.getProvinceIndex(), -1);
	EXPECT_EQ(gameState.getLocationIndex(), -1);
	EXPECT_EQ(gameState.getActiveMapDef().getMapType(), MapType::None);
	EXPECT_EQ(gameState.getActiveLevelIndex(), -1);
	EXPECT_FALSE(gameState.hasPendingSceneChange());
	EXPECT_FALSE(gameState.getLevelTransitionCalculation().has_value());
	EXPECT_FALSE(gameState.getTravelData().has_value());
	EXPECT_FALSE(gameState.isResting());
	EXPECT_FALSE(gameState.getIsRestingUntilHealed());
	EXPECT_EQ(gameState.getRestHours(), 0);
	EXPECT_EQ(gameState.getRestHoursDone(), 0);
	EXPECT_EQ(gameState.getRestTickSeconds(), 0.0);
	EXPECT_EQ(gameState.getTavernRoomType(), -1);
	EXPECT_EQ(gameState.getTavernRoomSecondsLeft(), 0.0);
	EXPECT_EQ(gameState.getChasmAnimSeconds(), 0.0);
	EXPECT_FALSE(std::isfinite(gameState.getGuardSpawnState().remainingSeconds));
	EXPECT_TRUE(gameState.getAutomapDirectionsEntries().empty());
	EXPECT_TRUE(gameState.getVoxelHits().empty());
	EXPECT_TRUE(gameState.getCombatEntityResults().empty());
	EXPECT_TRUE(gameState.getEntityInitInfoQueue().empty());
	EXPECT_EQ(gameState.getWeatherDefinition().type, WeatherType::Clear);

	// The scene-change music went with the queue: a new queue is taken.
	const std::string log = captureStderr([&gameState]()
	                                      { gameState.queueMusicOnSceneChange([](Game &) { return nullptr; }, nullptr); });
	EXPECT_TRUE(log.empty()) << log;
}
