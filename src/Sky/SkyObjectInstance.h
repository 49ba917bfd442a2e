#ifndef SKY_OBJECT_INSTANCE_H
#define SKY_OBJECT_INSTANCE_H

#include "SkyObjectTextureType.h"

#include "Math/Vector3f.h"

// One textured quad in a direction around the camera. Sizes are in sky units: image pixels / 160.
struct SkyObjectInstance
{
	Double3 baseDirection;
	Double3 transformedDirection; // Drawn and culled with; turned by the time of day for moons, sun and stars.
	double width = 0.0;
	double height = 0.0;
	SkyObjectTextureType textureType = SkyObjectTextureType::TextureAsset;
	int textureAssetEntryID = -1; // TextureAsset.
	int paletteIndexEntryID = -1; // PaletteIndex.
	bool emissive = false;
	int animIndex = -1; // -1 when not animated.
};

#endif
