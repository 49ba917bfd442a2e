#ifndef INF_CEILING_H
#define INF_CEILING_H

#include <optional>

// The ceiling of a .INF file's levels, from its *CEILING line.
struct INFCeiling
{
	static constexpr int DEFAULT_HEIGHT = 100;

	std::optional<int> textureIndex; // Voxel texture index.
	int height = DEFAULT_HEIGHT; // In 1/128 of a voxel.
	std::optional<int> boxScale;
	bool outdoorDungeon = false;
};

#endif
