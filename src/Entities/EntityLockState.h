#ifndef ENTITY_LOCK_STATE_H
#define ENTITY_LOCK_STATE_H

struct EntityLockState
{
	bool isLocked = false;
};

#endif
