#include <cstdint>
#include <string>

#include "Assets/ExeUnpacker.h"
#include "kit/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
	TestKit::quietFuzzTarget(argc, argv);
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	TestKit::FuzzInput input(data, size);
	const bool structured = (input.readU8() & 1) != 0;

	// Structured inputs get the ignored head and a sound trailer around the stream, with a small image, so
	// that the fuzzer spends its time inside the decoder.
	std::string file;
	if (structured)
	{
		const uint16_t unpackedSize = input.readU16() % 4096;
		file.assign(752, '\0');
		file.append(reinterpret_cast<const char*>(input.getCurrent()), input.getRemaining());
		const char trailer[] =
		{
			'\xFF', '\xFF', static_cast<char>((unpackedSize / 16) & 0xFF), static_cast<char>((unpackedSize / 16) >> 8),
			static_cast<char>(unpackedSize % 16), 0, 0, 0, 0, 0
		};

		file.append(trailer, sizeof(trailer));
	}
	else
	{
		file.assign(reinterpret_cast<const char*>(input.getCurrent()), input.getRemaining());
	}

	ExeUnpacker unpacker;
	const Span<const std::byte> bytes(reinterpret_cast<const std::byte*>(file.data()), static_cast<int>(file.size()));
	if (unpacker.initFromBytes(bytes, "A.EXE"))
	{
		// Touch the whole image so that a wrong size shows up under the sanitizers.
		volatile int sum = 0;
		for (const std::byte byte : unpacker.getData())
		{
			sum = sum + std::to_integer<int>(byte);
		}
	}

	return 0;
}
