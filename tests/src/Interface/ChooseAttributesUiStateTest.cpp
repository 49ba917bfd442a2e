#include <array>
#include <optional>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "ChooseAttributesTestFixture.h"

#include "Assets/BinaryAssetLibrary.h"
#include "Assets/DovraPortraitUtils.h"
#include "Interface/CharacterSheetUiMVC.h"
#include "Interface/ChooseAttributesUiMVC.h"
#include "Interface/PrimaryAttributePointsUi.h"
#include "Math/DovraRandom.h"
#include "Math/Random.h"
#include "Player/DovraPlayerUtils.h"
#include "Stats/CharacterClassLibrary.h"
#include "Stats/CharacterRaceLibrary.h"
#include "kit/ByteFile.h"
#include "kit/CharacterSheetKit.h"
#include "kit/CifWriter.h"
#include "kit/TestPatterns.h"

namespace
{
	namespace CharacterSheetKit = TestKit::CharacterSheetKit;

	constexpr int EMPTY_HEADS_RACE = 6; // Its female head set has no image in the headless test.

	class ChooseAttributesUiStateTest : public ChooseAttributesTestUtils::ChooseAttributesTest
	{
	protected:
		UiManager &ui() { return this->game().uiManager; }

		Int2 getPosition(const char *elementName)
		{
			return this->ui().getElementTransform(this->ui().getElementByName(elementName)).position;
		}

		bool isActive(const std::string &elementName)
		{
			return this->ui().getElement(this->ui().getElementByName(elementName.c_str())).active;
		}

		// The attributes whose Up and Down buttons are live.
		std::vector<int> getLiveRows()
		{
			std::vector<int> rows;
			for (int i = 0; i < PrimaryAttributes::COUNT; i++)
			{
				const char *name = this->record().attributes.get(i).name;
				const bool up = this->isActive(PrimaryAttributePointsUi::getUpDownButtonElementName("ChooseAttributes", name, true));
				const bool down = this->isActive(PrimaryAttributePointsUi::getUpDownButtonElementName("ChooseAttributes", name, false));
				EXPECT_EQ(up, down) << i;
				if (up)
				{
					rows.push_back(i);
				}
			}

			return rows;
		}

		std::string getAttributeText(int index)
		{
			return this->getText(
			    PrimaryAttributePointsUi::getTextBoxElementName("ChooseAttributes", this->record().attributes.get(index).name).c_str());
		}

		// The class of the library whose spell-point multiplier is the value.
		static int findClassWithMultiplier(double multiplier)
		{
			const CharacterClassLibrary &library = CharacterClassLibrary::getInstance();
			for (int i = 0; i < library.getDefinitionCount(); i++)
			{
				if (library.getDefinition(i).spellPointsMultiplier == multiplier)
				{
					return i;
				}
			}

			ADD_FAILURE() << "No class with multiplier " << multiplier;
			return 0;
		}
	};

	class ChooseAttributesHeadlessTest : public ChooseAttributesUiStateTest
	{
	protected:
		void beforeBoot() override
		{
			ChooseAttributesUiStateTest::beforeBoot();
			this->booted.folders.installation.files[DovraPortraitUtils::getHeads(false, EMPTY_HEADS_RACE, false)] =
			    TestKit::asString(TestKit::CifWriter::write({}, 0));
		}
	};
} // namespace

