#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "Assets/ExeData.h"
#include "Items/ItemConditionLibrary.h"
#include "Items/ItemLibrary.h"
#include "Items/ItemMaterialLibrary.h"
#include "debug/Debug.h"
#include "kit/GameTables.h"
#include "kit/TestPatterns.h"

namespace
{
	class ItemLibraryTest : public testing::Test
	{
	protected:
		ExeData exeData;
		ItemLibrary library;
		std::string log;

		void SetUp() override
		{
			Debug::setMessageBoxEnabled(false);
			TestKit::readImageExeData(this->exeData);
			this->init();
		}

		void init()
		{
			this->log = TestKit::captureStderr([this]() { this->library.init(this->exeData); });
		}
	};
} // namespace

TEST_F(ItemLibraryTest, DefinitionsComeInTypeRunsEndingWithGold)
{
	struct Run
	{
		int firstID, count;
		ItemType type;
	};

	const Run runs[] = { { 0, 52, ItemType::Accessory },     { 52, 21, ItemType::Armor }, { 73, 15, ItemType::Consumable },
		                 { 88, 8, ItemType::MainQuestItem }, { 96, 4, ItemType::Shield }, { 100, 128, ItemType::Trinket },
		                 { 228, 18, ItemType::Weapon },      { 246, 1, ItemType::Gold } };

	ASSERT_EQ(this->library.getDefinitionCount(), 247);
	for (const Run &run : runs)
	{
		for (int id = run.firstID; id < (run.firstID + run.count); id++)
		{
			const ItemDefinition &def = this->library.getDefinition(id);
			EXPECT_EQ(def.type, run.type) << id;
			const bool stacks = (run.type == ItemType::Consumable) || (run.type == ItemType::Gold) || (run.type == ItemType::MainQuestItem);
			EXPECT_EQ(def.isStackable, stacks) << id;
			EXPECT_EQ(def.isEquippable, !stacks) << id;
		}
	}

	EXPECT_EQ(this->library.getGoldDefinitionID(), 246);
	EXPECT_EQ(this->library.getFirstDefinitionIndexIf([](const ItemDefinition &def)
	                                                  { return (def.type == ItemType::Weapon) && (def.weapon.index == 5); }),
	          233);
	EXPECT_EQ(this->library.getFirstDefinitionIndexIf([](const ItemDefinition &def) { return def.type == static_cast<ItemType>(256); }),
	          -1);

	const std::vector<int> equipment = this->library.getDefinitionIDsIf(
	    [](const ItemDefinition &def)
	    { return (def.type == ItemType::Armor) || (def.type == ItemType::Shield) || (def.type == ItemType::Weapon); });
	ASSERT_EQ(equipment.size(), 43u);
	EXPECT_EQ(equipment.front(), 52);
	EXPECT_EQ(equipment[20], 72);
	EXPECT_EQ(equipment[21], 96);
	EXPECT_EQ(equipment.back(), 245);

	EXPECT_EXIT(this->library.getDefinition(247), testing::ExitedWithCode(1), TestKit::escapeRegex("Index '247' out of bounds."));
	const ItemLibrary empty;
	EXPECT_EXIT(empty.getGoldDefinitionID(), testing::ExitedWithCode(1), TestKit::escapeRegex("Couldn't find gold item definition ID."));
}

