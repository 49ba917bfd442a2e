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

// The first two bytes choose the output size (up to 64 KiB); the rest is the compressed stream. Then a
// round trip: the decoded bytes (the stream itself when it is refused), at most 8 KiB, encoded by the
// kit's encoder must decode back to themselves.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	if (size < 2)
	{
		return 0;
	}

	const int outputCount = data[0] | (data[1] << 8);
	std::vector<uint8_t> out(static_cast<size_t>(outputCount));
	const bool result = Compression::decodeType08(data + 2, data + size, Span<uint8_t>(out.data(), outputCount));

	std::vector<uint8_t> original = result ? out : std::vector<uint8_t>(data + 2, data + size);
	original.resize(std::min<size_t>(original.size(), 8192));
	const std::vector<uint8_t> encoded = TestKit::CompressionEncoder::encodeType08(original);
	std::vector<uint8_t> decoded(original.size());
	if (!Compression::decodeType08(encoded.begin(), encoded.end(), Span<uint8_t>(decoded.data(), static_cast<int>(decoded.size()))) ||
	    (decoded != original))
	{
		std::abort();
	}

	return 0;
}
