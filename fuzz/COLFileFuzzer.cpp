#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Assets/COLFile.h"
#include "kit/FuzzSupport.h"

// The first byte set forces a valid length and version so that the colour entries are read; the rest is
// the file.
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

	std::vector<uint8_t> file(data + 1, data + size);
	if (((data[0] & 1) != 0) && (file.size() >= 8))
	{
		const uint8_t header[8] = { 0x08, 0x03, 0, 0, 0x23, 0xB1, 0, 0 };
		std::copy(header, header + 8, file.begin());
	}

	COLFile col;
	col.initFromBytes("FUZZ.COL", Span<const std::byte>(reinterpret_cast<const std::byte*>(file.data()), static_cast<int>(file.size())));
	const Palette &palette = col.getPalette();
	unsigned int sum = 0;
	for (const Color &color : palette)
	{
		sum += color.r + color.g + color.b + color.a;
	}

	static_cast<void>(sum);
	return 0;
}
