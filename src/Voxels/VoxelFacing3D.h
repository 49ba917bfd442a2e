#ifndef VOXEL_FACING_3D_H
#define VOXEL_FACING_3D_H

// All six faces of a voxel; the values are fixed because meshes and grids index by them.
enum class VoxelFacing3D
{
	PositiveX = 0,
	NegativeX = 1,
	PositiveY = 2,
	NegativeY = 3,
	PositiveZ = 4,
	NegativeZ = 5
};

#endif
