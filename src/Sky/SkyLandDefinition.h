#ifndef SKY_LAND_DEFINITION_H
#define SKY_LAND_DEFINITION_H

#include "SkyLandShadingType.h"

#include <utility>

#include "Assets/TextureAsset.h"
#include "utilities/Buffer.h"

// Distant land on the horizon; more than one image makes it animated.
struct SkyLandDefinition
{
	Buffer<TextureAsset> textureAssets;
	SkyLandShadingType shadingType = SkyLandShadingType::Ambient;

	void init(Buffer<TextureAsset> &&textureAssets, SkyLandShadingType shadingType)
	{
		this->textureAssets = std::move(textureAssets);
		this->shadingType = shadingType;
	}
};

#endif
