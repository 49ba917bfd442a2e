#include "CharacterRaceDefinition.h"

CharacterRaceDefinition::CharacterRaceDefinition()
{
	this->raceID = -1;
	this->singularName[0] = '\0';
	this->pluralName[0] = '\0';
	this->swimmingMoveSpeed = 0.0;
	this->swimmingStaminaMultiplier = 0.0;
	this->jumpMultiplier = 1.0;
}
