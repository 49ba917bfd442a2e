#include <array>
#include <functional>
#include <string>

#include "LootTestUtils.h"

#include "Entities/DovraEntityUtils.h"
#include "Math/Random.h"
#include "Stats/CharacterClassLibrary.h"
#include "kit/TestPatterns.h"

using namespace LootTestUtils;

namespace
{
	struct MagicItem
	{
		int kind = -1, material = -1, attribute = -1, spell = -1;

		bool operator==(const MagicItem &other) const = default;
	};

	class DovraEntityUtilsEquipmentTest : public LootTestUtils::LootTest
	{
	protected:
		MagicItem pickMagicItem(int itemLevel, DovraRandom &random, std::string *log = nullptr)
		{
			MagicItem item;
			const std::string captured = TestKit::captureStderr(
			    [&]()
			    {
				    DovraEntityUtils::pickMagicAccessoryOrTrinket(itemLevel, this->exeData, random, &item.kind, &item.material,
				                                                  &item.attribute, &item.spell);
			    });
			if (log != nullptr)
			{
				*log = captured;
			}

			return item;
		}

		// The first state whose first draw mod 3 is the roll and whose second draw mod 100 is at least minimumRoll.
		static uint32_t findState(int magicRoll, int minimumRoll)
		{
			for (uint32_t state = 1;; state++)
			{
				DovraRandom draws(state);
				if (((draws.next() % 3) == magicRoll) && (percent(draws) >= minimumRoll))
				{
					return state;
				}
			}
		}
	};
} // namespace

TEST_F(DovraEntityUtilsEquipmentTest, MagicItemsByRollAndLevel)
{
	struct Case
	{
		const char *name;
		int itemLevel;
		std::function<bool(DovraRandom &d, MagicItem &item)> walk;
	};

	// The kit's spells: attack i (quality i + 1), defensive 20 + i (quality 2i + 2), misc 40 + i (quality 5 + i).
	const auto walkTrinket = [](int list, int itemLevel)
	{
		return [list, itemLevel](DovraRandom &d, MagicItem &item)
		{
			if ((d.next() % 3) != 0)
			{
				return false;
			}

			const int roll = percent(d);
			item.kind = (roll < 40) ? 0 : ((roll < 70) ? 1 : ((roll < 90) ? 2 : 3));
			if ((d.next() % 3) != list)
			{
				return false;
			}

			constexpr int SIZES[] = { 15, 9, 8 };
			const auto quality = [list](int i) { return (list == 0) ? (i + 1) : ((list == 1) ? (2 * i) + 2 : 5 + i); };
			int entry = 0;
			do
			{
				entry = d.next() % SIZES[list];
			} while (quality(entry) > itemLevel);

			item.spell = (20 * list) + entry;
			return true;
		};
	};

	const Case cases[] = {
		{ "an attack trinket", 10, walkTrinket(0, 10) },
		{ "a defensive trinket", 10, walkTrinket(1, 10) },
		{ "a miscellaneous trinket", 10, walkTrinket(2, 10) },
		{ "no attribute accessory below item level 7", 3, [](DovraRandom &d, MagicItem &) { return (d.next() % 3) == 1; } },
		{ "an attribute accessory", 7,
		  [](DovraRandom &d, MagicItem &item)
		  {
		      if ((d.next() % 3) != 1)
		      {
			      return false;
		      }

		      item.kind = percent(d) / 25;
		      item.attribute = d.next() & 7;
		      return true;
		  } },
		{ "an armour-class accessory", 1,
		  [](DovraRandom &d, MagicItem &item)
		  {
		      if ((d.next() % 3) != 2)
		      {
			      return false;
		      }

		      item.kind = d.next() & 3;
		      const int roll = (d.next() % 24) + 76;
		      item.material = (roll < 85) ? 3 : ((roll < 91) ? 4 : ((roll < 95) ? 5 : ((roll < 98) ? 6 : 7)));
		      return true;
		  } },
	};

	for (const Case &testCase : cases)
	{
		SCOPED_TRACE(testCase.name);
		MagicItem expected;
		uint32_t state = 1, endState = 0;
		for (;; state++)
		{
			DovraRandom draws(state);
			expected = MagicItem();
			if (testCase.walk(draws, expected))
			{
				endState = draws.getState();
				break;
			}
		}

		DovraRandom random(state);
		EXPECT_EQ(this->pickMagicItem(testCase.itemLevel, random), expected);
		EXPECT_EQ(random.getState(), endState);
	}
}

