#ifndef VOXEL_SHAPE_TYPE_H
#define VOXEL_SHAPE_TYPE_H

enum class VoxelShapeType
{
	Box = 0
};

#endif
