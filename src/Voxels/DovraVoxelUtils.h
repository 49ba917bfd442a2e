#ifndef DOVRA_VOXEL_UTILS_H
#define DOVRA_VOXEL_UTILS_H

namespace DovraVoxelUtils
{
	// Classic texture numbers have six bits; a larger one is warned about and wrapped.
	int clampVoxelTextureID(int id);
}

#endif
