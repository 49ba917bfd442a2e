#ifndef VOXEL_FACE_ENABLE_ENTRY_H
#define VOXEL_FACE_ENABLE_ENTRY_H

#include <array>

#include "VoxelFacing3D.h"

// Which of a voxel's six faces may be drawn, indexed by VoxelFacing3D.
struct VoxelFaceEnableEntry
{
	static constexpr int FACE_COUNT = 6;

	std::array<bool, FACE_COUNT> enabledFaces;

	VoxelFaceEnableEntry()
	{
		this->enabledFaces.fill(false);
	}

	bool isFaceEnabled(VoxelFacing3D facing) const
	{
		return this->enabledFaces[static_cast<int>(facing)];
	}
};

#endif
