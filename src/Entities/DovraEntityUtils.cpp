#include <algorithm>
#include <array>
#include <iterator>
#include <string>
#include <vector>

#include "DovraEntityUtils.h"
#include "EntityDefinition.h"

#include "Assets/ExeData.h"
#include "Items/DovraItemUtils.h"
#include "Items/ItemInventory.h"
#include "Items/ItemLibrary.h"
#include "Math/DovraRandom.h"
#include "Math/Random.h"
#include "Stats/CharacterClassLibrary.h"
#include "WorldMap/DovraCityType.h"
#include "debug/Debug.h"
#include "utilities/Span.h"

namespace
{
	constexpr int CLASS_COUNT = CharacterClassLibrary::CLASS_COUNT;
	constexpr int WEAPON_COUNT = DovraItemUtils::WEAPON_COUNT;
	constexpr int EQUIPMENT_INDEX_COUNT = DovraItemUtils::EQUIPMENT_INDEX_COUNT;

	// An armour piece or shield exists in a material when its quality is below this.
	constexpr int ABSENT_QUALITY = 21;
	constexpr int MAXIMUM_WEAPON_QUALITY = 20;

	constexpr int LOOT_ROW_COUNT = 5;
	constexpr int LOOT_FLAG_COUNT = 4;
	constexpr int POTION_COUNT = 15;

	// Loot rows by interior type: crypts and towers 4, dungeons 3, noble houses 2, palaces 1, all others 0.
	constexpr int CONTAINER_LOOT_ROWS[] = { 4, 3, 0, 0, 0, 2, 1, 0, 0, 4 };

	// Class numbers with weapon rules of their own: class 13 always carries bow 17, and only class 0 may keep
	// weapon 0.
	constexpr int BOW_CLASS_ID = 13;
	constexpr int BOW_CLASS_WEAPON_ID = 17;
	constexpr int WEAPON_ZERO_CLASS_ID = 0;
	constexpr int GUARD_WEAPON_ID = 5;
	constexpr std::array<uint8_t, 4> ALL_SHIELDS = { 7, 8, 9, 10 };

	// The second generator step in one multiplication.
	constexpr uint32_t TWO_STEP_MULTIPLIER = 642910185;

	bool isOdd(int value)
	{
		return (value & 1) != 0;
	}

	// Class numbers come from the ID bytes of the executable and may lie past its per-class tables.
	bool isClassIDValid(int classID, const char *what)
	{
		if ((classID < 0) || (classID >= CLASS_COUNT))
		{
			DebugLogErrorFormat("Class number %d lies past the class tables; the %s is left out.", classID, what);
			return false;
		}

		return true;
	}

	bool isEquipmentIndexValid(int index, const char *what)
	{
		if ((index < 0) || (index >= EQUIPMENT_INDEX_COUNT))
		{
			DebugLogErrorFormat("The %s names equipment index %d, past the %d there are; it is left out.", what, index,
			                    EQUIPMENT_INDEX_COUNT);
			return false;
		}

		return true;
	}

	const std::array<uint8_t, 11> &getArmorQualities(int material, const ExeDataEquipment &equipment)
	{
		switch (material)
		{
		case DovraItemUtils::MATERIAL_PLATE:
			return equipment.plateArmorQualities;
		case DovraItemUtils::MATERIAL_CHAIN:
			return equipment.chainArmorQualities;
		case DovraItemUtils::MATERIAL_LEATHER:
			return equipment.leatherArmorQualities;
		default:
			DebugCrash("Unhandled return: " + std::to_string(material));
		}
	}

	// The first k whose cumulative chance lies above the roll, or -1 (logged) when none does.
	template <size_t N> int getCumulativeIndex(int roll, const std::array<uint8_t, N> &chances, const char *what)
	{
		for (int k = 0; k < static_cast<int>(N); k++)
		{
			if (roll < chances[k])
			{
				return k;
			}
		}

		DebugLogErrorFormat("The %s roll %d lies above every cumulative chance; no item is made.", what, roll);
		return -1;
	}

	template <typename Predicate> void addFirstItem(const Predicate &predicate, ItemInventory &inventory)
	{
		const int defID = ItemLibrary::getInstance().getFirstDefinitionIndexIf(predicate);
		if (defID >= 0)
		{
			inventory.insert(defID, 1);
		}
	}

