#include "CharacterLevelUpState.h"

CharacterLevelUpState::CharacterLevelUpState() : maxHealth(0), maxStamina(0), maxSpellPoints(0), attributePoints(0), reserved() {}
