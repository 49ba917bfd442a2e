#include <algorithm>
#include <array>
#include <fstream>

#include "PngWriter.h"

namespace
{
	uint32_t crc32(const uint8_t *data, size_t size, uint32_t crc = 0)
	{
		static const std::array<uint32_t, 256> table = []()
		{
			std::array<uint32_t, 256> values {};
			for (uint32_t n = 0; n < 256; n++)
			{
				uint32_t c = n;
				for (int k = 0; k < 8; k++)
				{
					c = ((c & 1) != 0) ? (0xEDB88320u ^ (c >> 1)) : (c >> 1);
				}

				values[n] = c;
			}

			return values;
		}();

		crc = ~crc;
		for (size_t i = 0; i < size; i++)
		{
			crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
		}

		return ~crc;
	}

	void appendBigEndian(std::vector<uint8_t> &bytes, uint32_t value)
	{
		bytes.push_back(static_cast<uint8_t>(value >> 24));
		bytes.push_back(static_cast<uint8_t>(value >> 16));
		bytes.push_back(static_cast<uint8_t>(value >> 8));
		bytes.push_back(static_cast<uint8_t>(value));
	}

	void appendChunk(std::vector<uint8_t> &bytes, const char *type, const std::vector<uint8_t> &data)
	{
		appendBigEndian(bytes, static_cast<uint32_t>(data.size()));
		const size_t typeStart = bytes.size();
		bytes.insert(bytes.end(), type, type + 4);
		bytes.insert(bytes.end(), data.begin(), data.end());
		appendBigEndian(bytes, crc32(bytes.data() + typeStart, bytes.size() - typeStart));
	}
}

std::vector<uint8_t> PngWriter::encode(const uint32_t *pixels, int width, int height)
{
	std::vector<uint8_t> raw;
	raw.reserve(static_cast<size_t>(height) * ((static_cast<size_t>(width) * 4) + 1));
	for (int y = 0; y < height; y++)
	{
		raw.push_back(0); // No filter.
		for (int x = 0; x < width; x++)
		{
			const uint32_t pixel = pixels[x + (y * width)];
			raw.push_back(static_cast<uint8_t>(pixel));
			raw.push_back(static_cast<uint8_t>(pixel >> 8));
			raw.push_back(static_cast<uint8_t>(pixel >> 16));
			raw.push_back(static_cast<uint8_t>(pixel >> 24));
		}
	}

	std::vector<uint8_t> zlib = { 0x78, 0x01 };
	uint32_t adlerA = 1, adlerB = 0;
	for (const uint8_t byte : raw)
	{
		adlerA = (adlerA + byte) % 65521;
		adlerB = (adlerB + adlerA) % 65521;
	}

	size_t offset = 0;
	do
	{
		const size_t blockSize = std::min<size_t>(raw.size() - offset, 65535);
		const bool isLast = (offset + blockSize) == raw.size();
		zlib.push_back(isLast ? 1 : 0);
		zlib.push_back(static_cast<uint8_t>(blockSize));
		zlib.push_back(static_cast<uint8_t>(blockSize >> 8));
		zlib.push_back(static_cast<uint8_t>(~blockSize));
		zlib.push_back(static_cast<uint8_t>(~blockSize >> 8));
		zlib.insert(zlib.end(), raw.begin() + offset, raw.begin() + offset + blockSize);
		offset += blockSize;
	} while (offset < raw.size());

	appendBigEndian(zlib, (adlerB << 16) | adlerA);

	std::vector<uint8_t> header;
	appendBigEndian(header, static_cast<uint32_t>(width));
	appendBigEndian(header, static_cast<uint32_t>(height));
	header.insert(header.end(), { 8, 6, 0, 0, 0 }); // 8 bits, RGBA, deflate, no filter method, no interlace.

	std::vector<uint8_t> png = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };
	appendChunk(png, "IHDR", header);
	appendChunk(png, "IDAT", zlib);
	appendChunk(png, "IEND", {});
	return png;
}

bool PngWriter::write(const std::string &path, const uint32_t *pixels, int width, int height)
{
	const std::vector<uint8_t> png = PngWriter::encode(pixels, width, height);
	std::ofstream stream(path, std::ios::binary);
	stream.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
	return static_cast<bool>(stream);
}
