#include <array>
#include <functional>
#include <utility>
#include <vector>

#include "LootTestUtils.h"

#include "Entities/DovraEntityUtils.h"
#include "Entities/EntityDefinition.h"
#include "Math/Random.h"
#include "kit/TestPatterns.h"

using namespace LootTestUtils;

namespace
{
	constexpr uint32_t GENERAL_SEED = 99;

	// The kit's loot chances by row.
	constexpr int LOOT_CHANCES[5][4] = {
		{ 40, 25, 20, 10 }, { 90, 50, 30, 5 }, { 60, 40, 30, 10 }, { 50, 40, 50, 20 }, { 30, 30, 40, 15 }
	};

	// The container's four flag rolls give exactly the wanted flags (gold, magic item, weapon or armour, random equipment).
	bool rollFlags(DovraRandom &draws, int row, const std::array<bool, 4> &wanted)
	{
		for (int k = 0; k < 4; k++)
		{
			if ((percent(draws) < LOOT_CHANCES[row][k]) != wanted[k])
			{
				return false;
			}
		}

		return true;
	}

	// The kit's armour-class material chances {85, 91, 95, 98, 100} for materials 3 to 7.
	int getArmorClassMaterial(int roll)
	{
		return (roll < 85) ? 3 : ((roll < 91) ? 4 : ((roll < 95) ? 5 : ((roll < 98) ? 6 : 7)));
	}

	// The kit's trinket kind chances {40, 70, 90, 100}.
	int getTrinketKind(int roll)
	{
		return (roll < 40) ? 0 : ((roll < 70) ? 1 : ((roll < 90) ? 2 : 3));
	}

	// An armour-class accessory: the magic item roll gave 2.
	bool walkArmorClassAccessory(DovraRandom &draws, Items &items)
	{
		if ((draws.next() % 3) != 2)
		{
			return false;
		}

		const int kind = draws.next() & 3;
		items.emplace_back(armorClassAccessoryID(kind, getArmorClassMaterial((draws.next() % 24) + 76)), 1);
		return true;
	}

	// An attribute accessory (item level 7 or more): the magic item roll gave 1; kind chances are {25, 50, 75, 100}.
	bool walkAttributeAccessory(DovraRandom &draws, Items &items)
	{
		if ((draws.next() % 3) != 1)
		{
			return false;
		}

		const int kind = percent(draws) / 25;
		items.emplace_back(attributeAccessoryID(kind, draws.next() & 7), 1);
		return true;
	}

	// An attack trinket (attack spell i has quality i + 1, spell i) of at most the item level.
	bool walkAttackTrinket(DovraRandom &draws, int itemLevel, Items &items)
	{
		if ((draws.next() % 3) != 0)
		{
			return false;
		}

		const int kind = getTrinketKind(percent(draws));
		if ((draws.next() % 3) != 0)
		{
			return false;
		}

		int entry = 0;
		do
		{
			entry = draws.next() % 15;
		} while ((entry + 1) > itemLevel);

		items.emplace_back(trinketID(kind, 0, entry), 1);
		return true;
	}

	void addRandomEquipment(Items &items)
	{
		const std::vector<int> equipment = getEquipmentIDs();
		Random general(GENERAL_SEED);
		items.emplace_back(equipment[general.next(static_cast<int>(equipment.size()))], 1);
	}

	void addGoldIfRolled(DovraRandom &draws, int chance, Items &items)
	{
		if (((draws.next() % 100) + 1) < chance)
		{
			items.emplace_back(GOLD_ID, (draws.next() % 50) + 1);
		}
	}

	// Material by the armour roll, then the pieces that exist in it.
	void addArmor(DovraRandom &draws, int threshold, int baseMaterial, const std::array<std::vector<int>, 3> &piecesByMaterial,
	              Items &items)
	{
		const int material = (percent(draws) <= threshold) ? (baseMaterial - 1) : baseMaterial;
		for (const int piece : piecesByMaterial[material])
		{
			items.emplace_back(armorID(piece, material), 1);
		}
	}

	class DovraEntityUtilsLootTest : public LootTestUtils::LootTest
	{
	};
} // namespace

TEST_F(DovraEntityUtilsLootTest, ContainerLootRowsByInteriorType)
{
	const int rows[] = { 4, 3, 0, 0, 0, 2, 1, 0, 0, 4 };
	for (int interiorType = 0; interiorType < 10; interiorType++)
	{
		EXPECT_EQ(DovraEntityUtils::getContainerLootRow(interiorType), rows[interiorType]) << interiorType;
	}

	EXPECT_EQ(DovraEntityUtils::getContainerLootRow(-1), 0);
	EXPECT_EQ(DovraEntityUtils::getContainerLootRow(10), 0);
}

