#ifndef LOADED_UI_TEXTURE_H
#define LOADED_UI_TEXTURE_H

#include "Assets/TextureAsset.h"

// A cached UI texture made from an image file and a palette.
struct LoadedUiTexture
{
	TextureAsset textureAsset;
	TextureAsset paletteTextureAsset;
	int textureID;

	LoadedUiTexture(const TextureAsset &textureAsset, const TextureAsset &paletteTextureAsset, int textureID)
		: textureAsset(textureAsset), paletteTextureAsset(paletteTextureAsset), textureID(textureID) { }
};

#endif
