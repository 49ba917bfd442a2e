#include <array>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "CharacterSheetTestUtils.h"

#include "Game/GameState.h"
#include "Interface/LevelUpUiState.h"
#include "Interface/PrimaryAttributePointsUi.h"
#include "Stats/CharacterClassLibrary.h"
#include "kit/FakeInputState.h"
#include "kit/GameRig.h"
#include "kit/TestPatterns.h"

namespace
{
	constexpr int LEVEL_POINTS = 3;
	constexpr int HEALTH_GAIN = 5;

	// A started game whose player just gained a level: the level-up pop-up closed, the screen opened by the switch.
	class LevelUpUiTest : public CharacterSheetFixture
	{
	protected:
		TestKit::FakeInputState input;
		PrimaryAttributes startAttributes;

		void SetUp() override
		{
			CharacterSheetFixture::SetUp();
			if (this->HasFatalFailure())
			{
				return;
			}

			this->game().inputManager.setStateSource(this->input.makeSource());
			Player &player = this->player();
			player.level = 4;
			player.currentHealth = 20.0;
			player.currentStamina = 30.0;
			player.currentSpellPoints = 7.0;
			player.attributes.get(PrimaryAttributes::INTELLIGENCE).maxValue = 44;
			this->startAttributes = player.attributes;
			Game &game = this->game();
			TestKit::captureStderr([&game]() { GameState::onLevelUpPopUpClosed(game, LEVEL_POINTS, HEALTH_GAIN); });
			this->applySwitch();
		}

		void TearDown() override
		{
			TestKit::captureStderr(
			    []()
			    {
				    if (LevelUpUI::state.contextInstID >= 0)
				    {
					    LevelUpUI::destroy();
				    }
			    });

			CharacterSheetFixture::TearDown();
		}

		std::string applySwitch()
		{
			return TestKit::captureStderr([this]() { this->game().handleContextChanges(); });
		}

		CharacterLevelUpState &record() { return *this->game().charLevelUpState; }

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

		std::string topMost() { return this->ui().getContext(this->ui().getTopMostActiveContext()).name; }

		bool isCharacterSheetMapActive()
		{
			for (const InputActionMap &map : this->game().inputManager.getInputActionMaps())
			{
				if (map.name == "CharacterSheet")
				{
					return map.active;
				}
			}

			return false;
		}

		std::vector<int> getLiveRows()
		{
			std::vector<int> rows;
			for (int i = 0; i < PrimaryAttributes::COUNT; i++)
			{
				const std::string up =
				    PrimaryAttributePointsUi::getUpDownButtonElementName("LevelUp", this->startAttributes.get(i).name, true);
				if (this->ui().getElement(this->element(up)).active)
				{
					rows.push_back(i);
				}
			}

			return rows;
		}

		std::string status(double current, int maximum)
		{
			return CharacterSheetUiModel::getStatusValueCurrentAndMaxString(current, maximum);
		}
	};
} // namespace

// The sheet of the gained level with strength selected; with points left Done, Back and Tab only show the pop-up and
// change nothing; the points go one at a time into the selected row, never below the level's start.
TEST_F(LevelUpUiTest, PointsLeftKeepTheScreenAndPointsMoveOnlyOnTheSelectedRow)
{
	Player &player = this->player();
	ASSERT_EQ(this->topMost(), "LevelUp");
	EXPECT_EQ(this->text("LevelUpLevelTextBox"), "4");
	EXPECT_EQ(this->text("LevelUpBonusPointsTextBox"), std::to_string(LEVEL_POINTS));
	EXPECT_EQ(this->text("LevelUpHealthTextBox"), this->status(player.currentHealth, this->record().maxHealth));
	EXPECT_EQ(this->record().maxHealth, static_cast<int32_t>(player.maxHealth));
	EXPECT_EQ(this->text("LevelUpIntelligenceTextBox"), "44");
	EXPECT_EQ(this->ui().getElementTransform(this->element("LevelUpUpDownImage")).position, Int2(38, 48));
	EXPECT_EQ(this->getLiveRows(), (std::vector<int> { 0 }));
	EXPECT_TRUE(this->isCharacterSheetMapActive());
	EXPECT_GE(this->element("LevelUpBodyImage"), 0); // The paper doll.

	for (const SDL_Keycode key : { SDLK_UNKNOWN, SDLK_ESCAPE, SDLK_TAB })
	{
		SCOPED_TRACE(key);
		if (key == SDLK_UNKNOWN)
		{
			LevelUpUI::onDoneButtonSelected(MouseButtonType::Left);
		}
		else
		{
			this->press(key);
		}

		EXPECT_EQ(this->topMost(), "LevelUpRemainingPointsPopUp");
		EXPECT_EQ(this->record().bonusPoints, LEVEL_POINTS);
		EXPECT_EQ(this->game().getNextContextName(), "");
		this->press(SDLK_ESCAPE);
		EXPECT_EQ(this->topMost(), "LevelUp");
	}

	EXPECT_EQ(player.attributes.get(0).maxValue, this->startAttributes.get(0).maxValue);

	// Down on the untouched row; Up on a row not selected.
	LevelUpUI::onPrimaryAttributeButtonUpDownSelected(0, false);
	LevelUpUI::onPrimaryAttributeButtonUpDownSelected(PrimaryAttributes::ENDURANCE, true);
	EXPECT_EQ(this->record().bonusPoints, LEVEL_POINTS);
	EXPECT_EQ(this->record().attributes.get(0).maxValue, this->startAttributes.get(0).maxValue);

	LevelUpUI::onPrimaryAttributeButtonSelected(PrimaryAttributes::LUCK);
	EXPECT_EQ(this->ui().getElementTransform(this->element("LevelUpUpDownImage")).position, Int2(38, 104));
	EXPECT_EQ(this->getLiveRows(), (std::vector<int> { PrimaryAttributes::LUCK }));
	LevelUpUI::onPrimaryAttributeButtonUpDownSelected(PrimaryAttributes::LUCK, true);
	EXPECT_EQ(this->text("LevelUpLuckTextBox"), std::to_string(this->startAttributes.get(PrimaryAttributes::LUCK).maxValue + 1));
	EXPECT_EQ(this->text("LevelUpBonusPointsTextBox"), std::to_string(LEVEL_POINTS - 1));
	LevelUpUI::onPrimaryAttributeButtonUpDownSelected(PrimaryAttributes::LUCK, false);
	LevelUpUI::onPrimaryAttributeButtonUpDownSelected(PrimaryAttributes::LUCK, false);
	EXPECT_EQ(this->record().attributes.get(PrimaryAttributes::LUCK).maxValue, this->startAttributes.get(PrimaryAttributes::LUCK).maxValue);
	EXPECT_EQ(this->record().bonusPoints, LEVEL_POINTS);
}

