#include <cstddef>
#include <cstdint>
#include <vector>

#include "Assets/Compression.h"

// The first two bytes choose the output size (up to 64 KiB); the rest is the compressed stream.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	if (size < 2)
	{
		return 0;
	}

	const int outputCount = data[0] | (data[1] << 8);
	std::vector<uint8_t> out(static_cast<size_t>(outputCount));
	const bool result = Compression::decodeType04(data + 2, data + size, Span<uint8_t>(out.data(), outputCount));
	static_cast<void>(result);
	return 0;
}
