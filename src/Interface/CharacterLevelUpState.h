#ifndef CHARACTER_LEVEL_UP_STATE_H
#define CHARACTER_LEVEL_UP_STATE_H

#include <array>
#include <cstdint>

#include "Stats/PrimaryAttributes.h"

// The player as the "LevelUp" screen finds it and the points it hands out; Game holds at most one, from the
// close of the level-up pop-up until the screen is done.
struct CharacterLevelUpState
{
	static constexpr int RESERVED_BYTE_COUNT = 32;

	PrimaryAttributes attributes;
	int32_t maxHealth;
	int32_t maxStamina;
	int32_t maxSpellPoints;
	int32_t attributePoints; // Still to distribute.
	std::array<uint8_t, RESERVED_BYTE_COUNT> reserved;

	// All zero but the attributes, which are the default ones.
	CharacterLevelUpState();
};

#endif
