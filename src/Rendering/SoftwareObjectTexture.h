#ifndef SOFTWARE_OBJECT_TEXTURE_H
#define SOFTWARE_OBJECT_TEXTURE_H

#include <cstddef>
#include <cstdint>

#include "utilities/Buffer.h"

// A texture of the software rasterizer: 8-bit palette indices or 32-bit colours, zero at creation.
struct SoftwareObjectTexture
{
	Buffer<std::byte> texels;
	uint8_t *texels8Bit; // Set for one byte per texel.
	uint32_t *texels32Bit; // Set for four bytes per texel.
	int32_t width, height;
	int32_t texelCount;
	double widthReal, heightReal;
	int32_t bytesPerTexel;

	SoftwareObjectTexture();

	// The caller has checked the sizes: positive, 1 or 4 bytes per texel, and a byte count that fits in an int.
	void init(int width, int height, int bytesPerTexel);
};

#endif