	void addGold(int amount, ItemInventory &inventory)
	{
		if (amount < 1)
		{
			DebugLogErrorFormat("A gold amount of %d is no gold; nothing is added.", amount);
			return;
		}

		inventory.insert(ItemLibrary::getInstance().getGoldDefinitionID(), amount);
	}

	void addPotion(int index, ItemInventory &inventory)
	{
		addFirstItem([index](const ItemDefinition &def) { return (def.type == ItemType::Consumable) && (def.consumable.index == index); },
		             inventory);
	}

	void addWeapon(int weaponID, ItemInventory &inventory)
	{
		if (weaponID >= 0)
		{
			addFirstItem([weaponID](const ItemDefinition &def) { return (def.type == ItemType::Weapon) && (def.weapon.index == weaponID); },
			             inventory);
		}
	}

	void addArmor(int index, int material, ItemInventory &inventory)
	{
		addFirstItem([index, material](const ItemDefinition &def)
		             { return (def.type == ItemType::Armor) && (def.armor.index == index) && (def.armor.material == material); },
		             inventory);
	}

	void addShield(int index, ItemInventory &inventory)
	{
		if (index >= 0)
		{
			addFirstItem([index](const ItemDefinition &def) { return (def.type == ItemType::Shield) && (def.shield.index == index); },
			             inventory);
		}
	}

	// Equipment index i in plate: a shield for 7 to 10, a body piece otherwise.
	void addPlateArmorOrShield(int index, ItemInventory &inventory)
	{
		addFirstItem(
		    [index](const ItemDefinition &def)
		    {
			    return ((def.type == ItemType::Shield) && (def.shield.index == index)) ||
			           ((def.type == ItemType::Armor) && (def.armor.index == index) &&
			            (def.armor.material == DovraItemUtils::MATERIAL_PLATE));
		    },
		    inventory);
	}

	void addMagicItem(int kind, int material, int attribute, int spell, ItemInventory &inventory)
	{
		if (spell != -1)
		{
			addFirstItem([kind, spell](const ItemDefinition &def)
			             { return (def.type == ItemType::Trinket) && (def.trinket.kind == kind) && (def.trinket.spell == spell); },
			             inventory);
		}
		else if (attribute != -1)
		{
			addFirstItem(
			    [kind, attribute](const ItemDefinition &def)
			    { return (def.type == ItemType::Accessory) && (def.accessory.kind == kind) && (def.accessory.attribute == attribute); },
			    inventory);
		}
		else if (material != -1)
		{
			addFirstItem(
			    [kind, material](const ItemDefinition &def)
			    { return (def.type == ItemType::Accessory) && (def.accessory.kind == kind) && (def.accessory.material == material); },
			    inventory);
		}
	}

	void addMagicItemOfLevel(int itemLevel, const ExeData &exeData, DovraRandom &random, ItemInventory &inventory)
	{
		int kind, material, attribute, spell;
		DovraEntityUtils::pickMagicAccessoryOrTrinket(itemLevel, exeData, random, &kind, &material, &attribute, &spell);
		addMagicItem(kind, material, attribute, spell, inventory);
	}

	// Any armour piece, shield or weapon, drawn with the general generator.
	void addRandomEquipment(Random &generalRandom, ItemInventory &inventory)
	{
		const std::vector<int> defIDs = ItemLibrary::getInstance().getDefinitionIDsIf(
		    [](const ItemDefinition &def)
		    { return (def.type == ItemType::Armor) || (def.type == ItemType::Shield) || (def.type == ItemType::Weapon); });
		if (!defIDs.empty())
		{
			inventory.insert(defIDs[generalRandom.next(static_cast<int>(defIDs.size()))], 1);
		}
	}

	// From equipment index `index` upwards, the first plate piece or shield whose quality passes.
	template <typename QualityTest> int findPlateIndexFrom(int index, const ExeDataEquipment &equipment, const QualityTest &passes)
	{
		for (int i = index; i < EQUIPMENT_INDEX_COUNT; i++)
		{
			if (passes(equipment.plateArmorQualities[i]))
			{
				return i;
			}
		}

		return -1;
	}
} // namespace

