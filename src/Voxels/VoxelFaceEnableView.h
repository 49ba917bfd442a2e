#ifndef VOXEL_FACE_ENABLE_VIEW_H
#define VOXEL_FACE_ENABLE_VIEW_H

#include "VoxelFacing3D.h"

// What face combining reads of face enabling: whether a voxel's face is drawn at all. Lets tests and tools
// combine faces from flags of their own.
class VoxelFaceEnableView
{
public:
	virtual ~VoxelFaceEnableView() = default;

	// The voxel is chunk-local and inside the chunk.
	virtual bool isFaceEnabled(int x, int y, int z, VoxelFacing3D facing) const = 0;
};

#endif