TEST_F(DovraEntityUtilsEquipmentTest, MagicItemTablesThatNameNothingGiveNothing)
{
	std::string log;

	// A kind roll above the last cumulative chance.
	this->exeData.equipment.spellcastingItemCumulativeChances = { 10, 20, 30, 40 };
	DovraRandom trinketRandom(findState(0, 40));
	EXPECT_EQ(this->pickMagicItem(10, trinketRandom, &log), MagicItem());
	EXPECT_EQ(TestKit::countOccurrences(log, "Error: "), 1) << log;

	this->exeData.equipment.enhancementItemCumulativeChances = { 10, 20, 30, 40 };
	DovraRandom accessoryRandom(findState(1, 40));
	EXPECT_EQ(this->pickMagicItem(10, accessoryRandom, &log), MagicItem());
	EXPECT_EQ(TestKit::countOccurrences(log, "Error: "), 1) << log;

	// Every material chance at or below the roll (76 to 99).
	this->exeData.equipment.armorClassItemMaterialChances = { 10, 20, 30, 40, 76 };
	DovraRandom materialRandom(findState(2, 0));
	EXPECT_EQ(this->pickMagicItem(10, materialRandom, &log), MagicItem());
	EXPECT_EQ(TestKit::countOccurrences(log, "Error: "), 1) << log;

	// No spell of the drawn list within the item level.
	this->exeData.equipment.spellcastingItemCumulativeChances = { 40, 70, 90, 100 };
	this->exeData.equipment.spellcastingItemAttackSpellQualities.fill(20);
	this->exeData.equipment.spellcastingItemDefensiveSpellQualities.fill(20);
	this->exeData.equipment.spellcastingItemMiscSpellQualities.fill(20);
	DovraRandom spellRandom(findState(0, 0));
	EXPECT_EQ(this->pickMagicItem(10, spellRandom, &log), MagicItem());
	EXPECT_NE(log.find("No trinket spell has a quality of 10 or less"), std::string::npos) << log;

	// A stuck generator draws attack spell 0 forever; only spell 1 is good enough.
	this->exeData.equipment.spellcastingItemAttackSpellQualities[1] = 1;
	DovraRandom stuck(0);
	EXPECT_EQ(this->pickMagicItem(10, stuck, &log), MagicItem());
	EXPECT_EQ(TestKit::countOccurrences(log, "Warning: "), 1) << log;
}

TEST_F(DovraEntityUtilsEquipmentTest, NonMagicWeaponsWithinTheirQuality)
{
	const auto pick = [this](int threshold, int weaponID, DovraRandom &random)
	{ return DovraEntityUtils::pickNonMagicWeapon(threshold, weaponID, this->exeData, random); };

	// A given weapon comes back without a draw.
	DovraRandom random(55);
	EXPECT_EQ(pick(1, 5, random), 5);
	EXPECT_EQ(random.getState(), 55u);

	// Weapon w has quality w + 1: threshold 3 allows 0 to 2.
	const Path path = findPath(
	    [](DovraRandom &d, Items &items)
	    {
		    const int first = d.next() % 18;
		    items.emplace_back(drawWeapon(d, 3), 1);
		    return first > 2;
	    });
	DovraRandom drawing(path.state);
	EXPECT_EQ(pick(3, -1, drawing), path.items[0].first);
	EXPECT_EQ(drawing.getState(), path.endState);

	// No weapon good enough: 256 draws, then none.
	this->exeData.equipment.weaponQualities.fill(20);
	DovraRandom exhausted(7);
	std::string log = TestKit::captureStderr([&]() { EXPECT_EQ(pick(16, -1, exhausted), -1); });
	DovraRandom counted(7);
	for (int i = 0; i < DovraEntityUtils::MAX_DRAW_ATTEMPTS; i++)
	{
		counted.next();
	}

	EXPECT_EQ(exhausted.getState(), counted.getState());
	EXPECT_EQ(TestKit::countOccurrences(log, "Warning: "), 1) << log;

	// A quality above 20 is outside the table's range: no weapon is drawn.
	this->exeData.equipment.weaponQualities[9] = 21;
	DovraRandom bad(7);
	log = TestKit::captureStderr([&]() { EXPECT_EQ(pick(16, -1, bad), -1); });
	EXPECT_NE(log.find("Weapon 9 has quality 21"), std::string::npos) << log;
	EXPECT_EQ(bad.getState(), 7u);

	EXPECT_EXIT(pick(0, -1, bad), testing::ExitedWithCode(1), TestKit::assertionPattern("weaponQualityThreshold >= 1"));
	EXPECT_EXIT(pick(1, 18, bad), testing::ExitedWithCode(1), TestKit::escapeRegex("Index '18' out of bounds."));
}

