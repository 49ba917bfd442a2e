#ifndef VOXEL_FACE_COMBINE_RESULT_H
#define VOXEL_FACE_COMBINE_RESULT_H

#include "VoxelFacing3D.h"
#include "Math/Vector3i.h"

// Key of a combined face in its chunk's pool; -1 means none.
using VoxelFaceCombineResultID = int;

// Coplanar faces of neighbouring voxels that look alike, drawn as one rectangle: the lowest and the highest
// voxel covered (chunk-local, inclusive; equal on the facing's axis) and the facing they share.
struct VoxelFaceCombineResult
{
	Int3 min;
	Int3 max;
	VoxelFacing3D facing = static_cast<VoxelFacing3D>(-1);
};

#endif
