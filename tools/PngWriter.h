#ifndef PNG_WRITER_H
#define PNG_WRITER_H

#include <cstdint>
#include <string>
#include <vector>

// Writes 8-bit RGBA images as compressed PNG files through libpng.
namespace PngWriter
{
	// One 32-bit pixel per texel with red in the lowest byte, then green, blue and alpha. Empty when libpng fails.
	std::vector<uint8_t> encode(const uint32_t *pixels, int width, int height);

	bool write(const std::string &path, const uint32_t *pixels, int width, int height);
} // namespace PngWriter

#endif
