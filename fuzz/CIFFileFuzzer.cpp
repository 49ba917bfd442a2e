#include <cstddef>
#include <cstdint>
#include <vector>

#include "Assets/CIFFile.h"
#include "kit/FuzzSupport.h"

// The first byte picks the file name (headered or headerless) and, in its bit 2 and 3, a decoding kind
// forced into the first record's flags so that every decoder is reached quickly; the rest is the file.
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

	constexpr const char *NAMES[] = { "FUZZ.CIF", "PARCH.CIF", "MARBLE.CIF", "parch.cif" };
	constexpr uint8_t KINDS[] = { 0, 2, 4, 8 };
	const char *name = NAMES[data[0] & 3];
	std::vector<uint8_t> file(data + 1, data + size);
	if ((data[0] & 0x10) != 0 && file.size() > 8)
	{
		file[8] = KINDS[(data[0] >> 2) & 3];
	}

	CIFFile cif;
	const Span<const std::byte> bytes(reinterpret_cast<const std::byte*>(file.data()), static_cast<int>(file.size()));
	if (cif.initFromBytes(name, bytes))
	{
		// Every decoded pixel must be readable.
		TestKit::readSampledFramePixels(cif, cif.getImageCount());
	}

	return 0;
}
