#include <cstddef>
#include <cstdint>
#include <vector>

#include "Assets/DFAFile.h"
#include "kit/FuzzSupport.h"

// The first byte picks how the rest is read:
//   even: the whole file;
//   odd:  frame count, width, height and base size come from four bytes and become a header, so the
//         delta records are reached; the rest is the base image and the records.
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
		const uint8_t frameCount = input.readU8() % 16;
		const uint8_t width = input.readU8() % 64;
		const uint8_t height = input.readU8() % 64;
		const uint8_t baseSize = input.readU8();
		file = { frameCount, 0, 0, 0, 0, 0, width, 0, height, 0, baseSize, 0 };
		file.insert(file.end(), input.getCurrent(), input.getCurrent() + input.getRemaining());
	}

	DFAFile dfa;
	const Span<const std::byte> bytes(reinterpret_cast<const std::byte*>(file.data()), static_cast<int>(file.size()));
	if (dfa.initFromBytes("FUZZ.DFA", bytes))
	{
		TestKit::readSampledFramePixels(dfa, dfa.getFrameCount());
	}

	return 0;
}
