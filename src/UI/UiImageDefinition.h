#ifndef UI_IMAGE_DEFINITION_H
#define UI_IMAGE_DEFINITION_H

#include "UiElementDefinition.h"
#include "Assets/TextureAsset.h"
#include "Assets/UiTexturePatternType.h"

// An image of a layout: a texture from a file and a palette, or a generated pattern.
struct UiImageDefinition : UiElementDefinition
{
	static constexpr int TEXTURE_KIND_NONE = -1; // No Texture key read yet.
	static constexpr int TEXTURE_KIND_FILE = 0;
	static constexpr int TEXTURE_KIND_GENERATED = 1;

	int textureKind;
	TextureAsset texture;
	TextureAsset palette; // The texture's own file unless a Palette key names another.
	UiTexturePatternType generatedPatternType;
	int generatedWidth, generatedHeight;

	UiImageDefinition()
		: textureKind(TEXTURE_KIND_NONE), generatedPatternType(UiTexturePatternType::Parchment), generatedWidth(0), generatedHeight(0) { }
};

#endif