TEST_F(DovraEntityUtilsLootTest, ContainerLootByRowAndFlag)
{
	struct Case
	{
		const char *name;
		int interiorType, cityType, levelIndex;
		Walk walk;
	};

	const Case cases[] = {
		{ "row 0: gold in a town", 2, 1, 0,
		  [](DovraRandom &d, Items &items)
		  {
		      if (!rollFlags(d, 0, { true, false, false, false }))
		      {
			      return false;
		      }

		      items.emplace_back(GOLD_ID, 2 * ((d.next() % 9) + 2));
		      return true;
		  } },
		{ "row 0: gold in a village", 7, 2, 0,
		  [](DovraRandom &d, Items &items)
		  {
		      if (!rollFlags(d, 0, { true, false, false, false }))
		      {
			      return false;
		      }

		      items.emplace_back(GOLD_ID, ((d.next() % 9) + 2) / 2);
		      return true;
		  } },
		{ "row 0: a magic item of level 2 or less is nothing", 3, 0, 0,
		  [](DovraRandom &d, Items &) {
		      return rollFlags(d, 0, { false, true, false, false }) && isOdd(d.next()) && (((d.next() % 5) + 1) <= 2);
		  } },
		{ "row 1: palace gold and an armour-class accessory", 6, 0, 0,
		  [](DovraRandom &d, Items &items)
		  {
		      if (!rollFlags(d, 1, { true, true, false, false }))
		      {
			      return false;
		      }

		      items.emplace_back(GOLD_ID, 500);
		      return isOdd(d.next()) && walkArmorClassAccessory(d, items); // Item level 16.
		  } },
		{ "row 1: palace gold in a village", 6, 2, 0,
		  [](DovraRandom &d, Items &items)
		  {
		      items.emplace_back(GOLD_ID, 150);
		      return rollFlags(d, 1, { true, false, false, false });
		  } },
		{ "row 1: an attribute accessory in a town", 6, 1, 0,
		  [](DovraRandom &d, Items &items) {
		      return rollFlags(d, 1, { false, true, false, false }) && isOdd(d.next()) && walkAttributeAccessory(d, items);
		  } },
		{ "row 2: gold and a potion", 5, 1, 0,
		  [](DovraRandom &d, Items &items)
		  {
		      if (!rollFlags(d, 2, { true, true, false, false }))
		      {
			      return false;
		      }

		      items.emplace_back(GOLD_ID, 10 * 2 * ((d.next() % 9) + 2));
		      if (isOdd(d.next()))
		      {
			      return false;
		      }

		      items.emplace_back(potionID(d.next() % 15), 1);
		      return true;
		  } },
		{ "row 3: gold by level index and an attack trinket", 1, -1, 2,
		  [](DovraRandom &d, Items &items)
		  {
		      if (!rollFlags(d, 3, { true, true, false, false }))
		      {
			      return false;
		      }

		      items.emplace_back(GOLD_ID, (d.next() % 100) + (2 * 2) + 1);
		      return isOdd(d.next()) && walkAttackTrinket(d, 15, items); // Item level 2 * 5 + 5.
		  } },
		{ "row 4: item level 0 is nothing; a weapon", 0, -1, 0,
		  [](DovraRandom &d, Items &items)
		  {
		      if (!rollFlags(d, 4, { false, true, true, false }) || !isOdd(d.next()) || !isOdd(d.next()))
		      {
			      return false;
		      }

		      items.emplace_back(weaponID(drawWeapon(d, 16)), 1);
		      return true;
		  } },
		{ "row 4: item level 3 with an accessory roll is nothing; a plate piece or shield", 9, -1, 1,
		  [](DovraRandom &d, Items &items)
		  {
		      // Every plate entry of the kit is below 17: the piece is the one drawn.
		      if (!rollFlags(d, 4, { false, true, true, false }) || !isOdd(d.next()) || ((d.next() % 3) != 1) || isOdd(d.next()))
		      {
			      return false;
		      }

		      items.emplace_back(plateOrShieldID(d.next() % 11), 1);
		      return true;
		  } },
		{ "row 0: random equipment from the general generator", 4, 0, 0,
		  [](DovraRandom &d, Items &items)
		  {
		      addRandomEquipment(items);
		      return rollFlags(d, 0, { false, false, false, true });
		  } },
		{ "row 2: all four flags in draw order", 5, 1, 0,
		  [](DovraRandom &d, Items &items)
		  {
		      if (!rollFlags(d, 2, { true, true, true, true }))
		      {
			      return false;
		      }

		      items.emplace_back(GOLD_ID, 10 * 2 * ((d.next() % 9) + 2));
		      if (!isOdd(d.next()) || (((d.next() % 9) + 2) <= 2) || !walkArmorClassAccessory(d, items) || !isOdd(d.next()))
		      {
			      return false;
		      }

		      items.emplace_back(weaponID(drawWeapon(d, 16)), 1);
		      addRandomEquipment(items);
		      return true;
		  } },
	};

	for (const Case &testCase : cases)
	{
		SCOPED_TRACE(testCase.name);
		const Path path = findPath(testCase.walk);
		this->expectPath(path,
		                 [&](DovraRandom &random, ItemInventory &inventory)
		                 {
			                 Random general(GENERAL_SEED);
			                 DovraEntityUtils::addContainerLoot(testCase.interiorType, testCase.cityType, testCase.levelIndex,
			                                                    this->exeData, random, general, inventory);
		                 });
	}
}

