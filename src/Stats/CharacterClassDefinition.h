#ifndef CHARACTER_CLASS_DEFINITION_H
#define CHARACTER_CLASS_DEFINITION_H

#include <cstdint>
#include <vector>

// One of the game's character classes as its tables give it. A class's position in the class library is its
// character class ID; classID is the executable's own number for it (the low five bits of its ID byte),
// which the class rules compare against.
struct CharacterClassDefinition
{
	static constexpr int CATEGORY_MAGE = 0;
	static constexpr int CATEGORY_THIEF = 1;
	static constexpr int CATEGORY_WARRIOR = 2;

	char name[64];
	int categoryID; // Mage, thief or warrior.
	char categoryName[64];
	char preferredAttributes[128];
	std::vector<int> allowedArmors;      // Armour materials (0 plate, 1 chain, 2 leather).
	std::vector<int16_t> allowedShields; // Shield IDs of the equipment index space (7 to 10).
	std::vector<int16_t> allowedWeapons; // Weapon IDs (0 to 17).
	bool castsMagic;
	int healthDie;
	double spellPointsMultiplier; // Factor on intelligence; 0 for classes without magic.
	int initialExperienceCap;
	int thievingDivisor;
	bool idByteBit6;
	double jumpMultiplier;
	bool regainsSpellPointsOnRest;
	int restHealingBonus;
	int classID;

	CharacterClassDefinition();

	int getAllowedArmorCount() const;
	int getAllowedArmor(int index) const; // A bad index is fatal.
	int getAllowedShieldCount() const;
	int getAllowedShield(int index) const;
	int getAllowedWeaponCount() const;
	int getAllowedWeapon(int index) const;
};

#endif
