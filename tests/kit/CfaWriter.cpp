#include <algorithm>
#include <stdexcept>

#include "CfaWriter.h"
#include "CompressionEncoder.h"

namespace TestKit
{
	std::vector<uint8_t> CfaWriter::packRow(const std::vector<uint8_t> &values, int bitsPerPixel)
	{
		if ((bitsPerPixel < 1) || (bitsPerPixel > 8))
		{
			throw std::invalid_argument("CFA bits per pixel outside 1 to 8.");
		}

		// Eight bits a value is the values themselves.
		if (bitsPerPixel == 8)
		{
			return values;
		}

		const size_t bitCount = values.size() * static_cast<size_t>(bitsPerPixel);
		std::vector<uint8_t> bytes((bitCount + 7) / 8, 0);
		size_t bit = 0;
		for (const uint8_t value : values)
		{
			if ((value >> bitsPerPixel) != 0)
			{
				throw std::invalid_argument("CFA value does not fit its bits.");
			}

			for (int i = bitsPerPixel - 1; i >= 0; i--)
			{
				if (((value >> i) & 1) != 0)
				{
					bytes[bit / 8] |= static_cast<uint8_t>(0x80 >> (bit % 8));
				}

				bit++;
			}
		}

		return bytes;
	}

	std::vector<uint8_t> CfaWriter::write(const Animation &animation)
	{
		const int b = animation.bitsPerPixel;
		const size_t lookupCount = (b < 8) ? (size_t(1) << b) : 0;
		if (animation.lookup.size() != lookupCount)
		{
			throw std::invalid_argument("CFA lookup table has the wrong size.");
		}

		const std::vector<uint8_t> emptyRow(static_cast<size_t>(animation.width), 0);
		const int widthCompressed = static_cast<int>(packRow(emptyRow, b).size());
		std::vector<uint8_t> packed;
		for (const std::vector<uint8_t> &frame : animation.frames)
		{
			if (frame.size() != static_cast<size_t>(animation.width * animation.height))
			{
				throw std::invalid_argument("CFA frame pixel count does not match its size.");
			}

			for (int y = 0; y < animation.height; y++)
			{
				const auto rowBegin = frame.begin() + (y * animation.width);
				const std::vector<uint8_t> row = packRow(std::vector<uint8_t>(rowBegin, rowBegin + animation.width), b);
				packed.insert(packed.end(), row.begin(), row.end());
			}
		}

		// Sized once for the header, the lookup table and the pixels: each is copied into its place.
		const int headerSize = 76 + static_cast<int>(lookupCount);
		const std::vector<uint8_t> data = CompressionEncoder::encodeRLE(packed);
		std::vector<uint8_t> bytes(static_cast<size_t>(headerSize) + data.size(), 0);
		auto putU16 = [&bytes](size_t offset, int value)
		{
			bytes[offset] = static_cast<uint8_t>(value & 0xFF);
			bytes[offset + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
		};

		putU16(0, animation.width);
		putU16(2, animation.height);
		putU16(4, widthCompressed);
		putU16(6, animation.xOffset);
		putU16(8, animation.yOffset);
		bytes[10] = static_cast<uint8_t>(b);
		bytes[11] = static_cast<uint8_t>(animation.frames.size());
		putU16(12, headerSize);
		std::copy(animation.lookup.begin(), animation.lookup.end(), bytes.begin() + 76);
		std::copy(data.begin(), data.end(), bytes.begin() + headerSize);
		return bytes;
	}
} // namespace TestKit
