#ifndef VOXEL_FACING_2D_H
#define VOXEL_FACING_2D_H

// The four horizontal faces of a voxel. North is -X, south +X, east -Z and west +Z.
enum class VoxelFacing2D
{
	PositiveX = 0,
	NegativeX = 1,
	PositiveZ = 2,
	NegativeZ = 3
};

#endif
