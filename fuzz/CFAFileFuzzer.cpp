#include <cstddef>
#include <cstdint>
#include <vector>

#include "Assets/CFAFile.h"
#include "kit/FuzzSupport.h"

// The first byte picks how the rest is read:
//   even: the whole file;
//   odd:  six bytes of width, height, packed width, bits per pixel and frame count become a header whose
//         lookup table follows at once, then the rest is the RLE data, so the row demultiplexer is reached.
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
	TestKit::quietFuzzTarget(argc, argv);
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	if (size < 1)
	{
		return 0;
	}

	std::vector<uint8_t> file;
	if ((data[0] & 1) == 0)
	{
		file.assign(data + 1, data + size);
	}
	else
	{
		TestKit::FuzzInput input(data + 1, size - 1);
		const int width = input.readU8() % 80;
		const int height = input.readU8() % 40;
		const int widthCompressed = input.readU8() % 100;
		const int bitsPerPixel = 1 + (input.readU8() % 9); // 9 tests the rejection.
		const int frameCount = input.readU8() % 8;
		const int lookupCount = (bitsPerPixel < 8) ? (1 << bitsPerPixel) : 0;
		const int headerSize = 76 + lookupCount;
		file.assign(static_cast<size_t>(headerSize), 0);
		file[0] = static_cast<uint8_t>(width);
		file[2] = static_cast<uint8_t>(height);
		file[4] = static_cast<uint8_t>(widthCompressed);
		file[10] = static_cast<uint8_t>(bitsPerPixel);
		file[11] = static_cast<uint8_t>(frameCount);
		file[12] = static_cast<uint8_t>(headerSize & 0xFF);
		file[13] = static_cast<uint8_t>(headerSize >> 8);
		for (int i = 0; i < lookupCount; i++)
		{
			file[static_cast<size_t>(76 + i)] = static_cast<uint8_t>(i * 7);
		}

		file.insert(file.end(), input.getCurrent(), input.getCurrent() + input.getRemaining());
	}

	CFAFile cfa;
	const Span<const std::byte> bytes(reinterpret_cast<const std::byte*>(file.data()), static_cast<int>(file.size()));
	if (cfa.initFromBytes("FUZZ.CFA", bytes))
	{
		TestKit::readSampledFramePixels(cfa, cfa.getFrameCount());
	}

	return 0;
}
