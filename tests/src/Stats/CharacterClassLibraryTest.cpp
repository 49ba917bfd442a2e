#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "Assets/ExeData.h"
#include "Stats/CharacterClassLibrary.h"
#include "debug/Debug.h"
#include "kit/GameTables.h"
#include "kit/TestPatterns.h"

namespace
{
	template <typename T> std::vector<int> toInts(const std::vector<T> &values)
	{
		return std::vector<int>(values.begin(), values.end());
	}

	class CharacterClassLibraryTest : public testing::Test
	{
	protected:
		ExeData exeData;
		CharacterClassLibrary library;

		void SetUp() override
		{
			Debug::setMessageBoxEnabled(false);
			TestKit::readImageExeData(this->exeData);
		}

		// Fills the library; returns what it logged.
		std::string init()
		{
			return TestKit::captureStderr([this]() { this->library.init(this->exeData); });
		}
	};
} // namespace

TEST_F(CharacterClassLibraryTest, ClassesFollowTheTablesInPositionOrder)
{
	ExeDataCharacterClasses &classes = this->exeData.characterClasses;
	for (int p = 0; p < CharacterClassLibrary::CLASS_COUNT; p++)
	{
		classes.allowedArmors[p] = static_cast<uint8_t>(p % 4);
	}

	this->init(); // The image's magic classes mostly have class numbers past the multipliers.
	ASSERT_EQ(this->library.getDefinitionCount(), 18);

	const std::vector<int> armorsByCode[] = { { 2, 1, 0 }, { 2, 1 }, { 2 }, {} };
	const std::vector<int> allShields = { 7, 8, 9, 10 };
	std::vector<int> allWeapons;
	for (int w = 0; w < 18; w++)
	{
		allWeapons.push_back(w);
	}

	for (int p = 0; p < 18; p++)
	{
		SCOPED_TRACE(p);
		const CharacterClassDefinition &def = this->library.getDefinition(p);
		EXPECT_EQ(std::string(def.name), classes.classNames[p]);
		EXPECT_EQ(def.categoryID, p / 6);
		EXPECT_STREQ(def.categoryName, (p < 6) ? "Mage" : ((p < 12) ? "Thief" : "Warrior"));
		EXPECT_EQ(std::string(def.preferredAttributes), classes.preferredAttributes[p]);
		EXPECT_EQ(def.allowedArmors, armorsByCode[p % 4]);

		// The image refers class p to shield list 4 - (p % 5) and weapon list 6 - (p % 7), and to none when that
		// remainder is 0.
		const int shieldRemainder = p % 5;
		const int weaponRemainder = p % 7;
		EXPECT_EQ(toInts(def.allowedShields),
		          (shieldRemainder == 0) ? allShields : toInts(classes.allowedShieldsLists[4 - shieldRemainder]));
		EXPECT_EQ(toInts(def.allowedWeapons),
		          (weaponRemainder == 0) ? allWeapons : toInts(classes.allowedWeaponsLists[6 - weaponRemainder]));
		EXPECT_EQ(def.healthDie, classes.healthDice[p]);
		EXPECT_EQ(def.initialExperienceCap, classes.initialExperienceCaps[p]);
		EXPECT_EQ(def.thievingDivisor, classes.thievingDivisors[p]);
		EXPECT_EQ(def.classID, classes.classNumbersToIDs[p] & 0x1F);
		EXPECT_EQ(def.castsMagic, (classes.classNumbersToIDs[p] & 0x20) != 0);
		EXPECT_EQ(def.idByteBit6, (classes.classNumbersToIDs[p] & 0x40) != 0);
	}

	// The list accessors check their index.
	const CharacterClassDefinition &def = this->library.getDefinition(1);
	ASSERT_EQ(def.getAllowedArmorCount(), 2);
	EXPECT_EQ(def.getAllowedArmor(1), 1);
	EXPECT_EQ(def.getAllowedShieldCount(), static_cast<int>(classes.allowedShieldsLists[3].size()));
	EXPECT_EXIT(def.getAllowedArmor(2), testing::ExitedWithCode(1), TestKit::escapeRegex("Index '2' out of bounds."));
	EXPECT_EXIT(def.getAllowedWeapon(-1), testing::ExitedWithCode(1), TestKit::escapeRegex("Index '-1' out of bounds."));
	EXPECT_EXIT(this->library.getDefinition(18), testing::ExitedWithCode(1), TestKit::escapeRegex("Index '18' out of bounds."));
}

