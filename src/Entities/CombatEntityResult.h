#ifndef COMBAT_ENTITY_RESULT_H
#define COMBAT_ENTITY_RESULT_H

#include "Collision/EntityRayCastView.h"

enum class CombatResultSourceType
{
	Melee = 0,
	Arrow = 1,
	Spell = 2
};

// An entity reached by the player's swing or by a projectile, processed after the physics step.
struct CombatEntityResult
{
	EntityInstanceID entityInstID;
	CombatResultSourceType sourceType;
	int value; // -1 for a swing, else the projectile entity's instance ID.
};

#endif
