#include <bit>
#include <cstring>

#include <png.h>

#include "PngImage.h"

namespace TestKit
{
	uint32_t PngImage::getPixel(int x, int y) const
	{
		return this->pixels.at(static_cast<size_t>(x) + (static_cast<size_t>(y) * static_cast<size_t>(this->width)));
	}

	std::optional<PngImage> PngImage::read(const std::string &path)
	{
		png_image image;
		std::memset(&image, 0, sizeof(image));
		image.version = PNG_IMAGE_VERSION;
		if (png_image_begin_read_from_file(&image, path.c_str()) == 0)
		{
			png_image_free(&image);
			return std::nullopt;
		}

		// Whatever the file's own format, libpng delivers the bytes of a 32-bit value with red lowest.
		image.format = (std::endian::native == std::endian::little) ? PNG_FORMAT_RGBA : PNG_FORMAT_ABGR;
		PngImage result;
		result.width = static_cast<int>(image.width);
		result.height = static_cast<int>(image.height);
		result.pixels.resize(static_cast<size_t>(image.width) * image.height);
		if (png_image_finish_read(&image, nullptr, result.pixels.data(), 0, nullptr) == 0)
		{
			png_image_free(&image);
			return std::nullopt;
		}

		return result;
	}
} // namespace TestKit
