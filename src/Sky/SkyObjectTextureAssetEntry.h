#ifndef SKY_OBJECT_TEXTURE_ASSET_ENTRY_H
#define SKY_OBJECT_TEXTURE_ASSET_ENTRY_H

#include "Assets/TextureAsset.h"
#include "utilities/Buffer.h"

// The images of sky objects that look alike; they share one entry.
struct SkyObjectTextureAssetEntry
{
	Buffer<TextureAsset> textureAssets;
};

#endif
