#ifndef PNG_IMAGE_H
#define PNG_IMAGE_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace TestKit
{
	// A PNG file decoded through libpng into 8-bit RGBA pixels in the developer tool's layout: one 32-bit value
	// per pixel, red in the lowest byte, then green, blue and alpha.
	struct PngImage
	{
		int width = 0;
		int height = 0;
		std::vector<uint32_t> pixels;

		uint32_t getPixel(int x, int y) const;

		// Empty when the file is missing or libpng refuses it.
		static std::optional<PngImage> read(const std::string &path);
	};
} // namespace TestKit

#endif