TEST_F(ItemLibraryTest, RecordsTakeTheirTablesEntries)
{
	const ExeDataEquipment &equipment = this->exeData.equipment;

	// Armour-class accessory: kind 0, material 3.
	const ItemDefinition::Accessory &ring = this->library.getDefinition(0).accessory;
	EXPECT_STREQ(ring.name, "Equipment.MaterialNames[3] Equipment.EnhancementItemNames[0]");
	EXPECT_EQ(ring.kind, 0);
	EXPECT_STREQ(ring.kindName, "Equipment.EnhancementItemNames[0]");
	EXPECT_EQ(ring.material, 3);
	EXPECT_EQ(ring.attribute, -1);
	EXPECT_EQ(ring.price, 50 * equipment.armorClassItemMaterialPriceMultipliers[3]);

	// Attribute accessory: kind 3, attribute 7 (the last of kind 3's thirteen); 76 characters joined, cut to 63.
	const ItemDefinition::Accessory &amulet = this->library.getDefinition(51).accessory;
	EXPECT_STREQ(amulet.name, "Equipment.EnhancementItemNames[3] Equipment.EnhancementItemAttr");
	EXPECT_EQ(amulet.material, -1);
	EXPECT_EQ(amulet.attribute, 7);
	EXPECT_EQ(amulet.price, equipment.enhancementItemBasePrices[3] + equipment.enhancementItemAttributePrices[7]);

	const ItemDefinition::Armor &leather = this->library.getDefinition(52).armor;
	EXPECT_STREQ(leather.name, "Equipment.LeatherArmorNames[0]");
	EXPECT_EQ(leather.index, 0);
	EXPECT_EQ(leather.material, 2);
	EXPECT_EQ(leather.weight, equipment.leatherArmorWeights[0] / 256.0);
	EXPECT_EQ(leather.quality, equipment.leatherArmorQualities[0]);
	EXPECT_EQ(leather.price, equipment.leatherArmorBasePrices[0]);

	const ItemDefinition::Armor &plate = this->library.getDefinition(66).armor;
	EXPECT_STREQ(plate.name, "Equipment.PlateArmorNames[0]");
	EXPECT_EQ(plate.material, 0);
	EXPECT_EQ(plate.weight, equipment.plateArmorWeights[0] / 256.0);
	EXPECT_EQ(this->library.getDefinition(72).armor.index, 6);
	EXPECT_EQ(this->library.getDefinition(59).armor.material, 1);

	const ItemDefinition::Consumable &potion = this->library.getDefinition(73).consumable;
	EXPECT_STREQ(potion.name, "Equipment.PotionNames[0]");
	EXPECT_EQ(potion.index, 0);
	EXPECT_EQ(potion.price, equipment.potionGoldPrices[0]);
	EXPECT_STREQ(potion.unidentifiedName, "Equipment.UnidentifiedPotionName");

	const ItemDefinition::MainQuestItem &questItem = this->library.getDefinition(88).mainQuestItem;
	EXPECT_STREQ(questItem.name, "Quests.MainQuestItemNames[0]");
	EXPECT_EQ(questItem.index, 0);

	const ItemDefinition::Shield &shield = this->library.getDefinition(96).shield;
	EXPECT_STREQ(shield.name, "Equipment.ArmorNames[7]");
	EXPECT_EQ(shield.index, 7);
	EXPECT_EQ(shield.weight, equipment.plateArmorWeights[7] / 256.0);
	EXPECT_EQ(shield.quality, equipment.plateArmorQualities[7]);
	EXPECT_EQ(shield.price, equipment.plateArmorBasePrices[7]);

	// Kind 0's name is empty in the image: the joined name keeps its blank.
	const ItemDefinition::Trinket &trinket = this->library.getDefinition(100).trinket;
	EXPECT_STREQ(trinket.name, " Equipment.SpellcastingItemAttackSpellNames[0]");
	EXPECT_EQ(trinket.kind, 0);
	EXPECT_EQ(trinket.price, equipment.spellcastingItemBasePrices[0]);
	EXPECT_EQ(trinket.spell, equipment.spellcastingItemAttackSpellSpells[0]);

	// Kind 1's first trinket: 80 characters joined, cut to 63.
	EXPECT_STREQ(this->library.getDefinition(132).trinket.name, "Equipment.SpellcastingItemNames[1] Equipment.SpellcastingItemAt");
	EXPECT_EQ(this->library.getDefinition(132 + 15).trinket.spell, equipment.spellcastingItemDefensiveSpellSpells[0]);
	EXPECT_EQ(this->library.getDefinition(227).trinket.spell, equipment.spellcastingItemMiscSpellSpells[7]);

	const ItemDefinition::Weapon &melee = this->library.getDefinition(228).weapon;
	EXPECT_STREQ(melee.name, "Equipment.WeaponNames[0]");
	EXPECT_EQ(melee.index, 0);
	EXPECT_EQ(melee.weight, equipment.weaponWeights[0] / 256.0);
	EXPECT_EQ(melee.price, equipment.weaponBasePrices[0]);
	EXPECT_EQ(melee.damageMin, equipment.weaponDamages[0].first);
	EXPECT_EQ(melee.damageMax, equipment.weaponDamages[0].second);
	EXPECT_FALSE(melee.isRanged);
	EXPECT_EQ(melee.weaponAnimDefID, 0);

	const ItemDefinition::Weapon &bow = this->library.getDefinition(244).weapon;
	EXPECT_STREQ(bow.name, "Equipment.WeaponNames[16]");
	EXPECT_EQ(bow.index, 16);
	EXPECT_EQ(bow.handCount, 2);
	EXPECT_TRUE(bow.isRanged);
	EXPECT_EQ(bow.weaponAnimDefID, 16);
	EXPECT_EQ(this->library.getDefinition(245).weapon.index, 17);

	const ItemDefinition::Gold &gold = this->library.getDefinition(246).gold;
	EXPECT_STREQ(gold.name, "Items.GoldPiece");
	EXPECT_STREQ(gold.pluralName, "Items.BagOfGoldPieces");
}

