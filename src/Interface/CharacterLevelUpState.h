#ifndef CHARACTER_LEVEL_UP_STATE_H
#define CHARACTER_LEVEL_UP_STATE_H

#include <array>
#include <cstdint>

#include "Stats/PrimaryAttributes.h"

// The player as the "LevelUp" screen finds it and the points it hands out; Game holds at most one, from the
// close of the level-up pop-up until the screen is done.
struct CharacterLevelUpState
{
	PrimaryAttributes attributes;
	std::array<int32_t, PrimaryAttributes::COUNT> derivedAttributes; // Recomputed by the screen.
	int32_t maxHealth;                                               // After the level's gain; shown only.
	int32_t maxStamina;
	int32_t maxSpellPoints;
	int32_t bonusPoints;                                         // Still to distribute.
	std::array<int32_t, PrimaryAttributes::COUNT> changedPoints; // Given per attribute on the screen.

	// All zero but the attributes, which are the default ones.
	CharacterLevelUpState();
};

#endif
