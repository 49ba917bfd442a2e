#ifndef PRIMARY_ATTRIBUTE_POINTS_RECORD_H
#define PRIMARY_ATTRIBUTE_POINTS_RECORD_H

#include <array>
#include <cstdint>

#include "CharacterCreationState.h"
#include "CharacterLevelUpState.h"

#include "Stats/PrimaryAttributes.h"

// The fields of a record whose bonus points are given out one at a time: the new character's on the attribute
// screen, the pending level's on the level-up screen. A view; the record must outlive it.
struct PrimaryAttributePointsRecord
{
	PrimaryAttributes &attributes;
	std::array<int32_t, PrimaryAttributes::COUNT> &derivedAttributes;
	int32_t &maxStamina;
	int32_t &maxSpellPoints;
	int32_t &bonusPoints;
	std::array<int32_t, PrimaryAttributes::COUNT> &changedPoints;

	explicit PrimaryAttributePointsRecord(CharacterCreationState &state);
	explicit PrimaryAttributePointsRecord(CharacterLevelUpState &state);
};

#endif