TEST_F(CharacterClassLibraryTest, IdBytesGiveSpellPointsAndClassRules)
{
	struct Case
	{
		uint8_t idByte;
		double spellPointsMultiplier;
		bool regainsSpellPointsOnRest;
		int restHealingBonus;
		double jumpMultiplier;
	};

	// The intelligence multipliers by class number: 0 gives 1.5, 2 gives 2.0, anything else 1.75.
	this->exeData.characterClasses.magicClassIntelligenceMultipliers = { 2, 0, 2, 7, 1, 0, 2 };
	const Case cases[] = {
		{ 0x05, 0.0, false, 0, 1.0 },                                // No magic.
		{ 0xE6, 1.0, true, 0, 1.0 },                                 // Its own multiplier, whatever the table says of class 6.
		{ 0x23, 3.0, false, 0, 1.0 },                                // Class 3: three times, and no spell points back on rest.
		{ 0x21, 1.5, true, 0, 1.0 },                                 // Table value 0.
		{ 0x22, 2.0, true, 0, 1.0 },                                 // Table value 2.
		{ 0x24, 1.75, true, 20, 1.0 },                               // Table value 1; class 4 heals more on rest.
		{ 0x63, 1.75, false, 0, 1.0 },                               // Class 3 with bit 6: table value 7, and not the byte 0x23.
		{ 0x04, 0.0, false, 20, 1.0 }, { 0x09, 0.0, false, 0, 4.0 }, // Class 9 jumps high.
		{ 0x29, 1.75, true, 0, 4.0 },                                // A magic class past the table: one error line.
	};

	const int caseCount = static_cast<int>(std::size(cases));
	for (int p = 0; p < caseCount; p++)
	{
		this->exeData.characterClasses.classNumbersToIDs[p] = cases[p].idByte;
	}

	for (int p = caseCount; p < 18; p++)
	{
		this->exeData.characterClasses.classNumbersToIDs[p] = 0;
		this->exeData.characterClasses.allowedArmors[p] = 0;
	}

	for (int p = 0; p < caseCount; p++)
	{
		this->exeData.characterClasses.allowedArmors[p] = 0;
	}

	const std::string log = this->init();
	EXPECT_EQ(TestKit::countOccurrences(log, "Error: "), 1) << log;
	EXPECT_NE(log.find("Magic class 9 has class number 9"), std::string::npos) << log;
	for (int p = 0; p < caseCount; p++)
	{
		SCOPED_TRACE(p);
		const Case &expected = cases[p];
		const CharacterClassDefinition &def = this->library.getDefinition(p);
		EXPECT_EQ(def.spellPointsMultiplier, expected.spellPointsMultiplier);
		EXPECT_EQ(def.regainsSpellPointsOnRest, expected.regainsSpellPointsOnRest);
		EXPECT_EQ(def.restHealingBonus, expected.restHealingBonus);
		EXPECT_EQ(def.jumpMultiplier, expected.jumpMultiplier);
	}

	EXPECT_TRUE(this->library.getDefinition(6).idByteBit6);
	EXPECT_EQ(this->library.getDefinition(6).classID, 3);
}

TEST_F(CharacterClassLibraryTest, ArmourCodesPastThreeAllowNoArmourWithAnErrorLine)
{
	ExeDataCharacterClasses &classes = this->exeData.characterClasses;
	classes.classNumbersToIDs.fill(0);
	classes.allowedArmors.fill(1);
	classes.allowedArmors[4] = 4;
	classes.allowedArmors[11] = 255;

	const std::string log = this->init();
	EXPECT_EQ(TestKit::countOccurrences(log, "Error: "), 2) << log;
	EXPECT_NE(log.find("Class 4 has armour code 4"), std::string::npos) << log;
	EXPECT_TRUE(this->library.getDefinition(4).allowedArmors.empty());
	EXPECT_TRUE(this->library.getDefinition(11).allowedArmors.empty());
	EXPECT_EQ(this->library.getDefinition(5).allowedArmors, (std::vector<int> { 2, 1 }));

	// Filling again replaces the classes.
	this->init();
	EXPECT_EQ(this->library.getDefinitionCount(), 18);
}

TEST_F(CharacterClassLibraryTest, FindsTheFirstClassAPredicateAccepts)
{
	ExeDataCharacterClasses &classes = this->exeData.characterClasses;
	classes.allowedArmors.fill(0);
	for (int p = 0; p < 18; p++)
	{
		classes.classNumbersToIDs[p] = static_cast<uint8_t>(p % 9);
	}

	this->init();
	int index = -1;
	ASSERT_TRUE(this->library.tryGetDefinitionIndexIf([](const CharacterClassDefinition &def) { return def.classID == 7; }, &index));
	EXPECT_EQ(index, 7);
	ASSERT_TRUE(this->library.tryGetDefinitionIndexIf([](const CharacterClassDefinition &def) { return def.categoryID == 2; }, &index));
	EXPECT_EQ(index, 12);
	index = -1;
	EXPECT_FALSE(this->library.tryGetDefinitionIndexIf([](const CharacterClassDefinition &def) { return def.classID == 16; }, &index));
	EXPECT_EQ(index, -1);
}