// The dice of the original rules: from state 1 the first steps give 109, 9810, 6816 and 15746, so 5, 1, 2 and 2; a
// roll throws 32 attribute dice and 5 bonus-point dice and draws health and gold from the general generator, and a
// second roll runs on from where the first stopped.
TEST_F(ChooseAttributesUiStateTest, RollsFollowTheOriginalDiceAndContinueBothGenerators)
{
	DovraRandom dice(1);
	std::vector<int> steps, faces;
	for (int i = 0; i < 4; i++)
	{
		DovraRandom peek(dice.getState());
		steps.push_back(peek.next());
		faces.push_back(ChooseAttributesUiModel::rollDie(dice));
	}

	EXPECT_EQ(steps, (std::vector<int> { 109, 9810, 6816, 15746 }));
	EXPECT_EQ(faces, (std::vector<int> { 5, 1, 2, 2 }));
	EXPECT_EQ(dice.getState(), 1031967249u);

	EXPECT_EQ(ChooseAttributesUiModel::getStartingGold(149), 199);
	EXPECT_EQ(ChooseAttributesUiModel::getStartingGold(150), 50);

	this->walkToChooseRace(getNamedClass(0), "Ayla", true);
	CharacterCreationState &record = this->record();
	record.raceID = 3;
	record.portraitID = 4;
	std::snprintf(record.name, sizeof(record.name), "%s", "Kept");
	const ExeData &exeData = BinaryAssetLibrary::getInstance().getExeData();
	const CharacterClassDefinition &classDef = CharacterClassLibrary::getInstance().getDefinition(record.classDefID);
	PrimaryAttributes base;
	base.init(record.raceID, record.male, exeData);

	DovraRandom dovraRandom(1);
	Random random(7);
	DovraRandom expectedDice(1);
	Random expectedRandom(7);
	for (int roll = 0; roll < 2; roll++)
	{
		SCOPED_TRACE(roll);
		record.changedPoints.fill(3);
		ChooseAttributesUI::randomizeStats(record, random, dovraRandom);
		for (int i = 0; i < PrimaryAttributes::COUNT; i++)
		{
			int sum = 0;
			for (int die = 0; die < 4; die++)
			{
				sum += (expectedDice.next() % 5) + 1;
			}

			EXPECT_EQ(record.attributes.get(i).maxValue, base.get(i).maxValue + sum) << i;
			EXPECT_STREQ(record.attributes.get(i).name, base.get(i).name);
		}

		EXPECT_EQ(record.maxHealth, 26 + (expectedRandom.next() % classDef.healthDie));
		EXPECT_EQ(record.gold, (expectedRandom.next() % 150) + 50);
		int bonus = 0;
		for (int die = 0; die < 5; die++)
		{
			bonus += (expectedDice.next() % 5) + 1;
		}

		EXPECT_EQ(record.bonusPoints, bonus);
		EXPECT_EQ(dovraRandom.getState(), expectedDice.getState()); // 37 steps per roll.
		EXPECT_EQ(random.next(), expectedRandom.next());
		EXPECT_EQ(record.changedPoints, (std::array<int32_t, PrimaryAttributes::COUNT> {}));
		const PrimaryAttributes &a = record.attributes;
		EXPECT_EQ(record.maxStamina, a.get(PrimaryAttributes::STRENGTH).maxValue + a.get(PrimaryAttributes::ENDURANCE).maxValue);
		const DovraPlayerUtils::DerivedBonuses bonuses = DovraPlayerUtils::calculateTotalDerivedBonuses(a);
		EXPECT_EQ(record.derivedAttributes[0], bonuses.bonusDamage);
		EXPECT_EQ(record.derivedAttributes[1], bonuses.maxWeight);
		EXPECT_EQ(record.derivedAttributes[7], bonuses.bonusToCharisma);
	}

	// Neither the name nor the portrait belongs to the roll.
	EXPECT_STREQ(record.name, "Kept");
	EXPECT_EQ(record.portraitID, 4);

	// Spell points: the class's multiplier times intelligence, truncated.
	record.attributes.get(PrimaryAttributes::INTELLIGENCE).maxValue = 45;
	const CharacterClassLibrary &library = CharacterClassLibrary::getInstance();
	for (const auto &[multiplier, expected] : { std::make_pair(1.5, 67), std::make_pair(0.0, 0) })
	{
		PrimaryAttributePointsUi::updateDerivedValues(PrimaryAttributePointsRecord(record),
		                                              library.getDefinition(findClassWithMultiplier(multiplier)));
		EXPECT_EQ(record.maxSpellPoints, expected) << multiplier;
	}
}

