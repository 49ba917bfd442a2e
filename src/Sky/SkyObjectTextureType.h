#ifndef SKY_OBJECT_TEXTURE_TYPE_H
#define SKY_OBJECT_TEXTURE_TYPE_H

enum class SkyObjectTextureType
{
	TextureAsset = 0, // Images.
	PaletteIndex = 1  // One palette colour (small stars).
};

#endif
