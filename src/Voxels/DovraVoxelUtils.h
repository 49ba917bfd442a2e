#ifndef DOVRA_VOXEL_UTILS_H
#define DOVRA_VOXEL_UTILS_H

#include <string>

#include "Assets/TextureAsset.h"

class INFFile;

namespace DovraVoxelUtils
{
	// Classic texture numbers have six bits; a larger one is warned about and wrapped.
	int clampVoxelTextureID(int id);

	// Entry `id` of the .INF voxel texture list; an ID outside the list is warned about and entry 0 used
	// (an empty name or -1 when the list is empty).
	std::string getVoxelTextureFilename(int id, const INFFile &inf);
	int getVoxelTextureSetIndex(int id, const INFFile &inf);

	// Both of the above as one asset.
	TextureAsset makeVoxelTextureAsset(int id, const INFFile &inf);
}

#endif
