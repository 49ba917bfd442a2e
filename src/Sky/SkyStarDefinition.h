#ifndef SKY_STAR_DEFINITION_H
#define SKY_STAR_DEFINITION_H

#include <cstdint>

#include "SkyStarType.h"

#include "Assets/TextureAsset.h"

// A small star is one palette colour, a large one an image; only the field of its type is meaningful.
struct SkyStarDefinition
{
	SkyStarType type = SkyStarType::Small;
	uint8_t paletteIndex = 0;  // Small.
	TextureAsset textureAsset; // Large.

	void initSmall(uint8_t paletteIndex)
	{
		this->type = SkyStarType::Small;
		this->paletteIndex = paletteIndex;
		this->textureAsset = TextureAsset();
	}

	void initLarge(const TextureAsset &textureAsset)
	{
		this->type = SkyStarType::Large;
		this->paletteIndex = 0;
		this->textureAsset = textureAsset;
	}
};

#endif
