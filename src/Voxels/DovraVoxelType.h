#ifndef DOVRA_VOXEL_TYPE_H
#define DOVRA_VOXEL_TYPE_H

// The classic voxel kinds. The values order the mesh library and key the shape rules.
enum class DovraVoxelType
{
	None = 0,
	Wall = 1,
	Floor = 2,
	Ceiling = 3,
	Raised = 4,
	Diagonal = 5,
	TransparentWall = 6,
	Edge = 7,
	Chasm = 8,
	Door = 9
};

namespace DovraVoxelTypeUtils
{
	constexpr int COUNT = 10;
}

#endif
