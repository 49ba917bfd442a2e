#ifndef ENTITY_BEHAVIOR_STATE_H
#define ENTITY_BEHAVIOR_STATE_H

#include <cstdint>

enum class EntityBehaviorStateType
{
	Enemy = 0,
	Citizen = 1
};

// What an entity that can be killed is doing; the per-frame behaviour gives mode its meaning.
struct EntityBehaviorState
{
	EntityBehaviorStateType type = EntityBehaviorStateType::Enemy;
	int mode = 0;
	uint8_t citizenDirectionIndex = 0;     // Into CitizenDirections.
	double secondsTillCreatureSound = 0.0; // Infinite for an entity that makes no idle sound.
	double secondsTillAttack = 0.0;        // An attacking enemy's pause before its next blow.
	bool hasAttackHit = false;             // The current attack animation has reached its hit moment.
};

#endif
