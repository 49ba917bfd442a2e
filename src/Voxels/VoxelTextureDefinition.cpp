#include "VoxelTextureDefinition.h"

#include "debug/Debug.h"

VoxelTextureDefinition::VoxelTextureDefinition()
{
	this->textureCount = 0;
}

const TextureAsset &VoxelTextureDefinition::getTextureAsset(int index) const
{
	DebugAssert(index >= 0);
	DebugAssert(index < this->textureCount);
	return this->textureAssets[index];
}

void VoxelTextureDefinition::addTextureAsset(TextureAsset &&textureAsset)
{
	DebugAssert(this->textureCount < MAX_TEXTURES);
	this->textureAssets[this->textureCount] = std::move(textureAsset);
	this->textureCount++;
}