// The screen opens under the first prompt with strength selected; selection moves the arrows and leaves only its row's
// buttons live; Up spends a point and Down takes back only points given here, refreshing the boxes; stamina and
// spell points follow.
TEST_F(ChooseAttributesUiStateTest, SelectionAndPointsMoveOnlyTheSelectedRow)
{
	const int classDefID = findClassWithMultiplier(1.5);
	this->walkToChooseAttributes(classDefID, true, 2);
	CharacterCreationState &record = this->record();
	EXPECT_EQ(this->getActiveContexts(), (std::vector<std::string> { "ChooseAttributes", "ChooseAttributesInitialPopUp" }));
	EXPECT_EQ(this->getTopMostContextName(), "ChooseAttributesInitialPopUp");
	EXPECT_EQ(record.portraitID, 0);
	EXPECT_EQ(this->getPosition("ChooseAttributesUpDownImage"), Int2(38, 48));
	EXPECT_EQ(this->getLiveRows(), (std::vector<int> { 0 }));
	EXPECT_EQ(this->getText("ChooseAttributesExperienceTextBox"), "0");
	EXPECT_EQ(this->getText("ChooseAttributesLevelTextBox"), "1");
	EXPECT_EQ(this->getText("ChooseAttributesPlayerNameTextBox"), "Ayla");
	EXPECT_EQ(this->getText("ChooseAttributesPlayerRaceTextBox"), CharacterRaceLibrary::getInstance().getDefinition(2).singularName);
	EXPECT_EQ(this->getText("ChooseAttributesPlayerClassTextBox"), CharacterClassLibrary::getInstance().getDefinition(classDefID).name);
	EXPECT_EQ(this->getText("ChooseAttributesGoldTextBox"), std::to_string(record.gold));
	EXPECT_EQ(this->getText("ChooseAttributesHealthTextBox"), std::to_string(record.maxHealth) + "/" + std::to_string(record.maxHealth));
	EXPECT_EQ(this->getText("ChooseAttributesMaxWeightTextBox"), std::to_string(record.derivedAttributes[1]));
	EXPECT_EQ(this->getText("ChooseAttributesBonusDamageTextBox"),
	          CharacterSheetUiModel::getDerivedAttributeDisplayString(record.derivedAttributes[0]));
	EXPECT_TRUE(this->isMapActive("CharacterCreation")); // As the earlier screens left it.

	// Any click closes the prompt.
	this->clickAt(Int2(300, 190), SDL_BUTTON_RIGHT);
	EXPECT_EQ(this->getActiveContexts(), (std::vector<std::string> { "ChooseAttributes" }));

	ChooseAttributesUI::onPrimaryAttributeButtonSelected(PrimaryAttributes::LUCK);
	EXPECT_EQ(this->getPosition("ChooseAttributesUpDownImage"), Int2(38, 104));
	EXPECT_EQ(this->getLiveRows(), (std::vector<int> { PrimaryAttributes::LUCK }));

	// Up on another row, and Down on the untouched row, change nothing.
	const CharacterCreationState before = record;
	this->ui().setTextBoxText(this->ui().getElementByName("ChooseAttributesBonusPointsTextBox"), "stale");
	ChooseAttributesUI::onPrimaryAttributeButtonUpDownSelected(PrimaryAttributes::STRENGTH, true);
	ChooseAttributesUI::onPrimaryAttributeButtonUpDownSelected(PrimaryAttributes::LUCK, false);
	EXPECT_EQ(record.bonusPoints, before.bonusPoints);
	EXPECT_EQ(record.attributes.get(PrimaryAttributes::STRENGTH).maxValue, before.attributes.get(PrimaryAttributes::STRENGTH).maxValue);
	EXPECT_EQ(record.attributes.get(PrimaryAttributes::LUCK).maxValue, before.attributes.get(PrimaryAttributes::LUCK).maxValue);
	EXPECT_EQ(this->getText("ChooseAttributesBonusPointsTextBox"), "stale");

	ChooseAttributesUI::onPrimaryAttributeButtonUpDownSelected(PrimaryAttributes::LUCK, true);
	const int luck = before.attributes.get(PrimaryAttributes::LUCK).maxValue + 1;
	EXPECT_EQ(record.attributes.get(PrimaryAttributes::LUCK).maxValue, luck);
	EXPECT_EQ(record.changedPoints[PrimaryAttributes::LUCK], 1);
	EXPECT_EQ(this->getAttributeText(PrimaryAttributes::LUCK), std::to_string(luck));
	EXPECT_EQ(this->getText("ChooseAttributesBonusPointsTextBox"), std::to_string(before.bonusPoints - 1));
	ChooseAttributesUI::onPrimaryAttributeButtonUpDownSelected(PrimaryAttributes::LUCK, false);
	EXPECT_EQ(record.attributes.get(PrimaryAttributes::LUCK).maxValue, luck - 1);
	ChooseAttributesUI::onPrimaryAttributeButtonUpDownSelected(PrimaryAttributes::LUCK, false); // Not below the roll.
	EXPECT_EQ(record.attributes.get(PrimaryAttributes::LUCK).maxValue, luck - 1);
	EXPECT_EQ(record.bonusPoints, before.bonusPoints);

	// Endurance raises stamina; intelligence the spell points by the class's multiplier; health stays.
	ChooseAttributesUI::onPrimaryAttributeButtonSelected(PrimaryAttributes::ENDURANCE);
	ChooseAttributesUI::onPrimaryAttributeButtonUpDownSelected(PrimaryAttributes::ENDURANCE, true);
	EXPECT_EQ(record.maxStamina, before.maxStamina + 1);
	EXPECT_EQ(this->getText("ChooseAttributesStaminaTextBox"), std::to_string(record.maxStamina) + "/" + std::to_string(record.maxStamina));
	ChooseAttributesUI::onPrimaryAttributeButtonSelected(PrimaryAttributes::INTELLIGENCE);
	ChooseAttributesUI::onPrimaryAttributeButtonUpDownSelected(PrimaryAttributes::INTELLIGENCE, true);
	ChooseAttributesUI::onPrimaryAttributeButtonUpDownSelected(PrimaryAttributes::INTELLIGENCE, true);
	EXPECT_EQ(record.maxSpellPoints, static_cast<int>(1.5 * record.attributes.get(PrimaryAttributes::INTELLIGENCE).maxValue));
	EXPECT_EQ(record.maxHealth, before.maxHealth);

	// Up with no point left changes nothing.
	while (record.bonusPoints > 0)
	{
		ChooseAttributesUI::onPrimaryAttributeButtonUpDownSelected(PrimaryAttributes::INTELLIGENCE, true);
	}

	const int intelligence = record.attributes.get(PrimaryAttributes::INTELLIGENCE).maxValue;
	ChooseAttributesUI::onPrimaryAttributeButtonUpDownSelected(PrimaryAttributes::INTELLIGENCE, true);
	EXPECT_EQ(record.attributes.get(PrimaryAttributes::INTELLIGENCE).maxValue, intelligence);
	EXPECT_EQ(record.bonusPoints, 0);
}

