#ifndef VOXEL_DIRTY_TYPE_H
#define VOXEL_DIRTY_TYPE_H

#include <cstdint>

// What changed about a voxel in this frame; one bit each, kept per voxel in the chunk's dirty grid.
enum class VoxelDirtyType : uint8_t
{
	ShapeDefinition = 1 << 0,
	FaceActivation = 1 << 1,
	DoorAnimation = 1 << 2,
	DoorVisibility = 1 << 3,
	FadeAnimation = 1 << 4
};

#endif
