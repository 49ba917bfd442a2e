#ifndef SKY_MOON_DEFINITION_H
#define SKY_MOON_DEFINITION_H

#include <utility>

#include "Assets/TextureAsset.h"
#include "utilities/Buffer.h"

struct SkyMoonDefinition
{
	Buffer<TextureAsset> textureAssets; // One per phase.

	void init(Buffer<TextureAsset> &&textureAssets) { this->textureAssets = std::move(textureAssets); }
};

#endif