TEST_F(ItemLibraryTest, MeleeHandednessOtherThanOneOrTwoIsOneHandedWithAnErrorLine)
{
	// No handedness byte is 1 or 2: one error line per melee weapon.
	this->exeData.equipment.weaponHandednesses.fill(3);
	this->exeData.equipment.weaponHandednesses[0] = 86;
	this->init();
	EXPECT_EQ(TestKit::countOccurrences(this->log, "Error: "), 16) << this->log;
	EXPECT_NE(this->log.find("Weapon 0 has handedness 86"), std::string::npos) << this->log;
	for (int w = 0; w < 16; w++)
	{
		EXPECT_EQ(this->library.getDefinition(228 + w).weapon.handCount, 1) << w;
	}

	this->exeData.equipment.weaponHandednesses.fill(1);
	this->exeData.equipment.weaponHandednesses[3] = 2;
	this->exeData.equipment.weaponHandednesses[16] = 0; // Bows don't read theirs.
	this->init();
	EXPECT_EQ(this->log, "");
	EXPECT_EQ(this->library.getDefinitionCount(), 247);
	EXPECT_EQ(this->library.getDefinition(231).weapon.handCount, 2);
	EXPECT_EQ(this->library.getDefinition(232).weapon.handCount, 1);
	EXPECT_EQ(this->library.getDefinition(244).weapon.handCount, 2);
}