// The screen's states: Done asks to save or reroll with the creation keys on; Save with points left only tells so;
// Reroll, its key and Back roll anew under the first prompt; a Save with every point given locks the attributes and
// asks for a head, which the portrait button then cycles both ways at each head's own offset.
TEST_F(ChooseAttributesUiStateTest, SaveRerollAndPortraitsFollowTheStateTable)
{
	this->walkToChooseAttributes(getNamedClass(0), true, 0);
	CharacterCreationState &record = this->record();
	ChooseAttributesUI::onInitialPopUpBackInputAction(this->performed());

	// The portrait button does nothing before the save.
	ChooseAttributesUI::onPortraitButtonSelected(MouseButtonType::Left);
	EXPECT_EQ(record.portraitID, 0);

	ChooseAttributesUI::onDoneButtonSelected(MouseButtonType::Left);
	EXPECT_EQ(this->getTopMostContextName(), "ChooseAttributesSaveReroll");
	EXPECT_TRUE(this->isMapActive("CharacterCreation"));
	EXPECT_EQ(this->getText("ChooseAttributesSaveRerollSaveTextBox"),
	          BinaryAssetLibrary::getInstance().getExeData().characterCreation.chooseAttributesSave);

	// Save with points left.
	ASSERT_GT(record.bonusPoints, 0);
	this->press(SDLK_s);
	EXPECT_EQ(this->getActiveContexts(), (std::vector<std::string> { "ChooseAttributes", "ChooseAttributesRemainingPointsPopUp" }));
	EXPECT_FALSE(ChooseAttributesUI::state.attributesAreSaved);
	EXPECT_FALSE(this->isMapActive("CharacterCreation"));
	this->press(SDLK_ESCAPE);
	EXPECT_EQ(this->getActiveContexts(), (std::vector<std::string> { "ChooseAttributes" }));

	// Reroll by its key and by Back: new dice, no point given, the prompt again.
	for (const SDL_Keycode key : { SDLK_r, SDLK_ESCAPE })
	{
		SCOPED_TRACE(key);
		ChooseAttributesUI::onPrimaryAttributeButtonUpDownSelected(0, true);
		const uint32_t stateBefore = this->game().dovraRandom.getState();
		ChooseAttributesUI::onDoneButtonSelected(MouseButtonType::Left);
		this->press(key);
		EXPECT_NE(this->game().dovraRandom.getState(), stateBefore);
		EXPECT_EQ(record.changedPoints, (std::array<int32_t, PrimaryAttributes::COUNT> {}));
		EXPECT_EQ(this->getActiveContexts(), (std::vector<std::string> { "ChooseAttributes", "ChooseAttributesInitialPopUp" }));
		EXPECT_EQ(this->getText("ChooseAttributesGoldTextBox"), std::to_string(record.gold));
		EXPECT_FALSE(this->isMapActive("CharacterCreation"));
		this->press(SDLK_ESCAPE);
	}

	this->spendAndSave(true);
	EXPECT_TRUE(ChooseAttributesUI::state.attributesAreSaved);
	EXPECT_EQ(this->getActiveContexts(), (std::vector<std::string> { "ChooseAttributes", "ChooseAttributesPortraitPopUp" }));
	ChooseAttributesUI::onPortraitPopUpBackButtonSelected(MouseButtonType::Left);
	EXPECT_EQ(this->getActiveContexts(), (std::vector<std::string> { "ChooseAttributes" }));

	// Locked: selection and points do nothing.
	const int strength = record.attributes.get(0).maxValue;
	ChooseAttributesUI::onPrimaryAttributeButtonSelected(PrimaryAttributes::LUCK);
	ChooseAttributesUI::onPrimaryAttributeButtonUpDownSelected(ChooseAttributesUI::state.selectedAttributeIndex, false);
	EXPECT_EQ(this->getPosition("ChooseAttributesUpDownImage"), Int2(38, 48));
	EXPECT_EQ(record.attributes.get(0).maxValue, strength);

	// Left forward, right backward, wrapping both ways; each head at its own offset.
	const std::vector<std::pair<MouseButtonType, int>> clicks = { { MouseButtonType::Right, CharacterSheetKit::HEAD_COUNT - 1 },
		                                                          { MouseButtonType::Left, 0 },
		                                                          { MouseButtonType::Left, 1 },
		                                                          { MouseButtonType::Right, 0 } };
	for (const auto &[button, portraitID] : clicks)
	{
		ChooseAttributesUI::onPortraitButtonSelected(button);
		EXPECT_EQ(record.portraitID, portraitID);
		EXPECT_EQ(this->getPosition(ChooseAttributesUI::PlayerHeadElementName), CharacterSheetKit::getHeadOffset(portraitID));
		EXPECT_EQ(this->getImageTexture(ChooseAttributesUI::PlayerHeadElementName), ChooseAttributesUI::state.headTextureIDs[portraitID]);
	}

	// A right click over the doll reaches the portrait button.
	this->clickAt(Int2(250, 150), SDL_BUTTON_RIGHT);
	EXPECT_EQ(record.portraitID, CharacterSheetKit::HEAD_COUNT - 1);
}

