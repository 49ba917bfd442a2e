#include <string>

#include "gtest/gtest.h"

#include "Interface/CharacterEquipmentUiState.h"
#include "Interface/CharacterUiState.h"
#include "Stats/CharacterClassLibrary.h"
#include "Stats/CharacterRaceLibrary.h"

#include "CharacterSheetTestUtils.h"
#include "kit/GameRig.h"

namespace
{
	class CharacterUiTest : public CharacterSheetFixture
	{
	protected:
		bool isMapActive(const char *name)
		{
			for (const InputActionMap &map : this->game().inputManager.getInputActionMaps())
			{
				if (map.name == name)
				{
					return map.active;
				}
			}

			return false;
		}

		std::string getOpenScreen() { return this->ui().getContext(this->ui().getTopMostActiveContext()).name; }

		// A key pressed and released through the input manager, as one frame's events; its log.
		std::string press(SDL_Keycode key)
		{
			TestKit::pushKeyPress(key);
			return TestKit::captureStderr(
			    [this]()
			    {
				    Game &game = this->game();
				    game.inputManager.update(game, 1.0 / 60.0, game.uiManager, [&game]() { game.handleContextChanges(); });
			    });
		}
	};
} // namespace

// Every box of the sheet from the player as it is when the sheet opens; the maximum weight has no sign, the
// other derived values always one, statuses are rounded.
TEST_F(CharacterUiTest, TheSheetShowsThePlayersValues)
{
	Player &player = this->player();
	player.displayName = "Aldra Venn";
	player.experience = 1234;
	player.level = 3;
	player.gold = 77;
	player.currentHealth = 12.5;
	player.maxHealth = 40.0;
	player.currentStamina = 10.49;
	player.maxStamina = 33.0;
	player.currentSpellPoints = 0.0;
	player.maxSpellPoints = 0.0;
	player.attributes.get(PrimaryAttributes::STRENGTH).maxValue = 50;
	player.attributes.get(PrimaryAttributes::AGILITY).maxValue = 10;
	player.attributes.get(PrimaryAttributes::ENDURANCE).maxValue = 50;

	const std::string log = this->open(CharacterUI::ContextName);
	ASSERT_EQ(this->getOpenScreen(), "Character") << log;
	EXPECT_EQ(this->text("CharacterNameTextBox"), "Aldra Venn");
	EXPECT_EQ(this->text("CharacterRaceTextBox"), CharacterRaceLibrary::getInstance().getDefinition(player.raceID).singularName);
	EXPECT_EQ(this->text("CharacterClassTextBox"), CharacterClassLibrary::getInstance().getDefinition(player.classID).name);
	EXPECT_EQ(this->text("CharacterExperienceTextBox"), "1234");
	EXPECT_EQ(this->text("CharacterLevelTextBox"), "3");
	EXPECT_EQ(this->text("CharacterGoldTextBox"), "77");
	EXPECT_EQ(this->text("CharacterStrengthTextBox"), "50");
	EXPECT_EQ(this->text("CharacterEnduranceTextBox"), "50");
	for (int i = 0; i < PrimaryAttributes::COUNT; i++)
	{
		const PrimaryAttribute &attribute = player.attributes.get(i);
		EXPECT_EQ(this->text(std::string("Character") + attribute.name + "TextBox"), std::to_string(attribute.maxValue)) << attribute.name;
	}

	EXPECT_EQ(this->text("CharacterBonusDamageTextBox"), "+0");
	EXPECT_EQ(this->text("CharacterMaxWeightTextBox"), "100");
	EXPECT_EQ(this->text("CharacterBonusToHitTextBox"), "-1");
	EXPECT_EQ(this->text("CharacterBonusToHealthTextBox"), "+0");
	EXPECT_EQ(this->text("CharacterHealModTextBox"), "+0");
	EXPECT_EQ(this->text("CharacterHealthTextBox"), "13/40");
	EXPECT_EQ(this->text("CharacterStaminaTextBox"), "10/33");
	EXPECT_EQ(this->text("CharacterSpellPointsTextBox"), "0/0");
	EXPECT_GE(this->element("CharacterBodyImage"), 0);
	EXPECT_GE(this->element("CharacterHeadImage"), 0);
	EXPECT_TRUE(this->isMapActive("CharacterSheet"));
}

