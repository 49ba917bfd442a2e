#include <stdexcept>

#include "CifWriter.h"
#include "CompressionEncoder.h"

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

	std::vector<uint8_t> CifWriter::write(const std::vector<Image> &images, int kind)
	{
		std::vector<uint8_t> bytes;
		for (const Image &image : images)
		{
			if (image.pixels.size() != static_cast<size_t>(image.width * image.height))
			{
				throw std::invalid_argument("CIF pixel count does not match its size.");
			}

			std::vector<uint8_t> data;
			switch (kind)
			{
			case 0:
				data = image.pixels;
				break;
			case 2:
				data = CompressionEncoder::encodeRLE(image.pixels);
				break;
			case 4:
				data = CompressionEncoder::encodeType04(image.pixels);
				break;
			case 8:
			{
				putU16(data, image.width * image.height);
				const std::vector<uint8_t> stream = CompressionEncoder::encodeType08(image.pixels);
				data.insert(data.end(), stream.begin(), stream.end());
				break;
			}
			default:
				throw std::invalid_argument("Unknown CIF kind.");
			}

			if (data.size() > 0xFFFF)
			{
				throw std::invalid_argument("CIF record data longer than 65535 bytes.");
			}

			putU16(bytes, image.xOffset);
			putU16(bytes, image.yOffset);
			putU16(bytes, image.width);
			putU16(bytes, image.height);
			putU16(bytes, image.flags.value_or(static_cast<uint16_t>(kind)));
			putU16(bytes, static_cast<int>(data.size()));
			bytes.insert(bytes.end(), data.begin(), data.end());
		}

		return bytes;
	}

	std::vector<uint8_t> CifWriter::writeHeaderless(const std::vector<std::vector<uint8_t>> &images)
	{
		std::vector<uint8_t> bytes;
		for (const std::vector<uint8_t> &image : images)
		{
			bytes.insert(bytes.end(), image.begin(), image.end());
		}

		return bytes;
	}
}