// A switch while the save prompt is open ends the screen beneath it with all its pop-ups, and the prompt's keys with it.
TEST_F(ChooseAttributesUiStateTest, ASwitchUnderTheSavePromptEndsTheScreenAndItsKeys)
{
	this->walkToChooseAttributes(getNamedClass(0), true, 0);
	ChooseAttributesUI::onInitialPopUpBackInputAction(this->performed());
	ChooseAttributesUI::onDoneButtonSelected(MouseButtonType::Left);
	ASSERT_EQ(this->getTopMostContextName(), "ChooseAttributesSaveReroll");
	ASSERT_TRUE(this->isMapActive("CharacterCreation"));

	this->game().setNextContext(ChooseRaceUI::ContextName);
	const std::string log = this->applySwitch();
	EXPECT_EQ(ChooseAttributesUI::state.contextInstID, -1);
	EXPECT_TRUE(this->getActiveContexts().empty());
	EXPECT_FALSE(this->isMapActive("CharacterCreation"));
	EXPECT_EQ(this->getTopMostContextName(), "ChooseRaceInitialPopUp");
	EXPECT_EQ(log.find("Error: "), std::string::npos) << log;
}

// Back leads to the race; coming back rolls anew and shows portrait 0. The heads are the screen's own textures, freed
// when it closes.
TEST_F(ChooseAttributesUiStateTest, BackLeadsToTheRaceAndReturningRollsAnew)
{
	this->walkToChooseAttributes(getNamedClass(0), false, 1);
	this->press(SDLK_ESCAPE);
	this->spendAndSave();
	ChooseAttributesUI::onPortraitButtonSelected(MouseButtonType::Left);
	EXPECT_EQ(this->record().portraitID, 1);

	ChooseAttributesUI::onBackInputAction(this->performed());
	EXPECT_EQ(this->game().getNextContextName(), "ChooseRace");
	this->applySwitch();
	EXPECT_EQ(this->getTopMostContextName(), "ChooseRaceInitialPopUp");
	EXPECT_EQ(ChooseAttributesUI::state.headTextureIDs.getCount(), 0);

	DovraRandom expectedDice(this->game().dovraRandom.getState());
	for (int step = 0; step < 37; step++)
	{
		expectedDice.next();
	}

	this->openContext(ChooseAttributesUI::ContextName);
	const CharacterCreationState &second = this->record();
	EXPECT_EQ(this->game().dovraRandom.getState(), expectedDice.getState());
	EXPECT_EQ(second.portraitID, 0);
	EXPECT_EQ(second.changedPoints, (std::array<int32_t, PrimaryAttributes::COUNT> {}));
	EXPECT_FALSE(ChooseAttributesUI::state.attributesAreSaved);
	EXPECT_EQ(this->getImageTexture(ChooseAttributesUI::PlayerHeadElementName), ChooseAttributesUI::state.headTextureIDs[0]);

	const std::vector<int> heads(ChooseAttributesUI::state.headTextureIDs.begin(), ChooseAttributesUI::state.headTextureIDs.end());
	ASSERT_EQ(heads.size(), static_cast<size_t>(CharacterSheetKit::HEAD_COUNT));
	TestKit::captureStderr([]() { ChooseAttributesUI::destroy(); });
	for (const int textureID : heads)
	{
		EXPECT_EQ(this->booted.backend->tryGetUiTexture(textureID), nullptr) << textureID;
	}
}

