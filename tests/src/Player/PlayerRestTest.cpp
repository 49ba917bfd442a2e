#include "gtest/gtest.h"

#include "Assets/ExeData.h"
#include "Player/Player.h"
#include "Stats/CharacterClassLibrary.h"
#include "kit/PlayerLibraries.h"

namespace
{
	// Kit classes by position (= classID): 4 heals 20 more and regains spell points, 3 casts without regaining
	// them, 6 casts nothing.
	constexpr int REST_HEALING_CLASS = 4;
	constexpr int NO_REGAIN_MAGE_CLASS = 3;
	constexpr int WARRIOR_CLASS = 6;

	class PlayerRestTest : public testing::Test
	{
	protected:
		Player player;
		ExeData exeData;

		void SetUp() override
		{
			TestKit::fillPlayerLibraries();
			const CharacterClassLibrary &library = CharacterClassLibrary::getInstance();
			ASSERT_EQ(library.getDefinition(REST_HEALING_CLASS).restHealingBonus, 20);
			ASSERT_TRUE(library.getDefinition(REST_HEALING_CLASS).regainsSpellPointsOnRest);
			ASSERT_TRUE(library.getDefinition(NO_REGAIN_MAGE_CLASS).castsMagic);
			ASSERT_FALSE(library.getDefinition(NO_REGAIN_MAGE_CLASS).regainsSpellPointsOnRest);
			ASSERT_EQ(library.getDefinition(WARRIOR_CLASS).restHealingBonus, 0);

			this->exeData.services.tavernRoomHealModifiers = { -5, 0, 3, 0, 0, 0, 0 };
			this->makePlayer(WARRIOR_CLASS, 50, 50);
		}

		void makePlayer(int classID, int strength, int endurance)
		{
			this->player.classID = classID;
			for (int i = 0; i < PrimaryAttributes::COUNT; i++)
			{
				this->player.attributes.get(i).maxValue = 50;
			}

			this->player.attributes.get(PrimaryAttributes::STRENGTH).maxValue = strength;
			this->player.attributes.get(PrimaryAttributes::ENDURANCE).maxValue = endurance;
			this->player.maxHealth = 200.0;
			this->player.currentHealth = 10.0;
			this->player.maxStamina = 100.0;
			this->player.currentStamina = 10.0;
			this->player.maxSpellPoints = 80.0;
			this->player.currentSpellPoints = 5.0;
		}
	};
} // namespace

TEST_F(PlayerRestTest, AStepHealsByHealModClassAndRoom)
{
	// Endurance 100: HealMod 2. Health (10 + 0 + 60) x 200 / 1000 + 3 = 17; stamina from Strength and
	// Endurance 100: ((200 x 256 / 100) x 64 / 1000 = 32) x 80 >> 6 = 40, x 100 / 256 = 15.6 rounds to 16.
	this->makePlayer(WARRIOR_CLASS, 100, 100);
	this->player.drunkenness = 0.5;
	this->player.applyRestHealing(2, this->exeData);
	EXPECT_EQ(this->player.currentHealth, 27.0);
	EXPECT_EQ(this->player.currentStamina, 26.0);
	EXPECT_EQ(this->player.currentSpellPoints, 5.0);
	EXPECT_DOUBLE_EQ(this->player.drunkenness, 0.45);

	// The healing class adds 20 to the factor and regains an eighth of its spell points.
	this->makePlayer(REST_HEALING_CLASS, 100, 100);
	this->player.applyRestHealing(1, this->exeData);
	EXPECT_EQ(this->player.currentHealth, 10.0 + 18.0);
	EXPECT_EQ(this->player.currentSpellPoints, 15.0);
}

TEST_F(PlayerRestTest, AStepHealsAtLeastOneAndNothingPassesTheMaximum)
{
	// Endurance 0: HealMod -2; (-10 + 60) x 30 / 1000 - 5 = -4, so 1.
	this->makePlayer(WARRIOR_CLASS, 0, 0);
	this->player.maxHealth = 30.0;
	this->player.drunkenness = 0.01;
	this->player.applyRestHealing(0, this->exeData);
	EXPECT_EQ(this->player.currentHealth, 11.0);
	EXPECT_EQ(this->player.currentStamina, 10.0);
	EXPECT_EQ(this->player.drunkenness, 0.0);

	this->makePlayer(REST_HEALING_CLASS, 100, 100);
	this->player.currentHealth = 199.5;
	this->player.currentStamina = 99.0;
	this->player.currentSpellPoints = 79.0;
	this->player.applyRestHealing(2, this->exeData);
	EXPECT_EQ(this->player.currentHealth, 200.0);
	EXPECT_EQ(this->player.currentStamina, 100.0);
	EXPECT_EQ(this->player.currentSpellPoints, 80.0);
}

TEST_F(PlayerRestTest, RestingUntilHealedNeedsHealthStaminaOrRegainableSpellPoints)
{
	struct Case
	{
		int classID;
		double health, stamina, spellPoints;
		bool expected;
	};

	const Case cases[] = {
		{ WARRIOR_CLASS, 200.0, 100.0, 80.0, false },        { WARRIOR_CLASS, 199.0, 100.0, 80.0, true },
		{ WARRIOR_CLASS, 200.0, 99.0, 80.0, false }, // The last point of stamina doesn't count.
		{ WARRIOR_CLASS, 200.0, 98.5, 80.0, true },          { WARRIOR_CLASS, 200.0, 100.0, 10.0, false },
		{ NO_REGAIN_MAGE_CLASS, 200.0, 100.0, 10.0, false }, { REST_HEALING_CLASS, 200.0, 100.0, 10.0, true },
	};

	for (const Case &c : cases)
	{
		this->makePlayer(c.classID, 50, 50);
		this->player.currentHealth = c.health;
		this->player.currentStamina = c.stamina;
		this->player.currentSpellPoints = c.spellPoints;
		EXPECT_EQ(this->player.canRestUntilHealed(), c.expected)
		    << c.classID << " " << c.health << " " << c.stamina << " " << c.spellPoints;
	}
}

TEST_F(PlayerRestTest, ARoomKindOutsideTheTableIsFatal)
{
	EXPECT_DEATH(this->player.applyRestHealing(7, this->exeData), "Index '7' out of bounds.");
}
