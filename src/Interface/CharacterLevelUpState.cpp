#include "CharacterLevelUpState.h"

CharacterLevelUpState::CharacterLevelUpState()
    : derivedAttributes(), maxHealth(0), maxStamina(0), maxSpellPoints(0), bonusPoints(0), changedPoints()
{
}
