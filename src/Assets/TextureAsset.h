#ifndef TEXTURE_ASSET_H
#define TEXTURE_ASSET_H

#include <string>
#include <utility>

// One image named by file name and image index; -1 names no particular image (resolved as image 0).
// Equality is exact: the same name byte for byte and the same index, so -1 and 0 differ.
struct TextureAsset
{
	std::string filename;
	int index;

	TextureAsset()
		: index(-1) { }

	explicit TextureAsset(std::string filename)
		: filename(std::move(filename)), index(-1) { }

	TextureAsset(std::string filename, int index)
		: filename(std::move(filename)), index(index) { }

	bool operator==(const TextureAsset &other) const = default;
};

#endif
