#ifndef RENDER_VOXEL_LOADED_TEXTURE_H
#define RENDER_VOXEL_LOADED_TEXTURE_H

#include "Assets/TextureAsset.h"
#include "ScopedObjectTextureRef.h"

// One voxel texture image made into an object texture.
struct RenderVoxelLoadedTexture
{
	TextureAsset textureAsset;
	ScopedObjectTextureRef objectTextureRef;
};

#endif
