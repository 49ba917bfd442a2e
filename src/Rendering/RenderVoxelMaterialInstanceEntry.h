#ifndef RENDER_VOXEL_MATERIAL_INSTANCE_ENTRY_H
#define RENDER_VOXEL_MATERIAL_INSTANCE_ENTRY_H

#include "Math/Vector3i.h"

// The material instance of one animating voxel (a moving door or a fade), found again by its voxel.
struct RenderVoxelMaterialInstanceEntry
{
	Int3 voxel; // Chunk-local.
	int materialInstanceID = -1;
};

#endif