TEST_F(DovraEntityUtilsLootTest, CreatureLootByLevel)
{
	struct Case
	{
		const char *name;
		int level;
		Walk walk;
	};

	// Chances: magic item 50, weapon or armour 60, random equipment 30; byte 0 is not read.
	const int lootChance = (30 << 24) | (60 << 16) | (50 << 8) | 99;
	const Case cases[] = {
		{ "level 2: no magic roll, a weapon and no random-equipment roll", 2,
		  [](DovraRandom &d, Items &items)
		  {
		      if ((percent(d) >= 60) || !isOdd(d.next()))
		      {
			      return false;
		      }

		      items.emplace_back(weaponID(drawWeapon(d, 3)), 1);
		      return true;
		  } },
		{ "level 2: the equipment roll fails", 2, [](DovraRandom &d, Items &) { return percent(d) >= 60; } },
		{ "level 3: a potion", 3,
		  [](DovraRandom &d, Items &items)
		  {
		      if ((percent(d) >= 50) || isOdd(d.next()))
		      {
			      return false;
		      }

		      items.emplace_back(potionID(d.next() % 15), 1);
		      return percent(d) >= 60;
		  } },
		{ "level 6: an attribute accessory and a plate piece or shield in the second round", 6,
		  [](DovraRandom &d, Items &items)
		  {
		      if ((percent(d) >= 50) || !isOdd(d.next()) || !walkAttributeAccessory(d, items) || (percent(d) >= 60))
		      {
			      return false;
		      }

		      // Plate entries of quality 7 or less: 0 to 2 and the shield 7; from 8 on there is none.
		      const auto findPiece = [](int index) { return (index <= 2) ? index : ((index <= 7) ? 7 : -1); };
		      if (isOdd(d.next()) || (findPiece(d.next() % 11) != -1) || isOdd(d.next()))
		      {
			      return false;
		      }

		      const int piece = findPiece(d.next() % 11);
		      items.emplace_back(plateOrShieldID(piece), 1);
		      return piece != -1;
		  } },
		{ "level 7: an attack trinket, a weapon and random equipment", 7,
		  [](DovraRandom &d, Items &items)
		  {
		      if ((percent(d) >= 50) || !isOdd(d.next()) || !walkAttackTrinket(d, 8, items) || (percent(d) >= 60) || !isOdd(d.next()))
		      {
			      return false;
		      }

		      items.emplace_back(weaponID(drawWeapon(d, 8)), 1);
		      addRandomEquipment(items);
		      return percent(d) < 30;
		  } },
	};

	for (const Case &testCase : cases)
	{
		SCOPED_TRACE(testCase.name);
		const Path path = findPath(testCase.walk);
		this->expectPath(path,
		                 [&](DovraRandom &random, ItemInventory &inventory)
		                 {
			                 Random general(GENERAL_SEED);
			                 DovraEntityUtils::addCreatureLoot(testCase.level, lootChance, this->exeData, random, general, inventory);
		                 });
	}

	// A stuck generator draws 0 every time: twenty rounds of plate entry 0, too good for level 1, give nothing.
	DovraRandom stuck(0);
	ItemInventory inventory;
	Random general(GENERAL_SEED);
	DovraEntityUtils::addCreatureLoot(1, 100 << 16, this->exeData, stuck, general, inventory);
	EXPECT_EQ(inventory.getTotalSlotCount(), 0);
}

