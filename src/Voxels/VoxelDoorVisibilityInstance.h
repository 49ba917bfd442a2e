#ifndef VOXEL_DOOR_VISIBILITY_INSTANCE_H
#define VOXEL_DOOR_VISIBILITY_INSTANCE_H

#include <array>

#include "VoxelFacing2D.h"
#include "debug/Debug.h"

// Which faces of a door the camera sees; at most two at once.
struct VoxelDoorVisibilityInstance
{
	static constexpr int MAX_FACE_COUNT = 2;

	int x, y, z;
	std::array<VoxelFacing2D, MAX_FACE_COUNT> visibleFaces; // -1 in an empty slot.
	int visibleFaceCount;

	VoxelDoorVisibilityInstance()
	{
		this->x = 0;
		this->y = 0;
		this->z = 0;
		this->clearVisibleFaces();
	}

	void init(int x, int y, int z)
	{
		this->x = x;
		this->y = y;
		this->z = z;
		this->clearVisibleFaces();
	}

	void clearVisibleFaces()
	{
		this->visibleFaces.fill(static_cast<VoxelFacing2D>(-1));
		this->visibleFaceCount = 0;
	}

	void addVisibleFace(VoxelFacing2D facing)
	{
		DebugAssert(this->visibleFaceCount < MAX_FACE_COUNT);
		this->visibleFaces[this->visibleFaceCount] = facing;
		this->visibleFaceCount++;
	}

	bool hasVisibleFace(VoxelFacing2D facing) const
	{
		for (int i = 0; i < this->visibleFaceCount; i++)
		{
			if (this->visibleFaces[i] == facing)
			{
				return true;
			}
		}

		return false;
	}
};

#endif