// With every point given Done writes the eight values and the two maxima that follow from them, leaves health as the
// level set it, lets the record go and returns to the game world; the sheet's key map is off afterwards.
TEST_F(LevelUpUiTest, DoneWithoutPointsWritesTheAttributesAndReturnsToTheGameWorld)
{
	Player &player = this->player();
	const double maxHealth = player.maxHealth;
	const double currentHealth = player.currentHealth;
	LevelUpUI::onPrimaryAttributeButtonSelected(PrimaryAttributes::ENDURANCE);
	LevelUpUI::onPrimaryAttributeButtonUpDownSelected(PrimaryAttributes::ENDURANCE, true);
	LevelUpUI::onPrimaryAttributeButtonUpDownSelected(PrimaryAttributes::ENDURANCE, true);
	const int stamina = this->startAttributes.get(PrimaryAttributes::STRENGTH).maxValue +
	                    this->startAttributes.get(PrimaryAttributes::ENDURANCE).maxValue + 2;
	EXPECT_EQ(this->record().maxStamina, stamina);
	EXPECT_EQ(this->text("LevelUpStaminaTextBox"), this->status(player.currentStamina, stamina));
	LevelUpUI::onPrimaryAttributeButtonSelected(PrimaryAttributes::INTELLIGENCE);
	LevelUpUI::onPrimaryAttributeButtonUpDownSelected(PrimaryAttributes::INTELLIGENCE, true);
	EXPECT_EQ(this->record().bonusPoints, 0);
	LevelUpUI::onPrimaryAttributeButtonUpDownSelected(PrimaryAttributes::INTELLIGENCE, true); // No point left.

	const double multiplier = CharacterClassLibrary::getInstance().getDefinition(player.classID).spellPointsMultiplier;
	LevelUpUI::onDoneButtonSelected(MouseButtonType::Left);
	for (int i = 0; i < PrimaryAttributes::COUNT; i++)
	{
		const int raised = (i == PrimaryAttributes::ENDURANCE) ? 2 : ((i == PrimaryAttributes::INTELLIGENCE) ? 1 : 0);
		EXPECT_EQ(player.attributes.get(i).maxValue, this->startAttributes.get(i).maxValue + raised) << i;
		EXPECT_STREQ(player.attributes.get(i).name, this->startAttributes.get(i).name);
	}

	EXPECT_EQ(player.maxStamina, stamina);
	EXPECT_EQ(player.maxSpellPoints, static_cast<int>(multiplier * 45.0));
	EXPECT_EQ(player.maxHealth, maxHealth);
	EXPECT_EQ(player.currentHealth, currentHealth);
	EXPECT_EQ(this->game().charLevelUpState, nullptr);
	EXPECT_EQ(this->game().getNextContextName(), "GameWorld");

	this->applySwitch();
	EXPECT_EQ(LevelUpUI::state.contextInstID, -1);
	EXPECT_EQ(LevelUpUI::state.remainingPointsPopUpContextInstID, -1);
	EXPECT_FALSE(this->isCharacterSheetMapActive());
}
