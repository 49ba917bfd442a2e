#ifndef SKY_AIR_DEFINITION_H
#define SKY_AIR_DEFINITION_H

#include "Assets/TextureAsset.h"

// A cloud.
struct SkyAirDefinition
{
	TextureAsset textureAsset;

	void init(const TextureAsset &textureAsset) { this->textureAsset = textureAsset; }
};

#endif