int DovraEntityUtils::getHumanEnemyGold(int charClassDefID, const ExeData &exeData, DovraRandom &random)
{
	const CharacterClassDefinition &classDef = CharacterClassLibrary::getInstance().getDefinition(charClassDefID);
	int chanceIndex;
	switch (classDef.categoryID)
	{
	case CharacterClassDefinition::CATEGORY_THIEF:
		chanceIndex = 0;
		break;
	case CharacterClassDefinition::CATEGORY_MAGE:
		chanceIndex = 1;
		break;
	default:
		chanceIndex = 2;
		break;
	}

	const int chance = exeData.entities.humanEnemyGoldChances[chanceIndex];
	if (((random.next() % 100) + 1) >= chance)
	{
		return 0;
	}

	return (random.next() % 50) + 1;
}

void DovraEntityUtils::getHumanEnemyArmor(int classID, int level, const ExeData &exeData, DovraRandom &random,
                                          std::array<int16_t, ARMOR_SLOT_COUNT> &outArmorIDs, int *outMaterial)
{
	DebugAssert(level >= 1);
	if (!isClassIDValid(classID, "armour"))
	{
		return;
	}

	const ExeDataCharacterClasses &classes = exeData.characterClasses;
	const ExeDataEntities &entities = exeData.entities;
	const int armorCode = classes.allowedArmors[classID];
	if (armorCode >= 3)
	{
		if (armorCode > 3)
		{
			DebugLogErrorFormat("Class %d has armour code %d, which names no armour; it wears none.", classID, armorCode);
		}

		return;
	}

	// ID bytes 16 and 17 and the chain-capable classes may roll the better material, the more likely the higher
	// their level.
	const int id = classes.classNumbersToIDs[classID];
	const bool isChainCapable = std::find(entities.humanEnemyChainCapableClasses.begin(), entities.humanEnemyChainCapableClasses.end(),
	                                      id) != entities.humanEnemyChainCapableClasses.end();
	int threshold = 0;
	int baseMaterial = DovraItemUtils::MATERIAL_LEATHER;
	if ((id == 16) || (id == 17))
	{
		threshold = 10 * level;
		baseMaterial = DovraItemUtils::MATERIAL_CHAIN;
	}
	else if (isChainCapable)
	{
		threshold = 10 * level;
	}

	const int material = ((random.next() % 100) <= threshold) ? (baseMaterial - 1) : baseMaterial;
	const std::array<uint8_t, 11> &qualities = getArmorQualities(material, exeData.equipment);

	std::array<int, ARMOR_SLOT_COUNT> slots;
	std::fill(slots.begin(), slots.end(), -1);
	std::copy(entities.humanEnemyPrimaryArmorSlots.begin(), entities.humanEnemyPrimaryArmorSlots.end(), slots.begin());
	constexpr int SECONDARY_SLOT_LEVELS[] = { 5, 10, 15 };
	for (int i = 0; i < 3; i++)
	{
		if (level >= SECONDARY_SLOT_LEVELS[i])
		{
			slots[4 + i] = entities.humanEnemySecondaryArmorSlots[i];
		}
	}

	for (int i = 0; i < ARMOR_SLOT_COUNT; i++)
	{
		const int slot = slots[i];
		if ((slot >= 0) && isEquipmentIndexValid(slot, "human enemy armour slot"))
		{
			outArmorIDs[i] = static_cast<int16_t>((qualities[slot] < ABSENT_QUALITY) ? slot : -1);
		}
	}

	*outMaterial = material;
}

int DovraEntityUtils::getHumanEnemyWeapon(int classID, const ExeData &exeData, DovraRandom &random)
{
	if (!isClassIDValid(classID, "weapon"))
	{
		return -1;
	}

	if (classID == BOW_CLASS_ID)
	{
		// The game rolls here, but the class's weapon is fixed.
		random.next();
		return BOW_CLASS_WEAPON_ID;
	}

	const ExeDataCharacterClasses &classes = exeData.characterClasses;
	const int listIndex = classes.allowedWeaponsIndices[classID];
	for (int attempt = 0; attempt < MAX_DRAW_ATTEMPTS; attempt++)
	{
		int weaponID;
		if (listIndex < 0)
		{
			weaponID = (random.next() % 15) + 2;
		}
		else
		{
			DebugAssertIndex(listIndex, static_cast<int>(classes.allowedWeaponsLists.size()));
			const std::vector<uint8_t> &list = classes.allowedWeaponsLists[listIndex];
			if (list.empty())
			{
				DebugLogErrorFormat("Class %d's weapon list %d is empty; it carries no weapon.", classID, listIndex);
				return -1;
			}

			weaponID = list[random.next() % static_cast<int>(list.size())];
			if (weaponID >= WEAPON_COUNT)
			{
				DebugLogErrorFormat("Class %d's weapon list %d names weapon %d, past the %d weapons; it carries none.", classID, listIndex,
				                    weaponID, WEAPON_COUNT);
				return -1;
			}
		}

		// The game takes one more roll: below 3 it keeps the weapon, otherwise a non-magic pick of the given
		// weapon hands it back unchanged, so either way it stays.
		random.next();

		if ((classID == WEAPON_ZERO_CLASS_ID) || (weaponID != 0))
		{
			return weaponID;
		}
	}

	DebugLogWarningFormat("Class %d drew weapon 0 %d times; it carries no weapon.", classID, MAX_DRAW_ATTEMPTS);
	return -1;
}

