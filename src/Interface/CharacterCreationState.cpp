#include "CharacterCreationState.h"

CharacterCreationState::CharacterCreationState()
    : name(), classDefID(-1), raceID(-1), portraitID(-1), male(false), derivedAttributes(), maxHealth(0), maxStamina(0), maxSpellPoints(0),
      gold(0), bonusPoints(0), changedPoints()
{
}