TEST_F(DovraEntityUtilsLootTest, HumanEnemyLootByClass)
{
	struct Case
	{
		const char *name;
		int charClassDefID, level;
		Walk walk;
	};

	// Pieces of the primary slots 0 to 3 (and 4, 5, 6 from levels 5, 10, 15) that exist in plate, chain and leather.
	const std::array<std::vector<int>, 3> levelOnePieces = { { { 0, 1, 2, 3 }, { 0, 1, 2, 3 }, { 0, 1, 2, 3 } } };
	const std::array<std::vector<int>, 3> levelTenPieces = { { { 0, 1, 2, 3, 4, 5 }, { 0, 1, 2, 3, 4, 5 }, { 0, 1, 2, 3, 4 } } };
	const std::array<std::vector<int>, 3> levelFifteenPieces = { { { 0, 1, 2, 3, 4, 5, 6 }, { 0, 1, 2, 3, 4, 5 }, { 0, 1, 2, 3, 4 } } };
	const std::array<std::vector<int>, 3> levelFivePieces = { { { 0, 1, 2, 3, 4 }, { 0, 1, 2, 3, 4 }, { 0, 1, 2, 3, 4 } } };

	const Case cases[] = {
		{ "class 3 (armour code 3): gold, no armour, a weapon of list 3 and no shield (an empty list)", 3, 5,
		  [](DovraRandom &d, Items &items)
		  {
		      addGoldIfRolled(d, 30, items); // A mage.
		      const int weapon = 9 + (d.next() % 7);
		      d.next();
		      items.emplace_back(weaponID(weapon), 1);
		      return true;
		  } },
		{ "class 4 with a two-handed weapon: no shield", 4, 10,
		  [&](DovraRandom &d, Items &items)
		  {
		      addGoldIfRolled(d, 30, items);
		      addArmor(d, 0, 2, levelTenPieces, items);
		      const int weapon = ((d.next() % 2) == 0) ? 7 : 8;
		      d.next();
		      items.emplace_back(weaponID(weapon), 1);
		      return weapon == 8;
		  } },
		{ "class 4 with a one-handed weapon and a shield of list 0", 4, 10,
		  [&](DovraRandom &d, Items &items)
		  {
		      addGoldIfRolled(d, 30, items);
		      addArmor(d, 0, 2, levelTenPieces, items);
		      const int weapon = ((d.next() % 2) == 0) ? 7 : 8;
		      d.next();
		      items.emplace_back(weaponID(weapon), 1);
		      items.emplace_back(shieldID(((d.next() % 2) == 0) ? 9 : 10), 1);
		      return weapon == 7;
		  } },
		{ "class 16 wears plate below its level's threshold", 16, 1,
		  [&](DovraRandom &d, Items &items)
		  {
		      addGoldIfRolled(d, 20, items); // A warrior.
		      if (percent(d) > 10)
		      {
			      return false;
		      }

		      for (int piece = 0; piece < 4; piece++)
		      {
			      items.emplace_back(armorID(piece, 0), 1);
		      }

		      d.next(); // Weapon list 4 holds only weapon 2.
		      d.next();
		      items.emplace_back(weaponID(2), 1);
		      items.emplace_back(shieldID(7 + (d.next() % 4)), 1);
		      return true;
		  } },
		{ "class 0 without a shield list draws from all four shields", 0, 15,
		  [&](DovraRandom &d, Items &items)
		  {
		      addGoldIfRolled(d, 30, items);
		      addArmor(d, 0, 2, levelFifteenPieces, items);
		      const int weapon = (d.next() % 15) + 2;
		      d.next();
		      items.emplace_back(weaponID(weapon), 1);
		      if ((weapon == 5) || (weapon == 8) || (weapon == 11) || (weapon == 14))
		      {
			      return false;
		      }

		      items.emplace_back(shieldID(7 + (d.next() % 4)), 1);
		      return true;
		  } },
		{ "class 13 always carries weapon 17", 13, 1,
		  [&](DovraRandom &d, Items &items)
		  {
		      addGoldIfRolled(d, 20, items);
		      addArmor(d, 0, 2, levelOnePieces, items);
		      d.next();
		      items.emplace_back(weaponID(17), 1);
		      return true; // Shield list 1 is empty.
		  } },
		{ "class 6 draws again after weapon 0", 6, 5,
		  [&](DovraRandom &d, Items &items)
		  {
		      addGoldIfRolled(d, 40, items); // A thief.
		      addArmor(d, 0, 2, levelFivePieces, items);
		      const int first = d.next() % 3;
		      d.next();
		      const int second = d.next() % 3;
		      d.next();
		      items.emplace_back(weaponID(second), 1);
		      items.emplace_back(shieldID(7 + (d.next() % 4)), 1);
		      return (first == 0) && (second != 0);
		  } },
	};

	for (const Case &testCase : cases)
	{
		SCOPED_TRACE(testCase.name);
		const Path path = findPath(testCase.walk);
		this->expectPath(path,
		                 [&](DovraRandom &random, ItemInventory &inventory) {
			                 DovraEntityUtils::addHumanEnemyLoot(testCase.charClassDefID, testCase.level, this->exeData, random, inventory);
		                 });
	}
}

