#ifndef VOXEL_BOX_COMBINE_RESULT_H
#define VOXEL_BOX_COMBINE_RESULT_H

#include "Math/Vector3i.h"

// Key of a combined box in its chunk's pool; -1 means none.
using VoxelBoxCombineResultID = int;

// Neighbouring voxels that collide alike, joined into one box: the lowest and the highest voxel, chunk-local
// and inclusive.
struct VoxelBoxCombineResult
{
	Int3 min;
	Int3 max;
};

#endif
