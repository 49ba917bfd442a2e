#ifndef SKY_LIGHTNING_DEFINITION_H
#define SKY_LIGHTNING_DEFINITION_H

#include <utility>

#include "Assets/TextureAsset.h"
#include "utilities/Buffer.h"

// One lightning bolt's animation.
struct SkyLightningDefinition
{
	Buffer<TextureAsset> textureAssets; // The frames.
	double animSeconds = 0.0;           // Length of the whole animation.

	void init(Buffer<TextureAsset> &&textureAssets, double animSeconds)
	{
		this->textureAssets = std::move(textureAssets);
		this->animSeconds = animSeconds;
	}
};

#endif
