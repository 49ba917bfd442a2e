#include <stdexcept>

#include "CompressionEncoder.h"
#include "ImgWriter.h"

namespace TestKit
{
	namespace
	{
		void putU16(std::vector<uint8_t> &bytes, int value)
		{
			bytes.push_back(static_cast<uint8_t>(value & 0xFF));
			bytes.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
		}
	}

	std::vector<uint8_t> ImgWriter::write(const Image &image)
	{
		if (image.pixels.size() != static_cast<size_t>(image.width * image.height))
		{
			throw std::invalid_argument("IMG pixel count does not match its size.");
		}

		std::vector<uint8_t> data;
		if (image.compression == 0)
		{
			data = image.pixels;
		}
		else if (image.compression == 4)
		{
			data = CompressionEncoder::encodeType04(image.pixels);
		}
		else if (image.compression == 8)
		{
			// Two bytes the reader skips; the decoded size is a natural content.
			putU16(data, image.width * image.height);
			const std::vector<uint8_t> stream = CompressionEncoder::encodeType08(image.pixels);
			data.insert(data.end(), stream.begin(), stream.end());
		}
		else
		{
			throw std::invalid_argument("Unknown IMG compression.");
		}

		if (data.size() > 0xFFFF)
		{
			throw std::invalid_argument("IMG pixel data longer than 65535 bytes.");
		}

		std::vector<uint8_t> bytes;
		putU16(bytes, image.xOffset);
		putU16(bytes, image.yOffset);
		putU16(bytes, image.width);
		putU16(bytes, image.height);
		bytes.push_back(static_cast<uint8_t>(image.compression));
		bytes.push_back(image.palette.has_value() ? 1 : 0);
		putU16(bytes, static_cast<int>(data.size()));
		bytes.insert(bytes.end(), data.begin(), data.end());
		if (image.palette.has_value())
		{
			if (image.palette->size() != 768)
			{
				throw std::invalid_argument("IMG palette must be 768 bytes.");
			}

			bytes.insert(bytes.end(), image.palette->begin(), image.palette->end());
		}

		return bytes;
	}

	std::vector<uint8_t> ImgWriter::writeSolid(int width, int height, uint8_t paletteIndex)
	{
		Image image;
		image.width = width;
		image.height = height;
		image.pixels.assign(static_cast<size_t>(width * height), paletteIndex);
		return write(image);
	}

	std::vector<uint8_t> ImgWriter::writeHeaderless(const std::vector<uint8_t> &pixels)
	{
		return pixels;
	}
}