TEST_F(ItemLibraryTest, DisplayNamesWeightsAndGoldValuesByType)
{
	struct Case
	{
		int id;
		int quantity;
		const char *withQuantity;
		const char *withoutQuantity;
	};

	const Case cases[] = {
		{ 73, 3, "Equipment.PotionNames[0] (3)", "Equipment.PotionNames[0]" },
		{ 74, 0, "Equipment.PotionNames[1] (0)", "Equipment.PotionNames[1]" },
		{ 246, 1, "Items.GoldPiece", "Items.GoldPiece" },
		{ 246, 0, "Items.BagOfGoldPieces", "Items.GoldPiece" },
		{ 246, 2, "Items.BagOfGoldPieces", "Items.GoldPiece" },
		{ 228, 5, "Equipment.WeaponNames[0]", "Equipment.WeaponNames[0]" },
		{ 96, 2, "Equipment.ArmorNames[7]", "Equipment.ArmorNames[7]" },
		{ 88, 4, "Quests.MainQuestItemNames[0]", "Quests.MainQuestItemNames[0]" },
		{ 52, 2, "Equipment.LeatherArmorNames[0]", "Equipment.LeatherArmorNames[0]" },
		{ 0, 2, "Equipment.MaterialNames[3] Equipment.EnhancementItemNames[0]",
		  "Equipment.MaterialNames[3] Equipment.EnhancementItemNames[0]" },
	};

	for (const Case &testCase : cases)
	{
		const ItemDefinition &def = this->library.getDefinition(testCase.id);
		EXPECT_EQ(def.getDisplayNameWithQty(testCase.quantity), testCase.withQuantity) << testCase.id;
		EXPECT_EQ(def.getDisplayNameWithoutQty(), testCase.withoutQuantity) << testCase.id;
	}

	const ExeDataEquipment &equipment = this->exeData.equipment;
	struct Value
	{
		int id;
		double weight;
		int goldValue;
	};

	const Value values[] = {
		{ 0, 0.0, 50 * equipment.armorClassItemMaterialPriceMultipliers[3] },
		{ 66, equipment.plateArmorWeights[0] / 256.0, equipment.plateArmorBasePrices[0] },
		{ 73, 0.0, equipment.potionGoldPrices[0] },
		{ 88, 0.0, 1 },
		{ 96, equipment.plateArmorWeights[7] / 256.0, equipment.plateArmorBasePrices[7] },
		{ 100, 0.0, equipment.spellcastingItemBasePrices[0] },
		{ 245, equipment.weaponWeights[17] / 256.0, equipment.weaponBasePrices[17] },
		{ 246, 0.0, 1 },
	};

	for (const Value &value : values)
	{
		const ItemDefinition &def = this->library.getDefinition(value.id);
		EXPECT_EQ(def.getWeight(), value.weight) << value.id;
		EXPECT_EQ(def.getGoldValue(), value.goldValue) << value.id;
	}

	const ItemDefinition untyped;
	EXPECT_EXIT(untyped.getDisplayNameWithoutQty(), testing::ExitedWithCode(1), TestKit::escapeRegex("Unhandled return: 0"));
	EXPECT_EXIT(untyped.getWeight(), testing::ExitedWithCode(1), TestKit::escapeRegex("Unhandled return: 0"));
	EXPECT_EXIT(untyped.getGoldValue(), testing::ExitedWithCode(1), TestKit::escapeRegex("Unhandled return: 0"));
}

TEST_F(ItemLibraryTest, ConditionsAndMaterialsAreTheirNames)
{
	this->exeData.equipment.materialNames[5] = std::string(70, 'M');
	ItemConditionLibrary conditions;
	ItemMaterialLibrary materials;
	conditions.init(this->exeData);
	materials.init(this->exeData);
	ASSERT_EQ(conditions.getDefinitionCount(), 8);
	ASSERT_EQ(materials.getDefinitionCount(), 8);
	for (int i = 0; i < 8; i++)
	{
		SCOPED_TRACE(i);
		const ItemConditionDefinition &condition = conditions.getDefinition(i);
		EXPECT_EQ(std::string(condition.name), this->exeData.equipment.itemConditionNames[i]);
		EXPECT_EQ(condition.current, -1);
		EXPECT_EQ(condition.maximum, -1);
		EXPECT_EQ(condition.degradeRate, -1);

		const ItemMaterialDefinition &material = materials.getDefinition(i);
		EXPECT_EQ(std::string(material.name), this->exeData.equipment.materialNames[i].substr(0, 63));
		EXPECT_EQ(material.bonus, -1);
		EXPECT_EQ(material.chance, -1);
		EXPECT_EQ(material.priceMultiplier, -1);
	}

	EXPECT_EXIT(materials.getDefinition(8), testing::ExitedWithCode(1), TestKit::escapeRegex("Index '8' out of bounds."));
}