int DovraEntityUtils::pickNonMagicWeapon(int weaponQualityThreshold, int weaponID, const ExeData &exeData, DovraRandom &random)
{
	DebugAssert(weaponQualityThreshold >= 1);
	if (weaponID != -1)
	{
		DebugAssertIndex(weaponID, WEAPON_COUNT);
		return weaponID;
	}

	const std::array<uint8_t, WEAPON_COUNT> &qualities = exeData.equipment.weaponQualities;
	for (int i = 0; i < WEAPON_COUNT; i++)
	{
		if (qualities[i] > MAXIMUM_WEAPON_QUALITY)
		{
			DebugLogErrorFormat("Weapon %d has quality %d, above the highest of %d; no weapon is drawn.", i, qualities[i],
			                    MAXIMUM_WEAPON_QUALITY);
			return -1;
		}
	}

	for (int attempt = 0; attempt < MAX_DRAW_ATTEMPTS; attempt++)
	{
		const int candidate = random.next() % WEAPON_COUNT;
		if (qualities[candidate] <= weaponQualityThreshold)
		{
			return candidate;
		}
	}

	DebugLogWarningFormat("No weapon of quality %d or less in %d draws.", weaponQualityThreshold, MAX_DRAW_ATTEMPTS);
	return -1;
}

int DovraEntityUtils::getHumanEnemyShield(int classID, int weaponID, const ExeData &exeData, DovraRandom &random)
{
	const ExeDataEquipment &equipment = exeData.equipment;
	if (weaponID >= 0)
	{
		DebugAssertIndex(weaponID, WEAPON_COUNT);
		if (equipment.weaponHandednesses[weaponID] == 2)
		{
			return -1;
		}
	}

	if (!isClassIDValid(classID, "shield"))
	{
		return -1;
	}

	// A class without a list of its own may carry any of the four shields.
	const ExeDataCharacterClasses &classes = exeData.characterClasses;
	const int listIndex = classes.allowedShieldsIndices[classID];
	Span<const uint8_t> shields(ALL_SHIELDS.data(), static_cast<int>(ALL_SHIELDS.size()));
	if (listIndex >= 0)
	{
		DebugAssertIndex(listIndex, static_cast<int>(classes.allowedShieldsLists.size()));
		const std::vector<uint8_t> &list = classes.allowedShieldsLists[listIndex];
		shields = Span<const uint8_t>(list.data(), static_cast<int>(list.size()));
	}

	if (shields.getCount() == 0)
	{
		return -1;
	}

	const int shieldID = shields[random.next() % shields.getCount()];
	if (!isEquipmentIndexValid(shieldID, "shield list"))
	{
		return -1;
	}

	return (equipment.plateArmorQualities[shieldID] < ABSENT_QUALITY) ? shieldID : -1;
}

