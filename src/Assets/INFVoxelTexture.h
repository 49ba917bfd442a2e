#ifndef INF_VOXEL_TEXTURE_H
#define INF_VOXEL_TEXTURE_H

#include <optional>
#include <string>

// A voxel texture of a .INF file: its file name as written and, for one image of a multi-image file, its index.
struct INFVoxelTexture
{
	std::string filename;
	std::optional<int> setIndex;
};

#endif
