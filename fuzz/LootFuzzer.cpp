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

	template <typename T, size_t N> void readBytes(TestKit::FuzzInput &input, std::array<T, N> &values)
	{
		for (T &value : values)
		{
			value = static_cast<T>(input.readU8());
		}
	}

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

	uint32_t readU32(TestKit::FuzzInput &input)
	{
		const uint32_t low = input.readU16();
		return low | (static_cast<uint32_t>(input.readU16()) << 16);
	}

	void readTables(TestKit::FuzzInput &input, ExeData &data)
	{
		ExeDataCharacterClasses &classes = data.characterClasses;
		readBytes(input, classes.allowedArmors);
		readBytes(input, classes.classNumbersToIDs);
		readBytes(input, classes.magicClassIntelligenceMultipliers);
		readLists(input, classes.allowedShieldsLists);
		readLists(input, classes.allowedWeaponsLists);
		readListIndices(input, classes.allowedShieldsIndices, static_cast<int>(classes.allowedShieldsLists.size()));
		readListIndices(input, classes.allowedWeaponsIndices, static_cast<int>(classes.allowedWeaponsLists.size()));

		ExeDataEquipment &equipment = data.equipment;
		readBytes(input, equipment.plateArmorQualities);
		readBytes(input, equipment.chainArmorQualities);
		readBytes(input, equipment.leatherArmorQualities);
		readBytes(input, equipment.weaponQualities);
		readBytes(input, equipment.weaponHandednesses);
		readBytes(input, equipment.spellcastingItemCumulativeChances);
		readBytes(input, equipment.enhancementItemCumulativeChances);
		readBytes(input, equipment.armorClassItemMaterialChances);
		readBytes(input, equipment.spellcastingItemAttackSpellQualities);
		readBytes(input, equipment.spellcastingItemAttackSpellSpells);
		readBytes(input, equipment.spellcastingItemDefensiveSpellQualities);
		readBytes(input, equipment.spellcastingItemDefensiveSpellSpells);
		readBytes(input, equipment.spellcastingItemMiscSpellQualities);
		readBytes(input, equipment.spellcastingItemMiscSpellSpells);

		readBytes(input, data.items.lootChances);
		for (uint16_t &value : data.items.palaceGoldValues)
		{
			value = input.readU16();
		}

		ExeDataEntities &entities = data.entities;
		readBytes(input, entities.humanEnemyGoldChances);
		readBytes(input, entities.humanEnemyChainCapableClasses);
		readBytes(input, entities.humanEnemyPrimaryArmorSlots);
		readBytes(input, entities.humanEnemySecondaryArmorSlots);
		readBytes(input, entities.guardArmorIDs);
		readBytes(input, entities.guardShieldIDs);
		readBytes(input, entities.guardTypeChances);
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

	DovraRandom random(readU32(input));
	Random generalRandom(readU32(input));
	ItemInventory inventory;

	const int interiorType = (input.readU8() % 12) - 1;
	const int cityType = input.readU8() % 3;
	const int levelIndex = input.readU8() % 8;
	DovraEntityUtils::addContainerLoot(interiorType, cityType, levelIndex, *exeData, random, generalRandom, inventory);

	const int creatureLevel = static_cast<int8_t>(input.readU8());
	DovraEntityUtils::addCreatureLoot(creatureLevel, static_cast<int>(readU32(input)), *exeData, random, generalRandom, inventory);

	const int charClassDefID = input.readU8() % CharacterClassLibrary::CLASS_COUNT;
	const int humanLevel = 1 + (input.readU8() % 20);
	DovraEntityUtils::addHumanEnemyLoot(charClassDefID, humanLevel, *exeData, random, inventory);
	DovraEntityUtils::addGuardLoot(input.readU8() % DovraEntityUtils::GUARD_TYPE_COUNT, *exeData, random, inventory);

	int kind, material, attribute, spell;
	DovraEntityUtils::pickMagicAccessoryOrTrinket(input.readU8(), *exeData, random, &kind, &material, &attribute, &spell);

	// The encounter rolls read the game's generator; a state of their own shows stuck ones too.
	DovraRandom encounterRandom(readU32(input));
	const int originX = static_cast<int16_t>(input.readU16());
	const int originZ = static_cast<int16_t>(input.readU16());
	int x, z;
	DovraEntityUtils::pickEncounterSpawnTile(originX, originZ, encounterRandom, &x, &z);
	DovraEntityUtils::pickGuardTier(*exeData, encounterRandom);

	volatile double weight = inventory.getWeight();
	static_cast<void>(weight);
	return 0;
}
