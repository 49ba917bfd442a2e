#ifndef VOXEL_TEXTURE_DEFINITION_H
#define VOXEL_TEXTURE_DEFINITION_H

#include <array>

#include "Assets/TextureAsset.h"

// The textures of a voxel; mesh texture slot i uses entry i.
struct VoxelTextureDefinition
{
	static constexpr int MAX_TEXTURES = 3;

	std::array<TextureAsset, MAX_TEXTURES> textureAssets;
	int textureCount;

	VoxelTextureDefinition();

	const TextureAsset &getTextureAsset(int index) const;

	void addTextureAsset(TextureAsset &&textureAsset);
};

#endif
