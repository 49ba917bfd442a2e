#ifndef TEXTURE_UTILS_H
#define TEXTURE_UTILS_H

#include <string>

#include "TextureAsset.h"
#include "UiTexturePatternType.h"
#include "UI/Surface.h"
#include "utilities/Buffer.h"

class Renderer;
class TextureManager;

// Between the texture manager and the renderer and UI: generated UI backgrounds, the assets of a file's
// images and UI textures made from an image and a palette.
namespace TextureUtils
{
	constexpr int MIN_PARCHMENT_SIZE = 40; // Each way: the pattern's corner and edge tiles need the room.

	// A 32-bit ABGR8888 surface of the pattern at that size. Each pattern has a minimum size; a smaller one,
	// or a pattern whose source files are missing, is fatal.
	Surface generate(UiTexturePatternType type, int width, int height, TextureManager &textureManager);

	// One asset per image of the file, named as its metadata is; empty after an error line when the file
	// gives no metadata.
	Buffer<TextureAsset> makeTextureAssets(const std::string &filename, TextureManager &textureManager);

	// A new UI texture of a paletted image, owned by the caller. False after an error line when the palette
	// or the image is missing or the texture can't be made or filled (no texture is left behind then).
	bool tryAllocUiTexture(const TextureAsset &textureAsset, const TextureAsset &paletteAsset, TextureManager &textureManager,
		Renderer &renderer, int *outID);
}

#endif