TEST_F(DovraEntityUtilsEquipmentTest, WeaponAndShieldListsThatNameNothingGiveNothing)
{
	ExeDataCharacterClasses &classes = this->exeData.characterClasses;
	std::string log;
	const auto weapon = [&](int classID, DovraRandom &random)
	{
		int weaponID = -2;
		log = TestKit::captureStderr([&]() { weaponID = DovraEntityUtils::getHumanEnemyWeapon(classID, this->exeData, random); });
		return weaponID;
	};

	const auto shield = [&](int classID, int weaponID, DovraRandom &random)
	{
		int shieldID = -2;
		log = TestKit::captureStderr([&]() { shieldID = DovraEntityUtils::getHumanEnemyShield(classID, weaponID, this->exeData, random); });
		return shieldID;
	};

	// Class 6 may only carry weapon 0, which only class 0 keeps: it gives up after 256 picks of two draws.
	classes.allowedWeaponsLists[0] = { 0 };
	DovraRandom onlyZero(3);
	EXPECT_EQ(weapon(6, onlyZero), -1);
	EXPECT_EQ(TestKit::countOccurrences(log, "Warning: "), 1) << log;
	DovraRandom counted(3);
	for (int i = 0; i < (2 * DovraEntityUtils::MAX_DRAW_ATTEMPTS); i++)
	{
		counted.next();
	}

	EXPECT_EQ(onlyZero.getState(), counted.getState());

	// An empty list, a weapon past the 18 and a class number past the class tables.
	DovraRandom random(3);
	classes.allowedWeaponsIndices[6] = 6;
	EXPECT_EQ(weapon(6, random), -1);
	EXPECT_NE(log.find("weapon list 6 is empty"), std::string::npos) << log;
	classes.allowedWeaponsLists[6] = { 18 };
	EXPECT_EQ(weapon(6, random), -1);
	EXPECT_NE(log.find("names weapon 18"), std::string::npos) << log;
	EXPECT_EQ(weapon(18, random), -1);
	EXPECT_NE(log.find("Class number 18 lies past the class tables"), std::string::npos) << log;

	// A two-handed weapon takes no shield roll; a shield past the equipment indices is none.
	const uint32_t before = random.getState();
	EXPECT_EQ(shield(1, 8, random), -1);
	EXPECT_EQ(random.getState(), before);
	classes.allowedShieldsLists[3] = { 11 };
	EXPECT_EQ(shield(1, 7, random), -1);
	EXPECT_NE(log.find("equipment index 11"), std::string::npos) << log;

	// A shield whose plate entry is 21 or more doesn't exist.
	classes.allowedShieldsLists[3] = { 10 };
	this->exeData.equipment.plateArmorQualities[10] = 21;
	EXPECT_EQ(shield(1, -1, random), -1);
	EXPECT_EQ(log, "");
	this->exeData.equipment.plateArmorQualities[10] = 20;
	EXPECT_EQ(shield(1, -1, random), 10);
}

