#include <array>
#include <cstdint>
#include <cstdio>
#include <numeric>

#include "CharacterClassLibrary.h"

#include "Assets/ExeData.h"
#include "debug/Debug.h"

namespace
{
	constexpr uint8_t CLASS_ID_MASK = 0x1F;
	constexpr uint8_t CASTS_MAGIC_BIT = 0x20;
	constexpr uint8_t ID_BYTE_BIT6 = 0x40;

	// The ID bytes and class numbers that the class rules single out.
	constexpr uint8_t FULL_SPELL_POINTS_ID_BYTE = 0xE6;
	constexpr uint8_t TRIPLE_SPELL_POINTS_ID_BYTE = 0x23;
	constexpr int NO_REST_SPELL_POINTS_CLASS_ID = 3;
	constexpr int REST_HEALING_CLASS_ID = 4;
	constexpr int HIGH_JUMP_CLASS_ID = 9;

	constexpr const char *CATEGORY_NAMES[] = { "Mage", "Thief", "Warrior" };
	constexpr int CLASSES_PER_CATEGORY = 6;
	constexpr int WEAPON_COUNT = 18;

	std::vector<int> makeAllowedArmors(int position, uint8_t armorCode)
	{
		switch (armorCode)
		{
		case 0:
			return { 2, 1, 0 };
		case 1:
			return { 2, 1 };
		case 2:
			return { 2 };
		case 3:
			return {};
		default:
			DebugLogErrorFormat("Class %d has armour code %d, which names no armour list; it may wear none.", position, armorCode);
			return {};
		}
	}

	// The bytes of the class's list, or allValues for a class without a list of its own.
	template <size_t N>
	std::vector<int16_t> makeAllowedList(int listIndex, const std::array<std::vector<uint8_t>, N> &lists, std::vector<int16_t> allValues)
	{
		if (listIndex < 0)
		{
			return allValues;
		}

		DebugAssertIndex(listIndex, static_cast<int>(N));
		const std::vector<uint8_t> &list = lists[listIndex];
		return std::vector<int16_t>(list.begin(), list.end());
	}

	double getSpellPointsMultiplier(int position, uint8_t idByte, const ExeDataCharacterClasses &classes)
	{
		if ((idByte & CASTS_MAGIC_BIT) == 0)
		{
			return 0.0;
		}

		if (idByte == FULL_SPELL_POINTS_ID_BYTE)
		{
			return 1.0;
		}

		const int classID = idByte & CLASS_ID_MASK;
		if (classID >= static_cast<int>(classes.magicClassIntelligenceMultipliers.size()))
		{
			DebugLogErrorFormat("Magic class %d has class number %d, past the intelligence multipliers; it gets 1.75.", position, classID);
			return 1.75;
		}

		if (idByte == TRIPLE_SPELL_POINTS_ID_BYTE)
		{
			return 3.0;
		}

		switch (classes.magicClassIntelligenceMultipliers[classID])
		{
		case 0:
			return 1.5;
		case 2:
			return 2.0;
		default:
			return 1.75;
		}
	}
} // namespace

void CharacterClassLibrary::init(const ExeData &exeData)
{
	const ExeDataCharacterClasses &classes = exeData.characterClasses;
	std::vector<int16_t> allWeapons(WEAPON_COUNT);
	std::iota(allWeapons.begin(), allWeapons.end(), static_cast<int16_t>(0));

	this->definitions.clear();
	for (int p = 0; p < CLASS_COUNT; p++)
	{
		const uint8_t idByte = classes.classNumbersToIDs[p];
		CharacterClassDefinition def;
		std::snprintf(def.name, sizeof(def.name), "%s", classes.classNames[p].c_str());
		def.categoryID = p / CLASSES_PER_CATEGORY;
		std::snprintf(def.categoryName, sizeof(def.categoryName), "%s", CATEGORY_NAMES[def.categoryID]);
		std::snprintf(def.preferredAttributes, sizeof(def.preferredAttributes), "%s", classes.preferredAttributes[p].c_str());
		def.allowedArmors = makeAllowedArmors(p, classes.allowedArmors[p]);
		def.allowedShields = makeAllowedList(classes.allowedShieldsIndices[p], classes.allowedShieldsLists, { 7, 8, 9, 10 });
		def.allowedWeapons = makeAllowedList(classes.allowedWeaponsIndices[p], classes.allowedWeaponsLists, allWeapons);
		def.castsMagic = (idByte & CASTS_MAGIC_BIT) != 0;
		def.healthDie = classes.healthDice[p];
		def.spellPointsMultiplier = getSpellPointsMultiplier(p, idByte, classes);
		def.initialExperienceCap = classes.initialExperienceCaps[p];
		def.thievingDivisor = classes.thievingDivisors[p];
		def.idByteBit6 = (idByte & ID_BYTE_BIT6) != 0;
		def.classID = idByte & CLASS_ID_MASK;
		def.jumpMultiplier = (def.classID == HIGH_JUMP_CLASS_ID) ? 4.0 : 1.0;
		def.regainsSpellPointsOnRest = def.castsMagic && (def.classID != NO_REST_SPELL_POINTS_CLASS_ID);
		def.restHealingBonus = (def.classID == REST_HEALING_CLASS_ID) ? 20 : 0;
		this->definitions.push_back(std::move(def));
	}
}

int CharacterClassLibrary::getDefinitionCount() const
{
	return static_cast<int>(this->definitions.size());
}

const CharacterClassDefinition &CharacterClassLibrary::getDefinition(int charClassDefID) const
{
	DebugAssertIndex(charClassDefID, this->getDefinitionCount());
	return this->definitions[charClassDefID];
}
