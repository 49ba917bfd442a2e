#include <bit>
#include <cstring>
#include <fstream>

#include <png.h>

#include "PngWriter.h"

namespace
{
	// In memory a pixel with red in the lowest byte reads R, G, B, A on a little-endian machine and A, B, G, R
	// on a big-endian one: either is a layout libpng takes as it is.
	png_image makeImage(int width, int height)
	{
		png_image image;
		std::memset(&image, 0, sizeof(image));
		image.version = PNG_IMAGE_VERSION;
		image.width = static_cast<png_uint_32>(width);
		image.height = static_cast<png_uint_32>(height);
		image.format = (std::endian::native == std::endian::little) ? PNG_FORMAT_RGBA : PNG_FORMAT_ABGR;
		return image;
	}
} // namespace

std::vector<uint8_t> PngWriter::encode(const uint32_t *pixels, int width, int height)
{
	if ((width <= 0) || (height <= 0))
	{
		return {};
	}

	// One pass into a buffer of the largest size the file can reach, cut to what it took.
	png_image image = makeImage(width, height);
	std::vector<uint8_t> bytes(PNG_IMAGE_PNG_SIZE_MAX(image));
	png_alloc_size_t size = bytes.size();
	if (png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels, 0, nullptr) == 0)
	{
		png_image_free(&image);
		return {};
	}

	bytes.resize(size);
	return bytes;
}

bool PngWriter::write(const std::string &path, const uint32_t *pixels, int width, int height)
{
	const std::vector<uint8_t> png = PngWriter::encode(pixels, width, height);
	if (png.empty())
	{
		return false;
	}

	std::ofstream stream(path, std::ios::binary);
	stream.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
	return static_cast<bool>(stream);
}
