#ifndef VOXEL_TRIGGER_INSTANCE_H
#define VOXEL_TRIGGER_INSTANCE_H

// A trigger whose text has been shown.
struct VoxelTriggerInstance
{
	int x, y, z;

	VoxelTriggerInstance()
	{
		this->x = 0;
		this->y = 0;
		this->z = 0;
	}

	VoxelTriggerInstance(int x, int y, int z)
	{
		this->x = x;
		this->y = y;
		this->z = z;
	}
};

#endif
