#include <array>
#include <map>
#include <string>
#include <utility>

#include "gtest/gtest.h"

#include "ChooseAttributesTestFixture.h"

#include "Collision/PhysicsLayers.h"
#include "Interface/ChooseAttributesUiMVC.h"
#include "Interface/TextCinematicUiState.h"
#include "World/MapDefinition.h"
#include "WorldMap/LocationDefinition.h"
#include "WorldMap/ProvinceDefinition.h"
#include "WorldMap/ProvinceLibrary.h"
#include "kit/CharacterSheetKit.h"
#include "kit/QuickStartPlaces.h"
#include "kit/TestPatterns.h"

namespace
{
	constexpr int START_PROVINCE_ID = 8;

	class ChooseAttributesNewGameTest : public ChooseAttributesTestUtils::ChooseAttributesTest
	{
	protected:
		// A saved character of the race with head 1; the record as it stands then.
		CharacterCreationState saveCharacter()
		{
			this->walkToChooseAttributes(getNamedClass(1), false, 2);
			this->press(SDLK_ESCAPE);
			this->spendAndSave();
			ChooseAttributesUI::onPortraitButtonSelected(MouseButtonType::Left);
			return this->record();
		}

		std::string pressDone()
		{
			return TestKit::captureStderr([]() { ChooseAttributesUI::onDoneButtonSelected(MouseButtonType::Left); });
		}
	};

	// Each file whose absence stops the start, and the line that says so.
	class ChooseAttributesNewGameFailureTest : public ChooseAttributesNewGameTest,
	                                           public testing::WithParamInterface<std::pair<const char *, const char *>>
	{
	protected:
		void beforeBoot() override
		{
			ChooseAttributesNewGameTest::beforeBoot();
			this->booted.folders.installation.files.erase(GetParam().first);
		}
	};
} // namespace

// Done after the save starts the game: a fresh state with the start dungeon queued, the player made from the record and
// looking straight ahead, the record let go, and the vision with its music; the vision's end opens the game world to
// dungeon music.
TEST_F(ChooseAttributesNewGameTest, DoneAfterTheSaveStartsTheGameWithTheVision)
{
	this->game().options.setMisc_GhostMode(true);
	const CharacterCreationState record = this->saveCharacter();
	ASSERT_EQ(record.portraitID, 1);
	this->game().player.yaw = 123.0;
	this->game().player.pitch = -20.0;
	const std::string log = this->pressDone();

	Game &game = this->game();
	EXPECT_FALSE(game.characterCreationIsActive()) << log;
	EXPECT_EQ(game.getNextContextName(), "TextCinematic");
	EXPECT_EQ(TextCinematicUI::state.initInfo.textCinematicDefinitionIndex, 0);
	EXPECT_GT(TextCinematicUI::state.initInfo.secondsPerImage, 0.0);
	EXPECT_NE(log.find("music DREAMGD.MID."), std::string::npos) << log; // The installation has no music files.

	const GameState &gameState = game.gameState;
	ASSERT_TRUE(gameState.hasPendingMapDefChange());
	const GameState::WorldMapLocationIDs ids = gameState.getNextMapDefLocationIDs().value();
	EXPECT_EQ(ids.provinceID, START_PROVINCE_ID);
	const ProvinceDefinition &province = ProvinceLibrary::getInstance().getDefinition(START_PROVINCE_ID);
	for (int i = 0; i <= ids.locationID; i++)
	{
		const LocationDefinition &location = province.getLocationDef(i);
		const bool isStart = (location.getType() == LocationDefinitionType::MainQuestDungeon) &&
		                     (location.getMainQuestDungeonDef().type == LocationMainQuestDungeonDefinitionType::Start);
		EXPECT_EQ(isStart, i == ids.locationID) << i; // The first start dungeon of the province.
	}

	EXPECT_EQ(gameState.getNextMapPlayerStartOffset(), Int2::Zero);
	EXPECT_FALSE(gameState.getNextMapDefWeatherDef().has_value());
	EXPECT_FALSE(gameState.getNextMapStartCoord().has_value());
	EXPECT_TRUE(gameState.getNextMapDiscardsActive());
	EXPECT_EQ(gameState.getNextMapDef().getSubDefinition().interior.interiorType, DovraInteriorType::Dungeon);

	const Player &player = game.player;
	EXPECT_EQ(player.displayName, "Ayla");
	EXPECT_FALSE(player.male);
	EXPECT_EQ(player.raceID, 2);
	EXPECT_EQ(player.classID, record.classDefID);
	EXPECT_EQ(player.portraitID, 1);
	for (int i = 0; i < PrimaryAttributes::COUNT; i++)
	{
		EXPECT_EQ(player.attributes.get(i).maxValue, record.attributes.get(i).maxValue) << i;
	}

	EXPECT_EQ(player.maxHealth, record.maxHealth);
	EXPECT_EQ(player.maxStamina, record.maxStamina);
	EXPECT_EQ(player.maxSpellPoints, record.maxSpellPoints);
	EXPECT_EQ(player.gold, record.gold);
	EXPECT_EQ(player.yaw, 0.0);
	EXPECT_EQ(player.pitch, 0.0);
	ASSERT_TRUE(player.isPhysicsInited());
	EXPECT_EQ(game.physicsSystem.GetBodyInterface().GetObjectLayer(player.physicsCharacter->GetBodyID()), PhysicsLayers::GHOST);

	this->applySwitch();
	EXPECT_EQ(this->getTopMostContextName(), "TextCinematic");
	EXPECT_EQ(ChooseAttributesUI::state.contextInstID, -1);

	const std::string endLog = TestKit::captureStderr([]() { TextCinematicUI::state.initInfo.callback(); });
	EXPECT_EQ(game.getNextContextName(), "GameWorld");
	EXPECT_NE(endLog.find("music DUNGEON"), std::string::npos) << endLog;
	TestKit::captureStderr([]() { TextCinematicUI::destroy(); });
}

// Without the start dungeon's level or the vision's animation the start says why and changes nothing: the screen
// stays with the record, nothing is queued and the player isn't made.
TEST_P(ChooseAttributesNewGameFailureTest, AFailedStartKeepsTheScreenAndTheRecord)
{
	const CharacterCreationState record = this->saveCharacter();
	const std::string log = this->pressDone();
	EXPECT_NE(log.find(GetParam().second), std::string::npos) << log;

	Game &game = this->game();
	ASSERT_TRUE(game.characterCreationIsActive());
	EXPECT_EQ(game.getCharacterCreationState().gold, record.gold);
	EXPECT_EQ(game.getCharacterCreationState().portraitID, record.portraitID);
	EXPECT_EQ(game.getNextContextName(), "");
	EXPECT_FALSE(game.gameState.hasPendingMapDefChange());
	EXPECT_FALSE(game.player.isPhysicsInited());
	EXPECT_EQ(this->getTopMostContextName(), "ChooseAttributes");

	// The screen still works.
	ChooseAttributesUI::onPortraitButtonSelected(MouseButtonType::Left);
	EXPECT_EQ(game.getCharacterCreationState().portraitID, record.portraitID + 1);
}

INSTANTIATE_TEST_SUITE_P(
    MissingFiles, ChooseAttributesNewGameFailureTest,
    testing::Values(
        std::make_pair(TestKit::QuickStartPlaces::START_DUNGEON_MIF, "Error: Couldn't init MapDefinition for start dungeon \"START.MIF\"."),
        std::make_pair("VISION.FLC", "Error: Couldn't get texture file metadata for main quest start cinematic \"VISION.FLC\".")));
