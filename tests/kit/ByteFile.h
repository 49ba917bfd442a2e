#ifndef BYTE_FILE_H
#define BYTE_FILE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "utilities/Span.h"
#include "utilities/Span2D.h"

namespace TestKit
{
	// The written bytes of a file as the readers take them.
	inline Span<const std::byte> asByteSpan(const std::vector<uint8_t> &bytes)
	{
		return Span<const std::byte>(reinterpret_cast<const std::byte*>(bytes.data()), static_cast<int>(bytes.size()));
	}

	// The written bytes in the form TempDirectory::writeFile takes.
	inline std::string asString(const std::vector<uint8_t> &bytes)
	{
		return std::string(bytes.begin(), bytes.end());
	}

	// A decoded image row by row, to compare with the pixels a writer was given.
	inline std::vector<uint8_t> pixelsOf(Span2D<const uint8_t> pixels)
	{
		std::vector<uint8_t> bytes;
		for (int y = 0; y < pixels.getHeight(); y++)
		{
			for (int x = 0; x < pixels.getWidth(); x++)
			{
				bytes.push_back(pixels.get(x, y));
			}
		}

		return bytes;
	}

	// Image `index` of a multi-image file (anything with getPixels(int) giving a Span2D).
	template<typename ImageFile>
	std::vector<uint8_t> pixelsOf(const ImageFile &file, int index)
	{
		return pixelsOf(file.getPixels(index));
	}
}

#endif
