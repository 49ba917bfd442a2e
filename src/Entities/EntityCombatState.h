#ifndef ENTITY_COMBAT_STATE_H
#define ENTITY_COMBAT_STATE_H

struct EntityCombatState
{
	int level = 0;
	bool isDying = false;
	bool isDead = false;
	bool hasBeenLootedBefore = false; // Set by the first search of the corpse.
	double currentHealth = 0.0;
};

#endif
