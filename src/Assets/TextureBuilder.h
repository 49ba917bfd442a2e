#ifndef TEXTURE_BUILDER_H
#define TEXTURE_BUILDER_H

#include <cstdint>

#include "utilities/Buffer.h"
#include "utilities/Span2D.h"

// The decoded texels of one image, the one form every image file ends in: 1 byte per texel (palette
// index), 2 (16-bit texel passed on unchanged) or 4 (R, G, B, A bytes). Moved, never copied.
class TextureBuilder
{
private:
	Buffer<uint8_t> texels; // Row-major; texel (x, y) starts at byte (y * width + x) * bytesPerTexel.
	int width, height;
	int bytesPerTexel;

	void initTexels(int width, int height, int bytesPerTexel, const void *src);
public:
	TextureBuilder();

	void initPaletted(int width, int height, const uint8_t *texels);
	void initHighColor(int width, int height, const uint16_t *texels);
	void initTrueColor(int width, int height, const uint32_t *texels);

	int getWidth() const;
	int getHeight() const;
	int getBytesPerTexel() const;
	const Buffer<uint8_t> &getTexels() const;

	Span2D<const uint8_t> getTexels8() const;
	Span2D<const uint16_t> getTexels16() const;
};

#endif