TEST_F(DovraEntityUtilsEquipmentTest, ArmourTablesThatNameNothingGiveNoArmour)
{
	ExeDataCharacterClasses &classes = this->exeData.characterClasses;
	std::array<int16_t, 7> armorIDs;
	int material = -7;
	std::string log;
	const auto armor = [&](int classID, int level)
	{
		armorIDs.fill(-1);
		material = -7;
		DovraRandom random(21);
		log = TestKit::captureStderr([&]()
		                             { DovraEntityUtils::getHumanEnemyArmor(classID, level, this->exeData, random, armorIDs, &material); });
		return random.getState();
	};

	classes.allowedArmors[4] = 5;
	EXPECT_EQ(armor(4, 10), 21u);
	EXPECT_NE(log.find("Class 4 has armour code 5"), std::string::npos) << log;
	EXPECT_EQ(material, -7);
	EXPECT_EQ(armorIDs, (std::array<int16_t, 7> { -1, -1, -1, -1, -1, -1, -1 }));

	EXPECT_EQ(armor(25, 10), 21u);
	EXPECT_NE(log.find("Class number 25"), std::string::npos) << log;

	// A slot past the equipment indices stays empty; the others are filled.
	this->exeData.entities.humanEnemySecondaryArmorSlots = { 4, 12, 6 };
	armor(16, 15);
	EXPECT_EQ(TestKit::countOccurrences(log, "Error: "), 1) << log;
	EXPECT_EQ(armorIDs[5], -1);
	EXPECT_EQ(armorIDs[4], 4);
	EXPECT_GE(material, 0);

	DovraRandom random;
	EXPECT_EXIT(DovraEntityUtils::getHumanEnemyArmor(16, 0, this->exeData, random, armorIDs, &material), testing::ExitedWithCode(1),
	            TestKit::assertionPattern("level >= 1"));
}

TEST_F(DovraEntityUtilsEquipmentTest, LootTablesThatNameNothingAddNothing)
{
	// A class whose ID byte gives a class number past the tables: gold only.
	this->exeData.characterClasses.classNumbersToIDs[9] = 20;
	CharacterClassLibrary::getInstance().init(this->exeData);
	const Path goldOnly = findPath(
	    [](DovraRandom &d, Items &items)
	    {
		    items.emplace_back(GOLD_ID, 0);
		    if (((d.next() % 100) + 1) >= 40)
		    {
			    return false;
		    }

		    items.back().second = (d.next() % 50) + 1;
		    return true;
	    });
	std::string log = TestKit::captureStderr(
	    [&]()
	    {
		    this->expectPath(goldOnly, [this](DovraRandom &random, ItemInventory &inventory)
		                     { DovraEntityUtils::addHumanEnemyLoot(9, 3, this->exeData, random, inventory); });
	    });
	EXPECT_EQ(TestKit::countOccurrences(log, "Error: "), 3) << log;

	// Guard armour and shield IDs past the equipment indices.
	this->exeData.entities.guardArmorIDs = { 0, 11, 2, 200 };
	this->exeData.entities.guardShieldIDs = { 15, 8, 9 };
	DovraRandom random(4);
	ItemInventory guard;
	log = TestKit::captureStderr([&]() { DovraEntityUtils::addGuardLoot(0, this->exeData, random, guard); });
	EXPECT_EQ(TestKit::countOccurrences(log, "Error: "), 3) << log;
	EXPECT_EQ(getItems(guard), (Items { { armorID(0, 0), 1 }, { armorID(2, 0), 1 }, { weaponID(5), 1 } }));

	// A palace gold value of 0 is no gold.
	this->exeData.items.palaceGoldValues[0] = 0;
	const Path noGold = findPath([](DovraRandom &d, Items &)
	                             { return (percent(d) < 90) && (percent(d) >= 50) && (percent(d) >= 30) && (percent(d) >= 5); });
	log = TestKit::captureStderr(
	    [&]()
	    {
		    this->expectPath(noGold,
		                     [this](DovraRandom &r, ItemInventory &inventory)
		                     {
			                     Random general(1);
			                     DovraEntityUtils::addContainerLoot(6, 0, 0, this->exeData, r, general, inventory);
		                     });
	    });
	EXPECT_EQ(TestKit::countOccurrences(log, "Error: "), 1) << log;

	// Plate entries from 6 on too poor for a container: a draw of 6 or more finds nothing.
	this->exeData.equipment.plateArmorQualities = { 3, 5, 7, 9, 11, 13, 17, 17, 20, 20, 20 };
	const Path noPiece = findPath(
	    [](DovraRandom &d, Items &)
	    {
		    return (percent(d) >= 40) && (percent(d) >= 25) && (percent(d) < 20) && (percent(d) >= 10) && !isOdd(d.next()) &&
		           ((d.next() % 11) >= 6);
	    });
	this->expectPath(noPiece,
	                 [this](DovraRandom &r, ItemInventory &inventory)
	                 {
		                 Random general(1);
		                 DovraEntityUtils::addContainerLoot(2, 0, 0, this->exeData, r, general, inventory);
	                 });
}
