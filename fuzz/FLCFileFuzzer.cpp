#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <vector>

#include "Assets/FLCFile.h"
#include "kit/FuzzSupport.h"

// The first byte picks how the rest is read, so that mutations reach every layer quickly:
//   0: the whole file;
//   1: two bytes of width and height, then the chunks after a valid header;
//   2: two bytes of width and height, then sub-chunk records (type selector, length, data) that are
//      wrapped in well-formed frame chunks (a selector with bit 7 set closes the frame).
namespace
{
	void putU16(std::vector<uint8_t> &bytes, size_t offset, uint32_t value)
	{
		bytes[offset] = static_cast<uint8_t>(value);
		bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
	}

	void putU32(std::vector<uint8_t> &bytes, size_t offset, uint32_t value)
	{
		putU16(bytes, offset, value & 0xFFFF);
		putU16(bytes, offset + 2, value >> 16);
	}

	std::vector<uint8_t> makeHeader(uint8_t width, uint8_t height)
	{
		std::vector<uint8_t> file(128, 0);
		putU16(file, 4, 0xAF12);
		putU16(file, 8, 1u + (width % 64u));
		putU16(file, 10, 1u + (height % 64u));
		putU32(file, 16, 70);
		return file;
	}

	void appendFrames(std::vector<uint8_t> &file, const uint8_t *data, size_t size)
	{
		constexpr uint16_t SUB_TYPES[] = { 4, 7, 15, 16 };
		size_t i = 0;
		while (i < size)
		{
			const size_t frameStart = file.size();
			file.resize(file.size() + 16, 0);
			int subCount = 0;
			while ((i + 2) <= size)
			{
				const uint8_t selector = data[i];
				const size_t length = std::min<size_t>(data[i + 1], size - i - 2);
				const size_t subStart = file.size();
				file.resize(file.size() + 6, 0);
				putU32(file, subStart, static_cast<uint32_t>(length + 6));
				putU16(file, subStart + 4, SUB_TYPES[selector & 3]);
				file.insert(file.end(), data + i + 2, data + i + 2 + length);
				subCount++;
				i += 2 + length;
				if ((selector & 0x80) != 0)
				{
					break;
				}
			}

			if ((i + 2) > size)
			{
				i = size;
			}

			putU32(file, frameStart, static_cast<uint32_t>(file.size() - frameStart));
			putU16(file, frameStart + 4, 0xF1FA);
			putU16(file, frameStart + 6, static_cast<uint32_t>(subCount));
		}
	}
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
	TestKit::quietFuzzTarget(argc, argv);
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	if (size < 3)
	{
		return 0;
	}

	std::vector<uint8_t> file;
	switch (data[0] % 3)
	{
	case 0:
		file.assign(data + 1, data + size);
		break;
	case 1:
		file = makeHeader(data[1], data[2]);
		file.insert(file.end(), data + 3, data + size);
		break;
	default:
		file = makeHeader(data[1], data[2]);
		appendFrames(file, data + 3, size - 3);
		break;
	}

	const Span<const std::byte> bytes(reinterpret_cast<const std::byte*>(file.data()), static_cast<int>(file.size()));
	FLCFile flc;
	static_cast<void>(flc.initFromBytes("FUZZ.FLC", bytes));
	return 0;
}
