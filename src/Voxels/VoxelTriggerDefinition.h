#ifndef VOXEL_TRIGGER_DEFINITION_H
#define VOXEL_TRIGGER_DEFINITION_H

#include <string>

// What touching a trigger voxel does: a sound, a text (maybe only once) and maybe a key.
struct VoxelTriggerDefinition
{
	int x, y, z; // The trigger's voxel in its level.
	std::string soundFilename; // May be empty.
	std::string text; // May be empty.
	bool isSingleShot;
	int keyID; // -1 for none.

	VoxelTriggerDefinition()
	{
		this->x = 0;
		this->y = 0;
		this->z = 0;
		this->isSingleShot = false;
		this->keyID = -1;
	}

	bool hasSound() const
	{
		return !this->soundFilename.empty();
	}

	bool hasText() const
	{
		return !this->text.empty();
	}
};

#endif
