#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Assets/ExeData.h"
#include "Entities/DovraEntityUtils.h"
#include "Items/ItemInventory.h"
#include "Items/ItemLibrary.h"
#include "Math/DovraRandom.h"
#include "Math/Random.h"
#include "Stats/CharacterClassLibrary.h"
#include "kit/FuzzSupport.h"
#include "kit/GameTables.h"

namespace
{
	ExeData *exeData = nullptr;

	template <size_t N> void readLists(TestKit::FuzzInput &input, std::array<std::vector<uint8_t>, N> &lists)
	{
		for (std::vector<uint8_t> &list : lists)
		{
			list.resize(input.readU8() % 5);
			for (uint8_t &value : list)
			{
				value = input.readU8();
			}
		}
	}

	// References to the lists as the executable's reader leaves them: -1 for none, else a list that exists.
	template <size_t N> void readListIndices(TestKit::FuzzInput &input, std::array<int, N> &indices, int listCount)
	{
		for (int &index : indices)
		{
			index = (input.readU8() % (listCount + 1)) - 1;
		}
	}

	void readTables(TestKit::FuzzInput &input, ExeData &data)
	{
		ExeDataCharacterClasses &classes = data.characterClasses;
		input.readInto(classes.allowedArmors);
		input.readInto(classes.classNumbersToIDs);
		input.readInto(classes.magicClassIntelligenceMultipliers);
		readLists(input, classes.allowedShieldsLists);
		readLists(input, classes.allowedWeaponsLists);
		readListIndices(input, classes.allowedShieldsIndices, static_cast<int>(classes.allowedShieldsLists.size()));
		readListIndices(input, classes.allowedWeaponsIndices, static_cast<int>(classes.allowedWeaponsLists.size()));

		ExeDataEquipment &equipment = data.equipment;
		input.readInto(equipment.plateArmorQualities);
		input.readInto(equipment.chainArmorQualities);
		input.readInto(equipment.leatherArmorQualities);
		input.readInto(equipment.weaponQualities);
		input.readInto(equipment.weaponHandednesses);
		input.readInto(equipment.spellcastingItemCumulativeChances);
		input.readInto(equipment.enhancementItemCumulativeChances);
		input.readInto(equipment.armorClassItemMaterialChances);
		input.readInto(equipment.spellcastingItemAttackSpellQualities);
		input.readInto(equipment.spellcastingItemAttackSpellSpells);
		input.readInto(equipment.spellcastingItemDefensiveSpellQualities);
		input.readInto(equipment.spellcastingItemDefensiveSpellSpells);
		input.readInto(equipment.spellcastingItemMiscSpellQualities);
		input.readInto(equipment.spellcastingItemMiscSpellSpells);

		input.readInto(data.items.lootChances);
		for (uint16_t &value : data.items.palaceGoldValues)
		{
			value = input.readU16();
		}

		ExeDataEntities &entities = data.entities;
		input.readInto(entities.humanEnemyGoldChances);
		input.readInto(entities.humanEnemyChainCapableClasses);
		input.readInto(entities.humanEnemyPrimaryArmorSlots);
		input.readInto(entities.humanEnemySecondaryArmorSlots);
		input.readInto(entities.guardArmorIDs);
		input.readInto(entities.guardShieldIDs);
		input.readInto(entities.guardTypeChances);
	}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
	TestKit::quietFuzzTarget(argc, argv);
	exeData = new ExeData();
	TestKit::readImageExeData(*exeData);
	return 0;
}

// The input is the executable's class, equipment, loot and guard tables, then generator states and the
// creation values of each kind of loot and of the encounter rolls. No table may end the program or make a
// rule loop forever: a value that names nothing is an error line and a safe result.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	TestKit::FuzzInput input(data, size);
	readTables(input, *exeData);
	CharacterClassLibrary::getInstance().init(*exeData);
	ItemLibrary::getInstance().init(*exeData);

	DovraRandom random(input.readU32());
	Random generalRandom(input.readU32());
	ItemInventory inventory;

	const int interiorType = (input.readU8() % 12) - 1;
	const int cityType = input.readU8() % 3;
	const int levelIndex = input.readU8() % 8;
	DovraEntityUtils::addContainerLoot(interiorType, cityType, levelIndex, *exeData, random, generalRandom, inventory);

	const int creatureLevel = static_cast<int8_t>(input.readU8());
	DovraEntityUtils::addCreatureLoot(creatureLevel, static_cast<int>(input.readU32()), *exeData, random, generalRandom, inventory);

	const int charClassDefID = input.readU8() % CharacterClassLibrary::CLASS_COUNT;
	const int humanLevel = 1 + (input.readU8() % 20);
	DovraEntityUtils::addHumanEnemyLoot(charClassDefID, humanLevel, *exeData, random, inventory);
	DovraEntityUtils::addGuardLoot(input.readU8() % DovraEntityUtils::GUARD_TYPE_COUNT, *exeData, random, inventory);

	int kind, material, attribute, spell;
	DovraEntityUtils::pickMagicAccessoryOrTrinket(input.readU8(), *exeData, random, &kind, &material, &attribute, &spell);

	// The encounter rolls read the game's generator; a state of their own shows stuck ones too.
	DovraRandom encounterRandom(input.readU32());
	const int originX = static_cast<int16_t>(input.readU16());
	const int originZ = static_cast<int16_t>(input.readU16());
	int x, z;
	DovraEntityUtils::pickEncounterSpawnTile(originX, originZ, encounterRandom, &x, &z);
	DovraEntityUtils::pickGuardTier(*exeData, encounterRandom);

	volatile double weight = inventory.getWeight();
	static_cast<void>(weight);
	return 0;
}
