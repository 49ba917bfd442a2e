#include <cstring>
#include <functional>
#include <string>

#include "gtest/gtest.h"

#include "CharacterCreationScreenTest.h"

#include "Assets/BinaryAssetLibrary.h"
#include "Audio/MusicLibrary.h"

namespace
{
	using CharacterCreationTestUtils::CharacterCreationScreenTest;
	using TestKit::captureStderr;

	class CharacterCreationFlowTest : public CharacterCreationScreenTest
	{
	};
} // namespace

// Every step and every Back of the chain up to the race, with the record fields each one writes and the ones it
// leaves; the map stays on throughout and the music doesn't change until the chain is left.
TEST_F(CharacterCreationFlowTest, EveryStepAndEveryBackWritesOnlyItsOwnField)
{
	Game &game = this->game();
	const int firstClass = getNamedClass(0);
	const int secondClass = getNamedClass(1);
	ASSERT_GE(secondClass, 0);
	const std::string startLog = this->startCreation();
	ASSERT_EQ(this->getTopMostContextName(), "ChooseClassCreation");
	EXPECT_TRUE(this->isMapActive("CharacterCreation"));
	EXPECT_NE(startLog.find("music CHARCRT.MID."), std::string::npos) << startLog;

	const ExeDataCharacterCreation &texts = BinaryAssetLibrary::getInstance().getExeData().characterCreation;
	EXPECT_EQ(this->getText("ChooseClassCreationTitleTextBox"), "How will you choose\nyour class?        ");
	EXPECT_EQ(this->getText("ChooseClassCreationGenerateTextBox"), texts.chooseClassCreationGenerate);
	EXPECT_EQ(this->getText("ChooseClassCreationSelectTextBox"), texts.chooseClassCreationSelect);

	struct Step
	{
		const char *what;
		std::function<void()> action;
		const char *nextContext;
		std::function<void(const CharacterCreationState &record)> check;
	};

	auto backOf = [this](void (*onBack)(const InputActionCallbackValues &)) { return [this, onBack]() { onBack(this->performed()); }; };
	auto pickClass = [this](int classDefID)
	{ return [this, classDefID]() { ChooseClassUI::onClassSelected(this->getItemIndexOfClass(classDefID)); }; };
	auto typeAndAccept = [this](const char *name)
	{
		return [this, name]()
		{
			ChooseNameUI::onTextInput(name);
			ChooseNameUI::onAcceptInputAction(this->performed());
		};
	};

	auto expectRecord = [](int classDefID, const char *name, bool male, int raceID)
	{
		return [=](const CharacterCreationState &record)
		{
			EXPECT_EQ(record.classDefID, classDefID);
			EXPECT_STREQ(record.name, name);
			EXPECT_EQ(record.male, male);
			EXPECT_EQ(record.raceID, raceID);
			EXPECT_EQ(record.portraitID, -1);
		};
	};

	const Step steps[] = {
		{ "Generate", []() { ChooseClassCreationUI::onGenerateButtonSelected(MouseButtonType::Left); }, nullptr,
		  expectRecord(-1, "", false, -1) },
		{ "Select", []() { ChooseClassCreationUI::onSelectButtonSelected(MouseButtonType::Right); }, "ChooseClass",
		  expectRecord(-1, "", false, -1) },
		{ "class Back", backOf(ChooseClassUI::onBackInputAction), "ChooseClassCreation", expectRecord(-1, "", false, -1) },
		{ "Select again", []() { ChooseClassCreationUI::onSelectButtonSelected(MouseButtonType::Left); }, "ChooseClass",
		  expectRecord(-1, "", false, -1) },
		{ "a class", pickClass(firstClass), "ChooseName", expectRecord(firstClass, "", false, -1) },
		{ "a name", typeAndAccept("Hero"), "ChooseGender", expectRecord(firstClass, "Hero", false, -1) },
		{ "gender Back", backOf(ChooseGenderUI::onBackInputAction), "ChooseName", expectRecord(firstClass, "Hero", false, -1) },
		{ "name Back", backOf(ChooseNameUI::onBackInputAction), "ChooseClass", expectRecord(firstClass, "", false, -1) },
		{ "another class", pickClass(secondClass), "ChooseName", expectRecord(secondClass, "", false, -1) },
		{ "another name", typeAndAccept("Ann"), "ChooseGender", expectRecord(secondClass, "Ann", false, -1) },
		{ "Male", []() { ChooseGenderUI::onMaleButtonSelected(MouseButtonType::Left); }, "ChooseRace",
		  expectRecord(secondClass, "Ann", true, -1) },
		{ "race Back",
		  []()
		  {
		      ChooseRaceUI::onInitialPopUpBackButtonSelected(MouseButtonType::Left);
		      ChooseRaceUI::onBackInputAction(InputActionCallbackValues(ChooseRaceUI::state.game, true, false, false));
		  },
		  "ChooseGender", expectRecord(secondClass, "Ann", true, -1) },
		{ "Female", []() { ChooseGenderUI::onFemaleButtonSelected(MouseButtonType::Left); }, "ChooseRace",
		  expectRecord(secondClass, "Ann", false, -1) },
		{ "race Back",
		  []()
		  {
		      ChooseRaceUI::onInitialPopUpBackInputAction(InputActionCallbackValues(ChooseRaceUI::state.game, true, false, false));
		      ChooseRaceUI::onBackInputAction(InputActionCallbackValues(ChooseRaceUI::state.game, true, false, false));
		  },
		  "ChooseGender", expectRecord(secondClass, "Ann", false, -1) },
		{ "gender Back", backOf(ChooseGenderUI::onBackInputAction), "ChooseName", expectRecord(secondClass, "Ann", false, -1) },
		{ "name Back", backOf(ChooseNameUI::onBackInputAction), "ChooseClass", expectRecord(secondClass, "", false, -1) },
		{ "class Back", backOf(ChooseClassUI::onBackInputAction), "ChooseClassCreation", expectRecord(secondClass, "", false, -1) },
	};

	for (const Step &step : steps)
	{
		SCOPED_TRACE(step.what);
		const std::string stepLog = captureStderr(step.action);
		EXPECT_EQ(game.getNextContextName(), (step.nextContext != nullptr) ? step.nextContext : "");
		this->applySwitch();
		const std::string screen = (step.nextContext != nullptr) ? step.nextContext : "ChooseClassCreation";
		EXPECT_EQ(this->getTopMostContextName(), (screen == "ChooseRace") ? "ChooseRaceInitialPopUp" : screen);
		step.check(this->record());
		EXPECT_TRUE(this->isMapActive("CharacterCreation"));
		EXPECT_EQ(stepLog.find("music"), std::string::npos) << stepLog;
		EXPECT_EQ(stepLog.find("Error"), std::string::npos) << stepLog;
	}

	// Held and released reports of Back do nothing.
	ChooseClassCreationUI::onBackInputAction(InputActionCallbackValues(&game, false, true, false));
	ChooseClassCreationUI::onBackInputAction(InputActionCallbackValues(&game, false, false, true));
	EXPECT_TRUE(game.getNextContextName().empty());
	EXPECT_TRUE(game.characterCreationIsActive());

	// The way out: the record goes, the menu music plays and the map goes off.
	const std::string backLog = captureStderr([this]() { ChooseClassCreationUI::onBackInputAction(this->performed()); });
	EXPECT_FALSE(game.characterCreationIsActive());
	EXPECT_EQ(game.getNextContextName(), "MainMenu");
	EXPECT_NE(backLog.find("music MENU.MID."), std::string::npos) << backLog;
	EXPECT_FALSE(this->isMapActive("CharacterCreation"));
	this->applySwitch();
	EXPECT_EQ(this->getTopMostContextName(), "MainMenu");
	EXPECT_EQ(ChooseClassCreationUI::state.contextInstID, -1);

	// New Game starts from defaults again.
	this->startCreation();
	EXPECT_EQ(this->record().classDefID, -1);
	EXPECT_EQ(this->record().raceID, -1);
	EXPECT_STREQ(this->record().name, "");
	EXPECT_TRUE(this->isMapActive("CharacterCreation"));
}

