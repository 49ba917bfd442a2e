#ifndef CHARACTER_CREATION_STATE_H
#define CHARACTER_CREATION_STATE_H

#include <array>
#include <cstdint>

#include "Stats/PrimaryAttributes.h"

// Everything chosen so far on the way from New Game to the start of the game; Game holds at most one.
struct CharacterCreationState
{
	static constexpr int MAX_NAME_LENGTH = 25;

	char name[MAX_NAME_LENGTH + 1]; // NUL-terminated.
	int32_t classDefID;             // Index into the class library; -1 until a class is picked, like the two below.
	int32_t raceID;
	int32_t portraitID;
	bool male;
	PrimaryAttributes attributes;
	std::array<int32_t, PrimaryAttributes::COUNT> derivedAttributes;
	int32_t maxHealth;
	int32_t maxStamina;
	int32_t maxSpellPoints;
	int32_t gold;
	int32_t bonusPoints;                                         // Not yet given to an attribute.
	std::array<int32_t, PrimaryAttributes::COUNT> changedPoints; // Bonus points added per attribute.

	// All zero but the three identifiers.
	CharacterCreationState();
};

#endif