void DovraEntityUtils::pickMagicAccessoryOrTrinket(int itemLevel, const ExeData &exeData, DovraRandom &random, int *outKind,
                                                   int *outMaterial, int *outAttribute, int *outSpell)
{
	*outKind = -1;
	*outMaterial = -1;
	*outAttribute = -1;
	*outSpell = -1;

	const ExeDataEquipment &equipment = exeData.equipment;
	switch (random.next() % 3)
	{
	case 0:
	{
		const int kind = getCumulativeIndex(random.next() % 100, equipment.spellcastingItemCumulativeChances, "trinket kind");
		if (kind < 0)
		{
			return;
		}

		Span<const uint8_t> qualities, spells;
		switch (random.next() % 3)
		{
		case 0:
			qualities = Span<const uint8_t>(equipment.spellcastingItemAttackSpellQualities.data(), 15);
			spells = Span<const uint8_t>(equipment.spellcastingItemAttackSpellSpells.data(), 15);
			break;
		case 1:
			qualities = Span<const uint8_t>(equipment.spellcastingItemDefensiveSpellQualities.data(), 9);
			spells = Span<const uint8_t>(equipment.spellcastingItemDefensiveSpellSpells.data(), 9);
			break;
		default:
			qualities = Span<const uint8_t>(equipment.spellcastingItemMiscSpellQualities.data(), 8);
			spells = Span<const uint8_t>(equipment.spellcastingItemMiscSpellSpells.data(), 8);
			break;
		}

		const bool validSpellExists =
		    std::any_of(qualities.begin(), qualities.end(), [itemLevel](uint8_t quality) { return quality <= itemLevel; });
		if (!validSpellExists)
		{
			DebugLogErrorFormat("No trinket spell has a quality of %d or less; no trinket is made.", itemLevel);
			return;
		}

		for (int attempt = 0; attempt < MAX_DRAW_ATTEMPTS; attempt++)
		{
			const int i = random.next() % qualities.getCount();
			if (qualities[i] <= itemLevel)
			{
				*outKind = kind;
				*outSpell = spells[i];
				return;
			}
		}

		DebugLogWarningFormat("No trinket spell of quality %d or less in %d draws.", itemLevel, MAX_DRAW_ATTEMPTS);
		return;
	}
	case 1:
	{
		if (itemLevel < 7)
		{
			return;
		}

		const int kind = getCumulativeIndex(random.next() % 100, equipment.enhancementItemCumulativeChances, "accessory kind");
		if (kind < 0)
		{
			return;
		}

		*outKind = kind;
		*outAttribute = random.next() & 7;
		return;
	}
	default:
	{
		const int kind = random.next() & 3;
		// The five chances stand for the armour-class materials 3 to 7.
		const int materialIndex =
		    getCumulativeIndex((random.next() % 24) + 76, equipment.armorClassItemMaterialChances, "accessory material");
		if (materialIndex < 0)
		{
			return;
		}

		*outKind = kind;
		*outMaterial = 3 + materialIndex;
		return;
	}
	}
}

int DovraEntityUtils::getContainerLootRow(int interiorType)
{
	const int rowCount = static_cast<int>(std::size(CONTAINER_LOOT_ROWS));
	return ((interiorType >= 0) && (interiorType < rowCount)) ? CONTAINER_LOOT_ROWS[interiorType] : 0;
}

void DovraEntityUtils::addContainerLoot(int interiorType, int cityType, int levelIndex, const ExeData &exeData, DovraRandom &random,
                                        Random &generalRandom, ItemInventory &inventory)
{
	const int row = getContainerLootRow(interiorType);
	static_assert(std::tuple_size_v<decltype(ExeDataItems::lootChances)> == (LOOT_ROW_COUNT * LOOT_FLAG_COUNT));
	bool flags[LOOT_FLAG_COUNT];
	for (int k = 0; k < LOOT_FLAG_COUNT; k++)
	{
		flags[k] = (random.next() % 100) < exeData.items.lootChances[(row * LOOT_FLAG_COUNT) + k];
	}

	const bool isVillage = cityType == static_cast<int>(DovraCityType::Village);
	const ExeDataEquipment &equipment = exeData.equipment;

	if (flags[0])
	{
		int gold = 0;
		switch (row)
		{
		case 0:
		case 2:
		{
			const int value = (random.next() % 9) + 2;
			gold = isVillage ? (value / 2) : (2 * value);
			gold *= (row == 2) ? 10 : 1;
			break;
		}
		case 1:
			DebugAssertIndex(cityType, static_cast<int>(exeData.items.palaceGoldValues.size()));
			gold = exeData.items.palaceGoldValues[cityType];
			break;
		default:
			gold = (random.next() % 100) + (levelIndex * levelIndex) + 1;
			break;
		}

		addGold(gold, inventory);
	}

	if (flags[1])
	{
		if (isOdd(random.next()))
		{
			int itemLevel = 0;
			switch (row)
			{
			case 0:
				itemLevel = (random.next() % 5) + 1;
				break;
			case 1:
				itemLevel = (cityType == static_cast<int>(DovraCityType::CityState)) ? 16
				            : (cityType == static_cast<int>(DovraCityType::Town))    ? 14
				                                                                     : 12;
				break;
			case 2:
				itemLevel = (random.next() % 9) + 2;
				break;
			case 3:
				itemLevel = (levelIndex * 5) + 5;
				break;
			default:
				itemLevel = levelIndex * 3;
				break;
			}

			if (itemLevel > 2)
			{
				addMagicItemOfLevel(itemLevel, exeData, random, inventory);
			}
		}
		else
		{
			addPotion(random.next() % POTION_COUNT, inventory);
		}
	}

	if (flags[2])
	{
		if (isOdd(random.next()))
		{
			addWeapon(pickNonMagicWeapon(16, -1, exeData, random), inventory);
		}
		else
		{
			const int index =
			    findPlateIndexFrom(random.next() % EQUIPMENT_INDEX_COUNT, equipment, [](int quality) { return quality < 17; });
			if (index >= 0)
			{
				addPlateArmorOrShield(index, inventory);
			}
		}
	}

	if (flags[3])
	{
		addRandomEquipment(generalRandom, inventory);
	}
}