TEST_F(DovraEntityUtilsLootTest, GuardsWearTheirTypesMaterialWithoutDrawing)
{
	const Items expected[] = {
		{ { armorID(0, 0), 1 }, { armorID(2, 0), 1 }, { armorID(4, 0), 1 }, { armorID(6, 0), 1 }, { weaponID(5), 1 }, { shieldID(7), 1 } },
		{ { armorID(0, 1), 1 }, { armorID(2, 1), 1 }, { armorID(4, 1), 1 }, { weaponID(5), 1 }, { shieldID(8), 1 } },
		{ { armorID(0, 2), 1 }, { armorID(2, 2), 1 }, { armorID(4, 2), 1 }, { weaponID(5), 1 }, { shieldID(9), 1 } },
	};

	for (int guardType = 0; guardType < 3; guardType++)
	{
		SCOPED_TRACE(guardType);
		DovraRandom random(1234);
		ItemInventory inventory;
		DovraEntityUtils::addGuardLoot(guardType, this->exeData, random, inventory);
		EXPECT_EQ(getItems(inventory), expected[guardType]);
		EXPECT_EQ(random.getState(), 1234u);
	}

	ItemInventory inventory;
	DovraRandom random;
	EXPECT_EXIT(DovraEntityUtils::addGuardLoot(3, this->exeData, random, inventory), testing::ExitedWithCode(1),
	            TestKit::escapeRegex("Index '3' out of bounds."));
}

TEST_F(DovraEntityUtilsLootTest, EntitiesGetTheLootOfTheirKind)
{
	EntityDefinition creature, human, holder, levelPile, droppedPile;
	creature.initEnemyCreature(4, EntityAnimationDefinition());
	human.initEnemyHuman(true, 4, EntityAnimationDefinition());
	holder.initContainerHolder(false, EntityAnimationDefinition());
	levelPile.initContainerPile(true, EntityAnimationDefinition());
	droppedPile.initContainerPile(false, EntityAnimationDefinition());

	DovraEntityUtils::LootInfo info;
	info.level = 8;
	info.creatureLootChance = 100 << 16;
	info.cityType = 1;
	info.interiorType = 5;
	info.levelIndex = 1;

	const auto run = [this](const std::function<void(DovraRandom &, Random &, ItemInventory &)> &rules)
	{
		DovraRandom random(777);
		Random general(GENERAL_SEED);
		ItemInventory inventory;
		rules(random, general, inventory);
		return std::make_pair(getItems(inventory), random.getState());
	};

	const auto runEntity = [&](const EntityDefinition &def, const DovraEntityUtils::LootInfo &lootInfo)
	{
		return run([&](DovraRandom &r, Random &g, ItemInventory &i)
		           { DovraEntityUtils::addEntityLoot(def, lootInfo, this->exeData, r, g, i); });
	};

	const auto container =
	    run([this](DovraRandom &r, Random &g, ItemInventory &i) { DovraEntityUtils::addContainerLoot(5, 1, 1, this->exeData, r, g, i); });
	EXPECT_EQ(runEntity(holder, info), container);
	EXPECT_EQ(runEntity(levelPile, info), container);
	EXPECT_EQ(runEntity(droppedPile, info), std::make_pair(Items(), DovraRandom(777).getState()));

	EXPECT_EQ(runEntity(creature, info), run([this](DovraRandom &r, Random &g, ItemInventory &i)
	                                         { DovraEntityUtils::addCreatureLoot(8, 100 << 16, this->exeData, r, g, i); }));
	EXPECT_FALSE(runEntity(creature, info).first.empty());
	EXPECT_EQ(runEntity(human, info),
	          run([this](DovraRandom &r, Random &, ItemInventory &i) { DovraEntityUtils::addHumanEnemyLoot(4, 8, this->exeData, r, i); }));

	DovraEntityUtils::LootInfo guardInfo = info;
	guardInfo.guardType = 1;
	EXPECT_EQ(runEntity(human, guardInfo),
	          run([this](DovraRandom &r, Random &, ItemInventory &i) { DovraEntityUtils::addGuardLoot(1, this->exeData, r, i); }));
}