TEST_F(CharacterCreationFlowTest, LeavingWithoutMainMenuMusicWarnsAndStopsTheMusic)
{
	this->startCreation();
	// Every start-up reads the definitions again.
	captureStderr([]() { MusicLibrary::getInstance().initFromText("[CharacterCreation]\nCreate=CHARCRT.MID\n", "MusicDefinitions.txt"); });
	const std::string log = captureStderr([this]() { ChooseClassCreationUI::onBackInputAction(this->performed()); });
	EXPECT_NE(log.find("Warning: Missing main menu music."), std::string::npos) << log;
	EXPECT_EQ(log.find("music MENU.MID."), std::string::npos) << log;
	EXPECT_FALSE(this->game().characterCreationIsActive());
}

// A screen of the chain that needs the record while none is held ends the program.
TEST_F(CharacterCreationFlowTest, WithoutARecordTheScreensThatNeedOneAreFatal)
{
	this->walkToChooseName(getNamedClass(0));
	this->game().setCharacterCreationState(nullptr);
	EXPECT_EXIT(ChooseNameUI::onBackInputAction(this->performed()), testing::ExitedWithCode(1),
	            TestKit::escapeRegex("Assertion failed: this->characterCreationIsActive()"));
	Game &game = this->game();
	game.setNextContext(ChooseRaceUI::ContextName);
	EXPECT_EXIT(game.handleContextChanges(), testing::ExitedWithCode(1),
	            TestKit::escapeRegex("Assertion failed: this->characterCreationIsActive()"));
}
