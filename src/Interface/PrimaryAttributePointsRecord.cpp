#include "PrimaryAttributePointsRecord.h"

PrimaryAttributePointsRecord::PrimaryAttributePointsRecord(CharacterCreationState &state)
    : attributes(state.attributes), derivedAttributes(state.derivedAttributes), maxStamina(state.maxStamina),
      maxSpellPoints(state.maxSpellPoints), bonusPoints(state.bonusPoints), changedPoints(state.changedPoints)
{
}

PrimaryAttributePointsRecord::PrimaryAttributePointsRecord(CharacterLevelUpState &state)
    : attributes(state.attributes), derivedAttributes(state.derivedAttributes), maxStamina(state.maxStamina),
      maxSpellPoints(state.maxSpellPoints), bonusPoints(state.bonusPoints), changedPoints(state.changedPoints)
{
}
