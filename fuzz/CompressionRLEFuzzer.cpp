#include <cstddef>
#include <cstdint>
#include <vector>

#include "Assets/Compression.h"

// The first four bytes choose the stop count and the output size (each up to 64 KiB); the rest is the
// RLE stream.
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
	static_cast<void>(result);
	return 0;
}
