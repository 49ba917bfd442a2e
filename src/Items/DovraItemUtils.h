#ifndef DOVRA_ITEM_UTILS_H
#define DOVRA_ITEM_UTILS_H

#include <array>

// The game's item numbering that its tables don't hold.
namespace DovraItemUtils
{
	constexpr int WEAPON_COUNT = 18;

	// Weapon IDs of the melee weapons, in item library order; 16 and 17 are the bows.
	constexpr std::array<int, 16> MeleeWeaponIDs = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15 };
	constexpr std::array<int, 2> BowWeaponIDs = { 16, 17 };

	// Piece 0 to 6 of the equipment index space is body armour, 7 to 10 a shield.
	constexpr int ARMOR_PIECE_COUNT = 7;
	constexpr int FIRST_SHIELD_INDEX = 7;
	constexpr int EQUIPMENT_INDEX_COUNT = 11;

	// Armour materials; the armour-class accessories use materials 3 to 7 of the material names.
	constexpr int MATERIAL_PLATE = 0;
	constexpr int MATERIAL_CHAIN = 1;
	constexpr int MATERIAL_LEATHER = 2;
} // namespace DovraItemUtils

#endif