// The health bonus and the heal modifier of endurances worked by hand: round(((E x 256 / 100 - 116) / 25) x 100 / 256).
TEST_F(CharacterUiTest, EnduranceGivesTheHealthBonusAndHealModifier)
{
	struct Case
	{
		int endurance;
		const char *bonus;
	};

	// 0: (0 - 116) / 25 = -4, -400 / 256 = -1.56; 75: (192 - 116) / 25 = 3, 300 / 256 = 1.17; 100: (256 - 116) / 25 = 5,
	// 500 / 256 = 1.95.
	for (const Case &c : { Case { 0, "-2" }, Case { 75, "+1" }, Case { 100, "+2" } })
	{
		SCOPED_TRACE(c.endurance);
		this->player().attributes.get(PrimaryAttributes::ENDURANCE).maxValue = c.endurance;
		this->open(CharacterUI::ContextName);
		EXPECT_EQ(this->text("CharacterBonusToHealthTextBox"), c.bonus);
		EXPECT_EQ(this->text("CharacterHealModTextBox"), c.bonus);
		this->open(CharacterEquipmentUI::ContextName);
	}
}

// Back only when performed and Done go to the game world; the next page opens the equipment, whose Exit and
// Back return to a sheet rebuilt from the player's values of that moment. Each page's map is on only while it
// shows.
TEST_F(CharacterUiTest, TheButtonsMoveBetweenTheSheetsPagesAndTheGameWorld)
{
	this->open(CharacterUI::ContextName);
	CharacterUI::onBackInputAction(InputActionCallbackValues(&this->game(), false, false, true));
	EXPECT_EQ(this->game().getNextContextName(), "");
	CharacterUI::onBackInputAction(InputActionCallbackValues(&this->game(), true, false, false));
	EXPECT_EQ(this->game().getNextContextName(), "GameWorld");
	this->game().setNextContext("Character");
	CharacterUI::onDoneButtonSelected(MouseButtonType::Right);
	EXPECT_EQ(this->game().getNextContextName(), "GameWorld");

	CharacterUI::onNextPageButtonSelected(MouseButtonType::Left);
	this->game().handleContextChanges();
	EXPECT_EQ(this->getOpenScreen(), "CharacterEquipment");
	EXPECT_FALSE(this->isMapActive("CharacterSheet"));
	EXPECT_TRUE(this->isMapActive("CharacterEquipment"));
	EXPECT_LT(this->element("CharacterNameTextBox"), 0);

	this->player().gold = 4321;
	CharacterEquipmentUI::onBackInputAction(InputActionCallbackValues(&this->game(), true, false, false));
	this->game().handleContextChanges();
	EXPECT_EQ(this->getOpenScreen(), "Character");
	EXPECT_EQ(this->text("CharacterGoldTextBox"), "4321");
	EXPECT_TRUE(this->isMapActive("CharacterSheet"));
	EXPECT_FALSE(this->isMapActive("CharacterEquipment"));

	CharacterUI::onNextPageButtonSelected(MouseButtonType::Left);
	this->game().handleContextChanges();
	CharacterEquipmentUI::onExitButtonSelected(MouseButtonType::Left);
	this->game().handleContextChanges();
	EXPECT_EQ(this->getOpenScreen(), "Character");
}

// Tab, the key that opens the sheet from the game world, closes it again; the game world's Tab opens it anew.
TEST_F(CharacterUiTest, TabClosesTheSheet)
{
	this->open(CharacterUI::ContextName);
	ASSERT_EQ(this->getOpenScreen(), "Character");
	std::string log = this->press(SDLK_TAB);
	EXPECT_NE(this->getOpenScreen(), "Character") << log;
	EXPECT_FALSE(this->isMapActive("CharacterSheet"));
	EXPECT_TRUE(this->isMapActive("GameWorld"));

	log = this->press(SDLK_TAB);
	EXPECT_EQ(this->getOpenScreen(), "Character") << log;
	EXPECT_TRUE(this->isMapActive("CharacterSheet"));
}