void DovraEntityUtils::addCreatureLoot(int level, int lootChance, const ExeData &exeData, DovraRandom &random, Random &generalRandom,
                                       ItemInventory &inventory)
{
	if (level < 0)
	{
		DebugLogErrorFormat("A creature of level %d carries nothing.", level);
		return;
	}

	const auto getChance = [lootChance](int byteIndex)
	{ return static_cast<int>((static_cast<uint32_t>(lootChance) >> (byteIndex * 8)) & 0xFF); };
	const int magicChance = getChance(1);
	const int equipmentChance = getChance(2);
	const int randomEquipmentChance = getChance(3);

	if (level >= 3)
	{
		if ((random.next() % 100) < magicChance)
		{
			if (isOdd(random.next()))
			{
				addMagicItemOfLevel(level + 1, exeData, random, inventory);
			}
			else
			{
				addPotion(random.next() % POTION_COUNT, inventory);
			}
		}
	}

	if ((random.next() % 100) < equipmentChance)
	{
		const int qualityLimit = level + 1;
		constexpr int ROUND_COUNT = 20;
		for (int round = 0; round < ROUND_COUNT; round++)
		{
			if (isOdd(random.next()))
			{
				addWeapon(pickNonMagicWeapon(qualityLimit, -1, exeData, random), inventory);
				break;
			}

			const int index = findPlateIndexFrom(random.next() % EQUIPMENT_INDEX_COUNT, exeData.equipment,
			                                     [qualityLimit](int quality) { return quality <= qualityLimit; });
			if (index >= 0)
			{
				addPlateArmorOrShield(index, inventory);
				break;
			}
		}
	}

	if (level >= 7)
	{
		if ((random.next() % 100) < randomEquipmentChance)
		{
			addRandomEquipment(generalRandom, inventory);
		}
	}
}

void DovraEntityUtils::addHumanEnemyLoot(int charClassDefID, int level, const ExeData &exeData, DovraRandom &random,
                                         ItemInventory &inventory)
{
	const int classID = CharacterClassLibrary::getInstance().getDefinition(charClassDefID).classID;
	const int gold = getHumanEnemyGold(charClassDefID, exeData, random);
	if (gold >= 1)
	{
		addGold(gold, inventory);
	}

	std::array<int16_t, ARMOR_SLOT_COUNT> armorIDs;
	std::fill(armorIDs.begin(), armorIDs.end(), static_cast<int16_t>(-1));
	int material = -1;
	getHumanEnemyArmor(classID, level, exeData, random, armorIDs, &material);
	for (const int16_t armorID : armorIDs)
	{
		if (armorID != -1)
		{
			addArmor(armorID, material, inventory);
		}
	}

	const int weaponID = getHumanEnemyWeapon(classID, exeData, random);
	addWeapon(weaponID, inventory);
	addShield(getHumanEnemyShield(classID, weaponID, exeData, random), inventory);
}

