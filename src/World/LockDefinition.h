#ifndef LOCK_DEFINITION_H
#define LOCK_DEFINITION_H

// A locked door: its voxel, how hard it is to pick and the key that opens it.
struct LockDefinition
{
	int x, y, z;
	int lockLevel;
	int keyID; // -1 for none.

	LockDefinition()
	{
		this->x = 0;
		this->y = 0;
		this->z = 0;
		this->lockLevel = 0;
		this->keyID = -1;
	}
};

#endif