// A head set without images shows no head, and the portrait button does nothing.
TEST_F(ChooseAttributesHeadlessTest, AHeadSetWithoutImagesShowsNoHead)
{
	const std::string log = this->walkToChooseAttributes(getNamedClass(0), false, EMPTY_HEADS_RACE);
	EXPECT_NE(log.find("no head is shown"), std::string::npos) << log;
	EXPECT_EQ(this->ui().getElementByName(ChooseAttributesUI::PlayerHeadElementName), -1);
	this->press(SDLK_ESCAPE);
	this->spendAndSave();
	ChooseAttributesUI::onPortraitButtonSelected(MouseButtonType::Left);
	ChooseAttributesUI::onPortraitButtonSelected(MouseButtonType::Right);
	EXPECT_EQ(this->record().portraitID, 0);
}

// The layout binds the buttons by name: each attribute's own, Up and Down callbacks reach that attribute.
TEST_F(ChooseAttributesUiStateTest, EachRowsCallbacksReachItsAttribute)
{
	this->walkToChooseAttributes(getNamedClass(0), true, 0);
	CharacterCreationState &record = this->record();
	auto find = [](const std::string &name)
	{
		for (const UiButtonCallbackEntry &entry : ChooseAttributesUI::ButtonCallbacks)
		{
			if (name == entry.name)
			{
				return entry.callback;
			}
		}

		ADD_FAILURE() << name;
		return static_cast<UiButtonCallback>(nullptr);
	};

	ASSERT_EQ(ChooseAttributesUI::ButtonCallbacks.size(), 26u);
	const char *names[] = { "Strength", "Intelligence", "Willpower", "Agility", "Speed", "Endurance", "Personality", "Luck" };
	for (int i = 0; i < PrimaryAttributes::COUNT; i++)
	{
		SCOPED_TRACE(names[i]);
		const std::string prefix = std::string("on") + names[i];
		find(prefix + "ButtonSelected")(MouseButtonType::Left);
		EXPECT_EQ(ChooseAttributesUI::state.selectedAttributeIndex, i);
		find(prefix + "UpButtonSelected")(MouseButtonType::Left);
		EXPECT_EQ(record.changedPoints[i], 1);
		find(prefix + "DownButtonSelected")(MouseButtonType::Left);
		EXPECT_EQ(record.changedPoints[i], 0);
	}
}