void DovraEntityUtils::addGuardLoot(int guardType, const ExeData &exeData, DovraRandom &random, ItemInventory &inventory)
{
	DebugAssertIndex(guardType, GUARD_TYPE_COUNT);
	const ExeDataEquipment &equipment = exeData.equipment;
	const ExeDataEntities &entities = exeData.entities;

	// The guard type is the material: plate, chain or leather.
	const int material = guardType;
	const std::array<uint8_t, 11> &qualities = getArmorQualities(material, equipment);
	for (const uint8_t armorID : entities.guardArmorIDs)
	{
		if (isEquipmentIndexValid(armorID, "guard armour") && (qualities[armorID] < ABSENT_QUALITY))
		{
			addArmor(armorID, material, inventory);
		}
	}

	addWeapon(pickNonMagicWeapon(1, GUARD_WEAPON_ID, exeData, random), inventory);

	const int shieldID = entities.guardShieldIDs[guardType];
	if (isEquipmentIndexValid(shieldID, "guard shield") && (equipment.plateArmorQualities[shieldID] < ABSENT_QUALITY))
	{
		addShield(shieldID, inventory);
	}
}

void DovraEntityUtils::addEntityLoot(const EntityDefinition &entityDef, const LootInfo &lootInfo, const ExeData &exeData,
                                     DovraRandom &random, Random &generalRandom, ItemInventory &inventory)
{
	if (entityDef.type == EntityDefinitionType::Enemy)
	{
		switch (entityDef.enemy.type)
		{
		case EnemyEntityDefinitionType::Creature:
			addCreatureLoot(lootInfo.level, lootInfo.creatureLootChance, exeData, random, generalRandom, inventory);
			return;
		case EnemyEntityDefinitionType::Human:
			if (lootInfo.guardType >= 0)
			{
				addGuardLoot(lootInfo.guardType, exeData, random, inventory);
			}
			else
			{
				addHumanEnemyLoot(entityDef.enemy.charClassDefID, lootInfo.level, exeData, random, inventory);
			}

			return;
		}

		DebugCrash("Not implemented: " + std::to_string(static_cast<int>(entityDef.enemy.type)));
	}

	// The player's dropped items stay as they are.
	if ((entityDef.type == EntityDefinitionType::Container) && (entityDef.container.type == ContainerEntityDefinitionType::Pile) &&
	    !entityDef.container.isLevelPile)
	{
		return;
	}

	addContainerLoot(lootInfo.interiorType, lootInfo.cityType, lootInfo.levelIndex, exeData, random, generalRandom, inventory);
}

bool DovraEntityUtils::pickEncounterSpawnTile(int originX, int originZ, DovraRandom &random, int *outX, int *outZ)
{
	// The game's tile key of a position, worked on 16-bit values: x tile in the high byte, z tile doubled below it.
	const auto getTileKey = [](int x, int z)
	{
		const uint32_t xPart = (static_cast<uint32_t>(static_cast<uint16_t>(x)) << 1) & 0xFF00u;
		const uint32_t zPart = static_cast<uint32_t>(static_cast<int16_t>(z) >> 7) << 1;
		return static_cast<uint16_t>(xPart + zPart);
	};

	const uint16_t originKey = getTileKey(originX, originZ);
	constexpr int SHIFTS[] = { 22, 19, 17 };
	constexpr int TRIES_PER_SHIFT = 40;
	uint32_t state = random.getState();
	for (const int shift : SHIFTS)
	{
		for (int i = 0; i < TRIES_PER_SHIFT; i++)
		{
			// The two generator steps ahead of the state, as signed numbers, give the offsets.
			const int zOffset = static_cast<int32_t>(state * DovraRandom::MULTIPLIER) >> shift;
			const int xOffset = static_cast<int32_t>(state * TWO_STEP_MULTIPLIER) >> shift;
			state *= TWO_STEP_MULTIPLIER;

			const int x = originX + xOffset;
			const int z = originZ + zOffset;
			if (getTileKey(x, z) != originKey)
			{
				random.setState(state);
				*outX = x;
				*outZ = z;
				return true;
			}
		}
	}

	random.setState(state);
	return false;
}

int DovraEntityUtils::pickGuardTier(const ExeData &exeData, DovraRandom &random)
{
	const int roll = random.next() % 100;
	const std::array<uint8_t, 3> &chances = exeData.entities.guardTypeChances;
	for (int tier = 0; tier < static_cast<int>(chances.size()); tier++)
	{
		if (roll <= chances[tier])
		{
			return tier;
		}
	}

	DebugLogErrorFormat("The guard tier roll %d lies above every guard type chance; no guards come.", roll);
	return -1;
}
