#ifndef GENERATED_UI_TEXTURE_H
#define GENERATED_UI_TEXTURE_H

#include "Assets/UiTexturePatternType.h"

// A cached UI texture painted from a pattern; keyed by the requested size, not the painted one.
struct GeneratedUiTexture
{
	UiTexturePatternType patternType;
	int width, height;
	int textureID;

	GeneratedUiTexture(UiTexturePatternType patternType, int width, int height, int textureID)
		: patternType(patternType), width(width), height(height), textureID(textureID) { }
};

#endif
