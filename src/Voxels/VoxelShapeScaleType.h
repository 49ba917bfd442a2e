#ifndef VOXEL_SHAPE_SCALE_TYPE_H
#define VOXEL_SHAPE_SCALE_TYPE_H

// How a shape's vertex heights follow the level's ceiling scale.
enum class VoxelShapeScaleType
{
	ScaledFromMin = 0, // y times the ceiling scale.
	UnscaledFromMin = 1, // y unchanged.
	UnscaledFromMax = 2 // 25/32 of a voxel hanging from the ceiling.
};

#endif
