#include <stdexcept>

#include "RawTileWriter.h"

namespace TestKit
{
	namespace
	{
		std::vector<uint8_t> concatenate(const std::vector<std::vector<uint8_t>> &parts, size_t partSize, const char *what)
		{
			std::vector<uint8_t> bytes;
			for (const std::vector<uint8_t> &part : parts)
			{
				if (part.size() != partSize)
				{
					throw std::invalid_argument(what);
				}

				bytes.insert(bytes.end(), part.begin(), part.end());
			}

			return bytes;
		}
	}

	std::vector<uint8_t> RawTileWriter::writeSet(const std::vector<std::vector<uint8_t>> &images)
	{
		return concatenate(images, 64 * 64, "SET images are 64 x 64.");
	}

	std::vector<uint8_t> RawTileWriter::writeRci(const std::vector<std::vector<uint8_t>> &screens)
	{
		return concatenate(screens, 320 * 100, "RCI screens are 320 x 100.");
	}

	std::vector<uint8_t> RawTileWriter::writeTxt(const std::vector<uint16_t> &texels)
	{
		if (texels.size() != (128 * 128))
		{
			throw std::invalid_argument("TXT images are 128 x 128.");
		}

		std::vector<uint8_t> bytes;
		for (const uint16_t texel : texels)
		{
			bytes.push_back(static_cast<uint8_t>(texel & 0xFF));
			bytes.push_back(static_cast<uint8_t>(texel >> 8));
		}

		return bytes;
	}

	std::vector<uint8_t> RawTileWriter::writeLgt(const std::vector<std::vector<uint8_t>> &tables)
	{
		if (tables.size() != 13)
		{
			throw std::invalid_argument("LGT files hold 13 tables.");
		}

		return concatenate(tables, 256, "LGT tables have 256 entries.");
	}
}
