#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Assets/Compression.h"
#include "kit/CompressionEncoder.h"
#include "kit/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
	TestKit::quietFuzzTarget(argc, argv);
	return 0;
}

// The first four bytes choose the stop count and the output size (each up to 64 KiB); the rest is the
// RLE stream. Then a round trip: the decoded bytes (the stream itself when it is refused), at most 8 KiB,
// encoded by the kit's encoder must decode back to themselves.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	if (size < 4)
	{
		return 0;
	}

	const int stopCount = data[0] | (data[1] << 8);
	const int outputCount = data[2] | (data[3] << 8);
	std::vector<uint8_t> out(static_cast<size_t>(outputCount));
	const bool result = Compression::decodeRLE(data + 4, static_cast<int>(size - 4), stopCount, Span<uint8_t>(out.data(), outputCount));

	std::vector<uint8_t> original = result ? out : std::vector<uint8_t>(data + 4, data + size);
	original.resize(std::min<size_t>(original.size(), 8192));
	const std::vector<uint8_t> encoded = TestKit::CompressionEncoder::encodeRLE(original);
	std::vector<uint8_t> decoded(original.size());
	const int count = static_cast<int>(original.size());
	if (!Compression::decodeRLE(encoded.data(), static_cast<int>(encoded.size()), count, Span<uint8_t>(decoded.data(), count)) ||
	    (decoded != original))
	{
		std::abort();
	}

	return 0;
}
