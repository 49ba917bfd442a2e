#include <string>

#include "DovraVoxelUtils.h"

#include "debug/Debug.h"

namespace
{
	constexpr int VOXEL_TEXTURE_ID_COUNT = 64;
}

int DovraVoxelUtils::clampVoxelTextureID(int id)
{
	if (id < VOXEL_TEXTURE_ID_COUNT)
	{
		return id;
	}

	DebugLogWarning("Original voxel texture ID \"" + std::to_string(id) + "\" out of range.");
	return id % VOXEL_TEXTURE_ID_COUNT;
}
