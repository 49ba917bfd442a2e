#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

#include "Assets/Palette.h"
#include "Assets/PaletteLoader.h"
#include "kit/FuzzSupport.h"
#include "kit/GameFolder.h"
#include "utilities/Buffer.h"

// The first byte picks the file name, and with it the reader the loader dispatches to; the rest is the
// file, found through the virtual file system. A file that loads gives at least one palette; one that
// doesn't leaves the output as it was.
namespace
{
	constexpr const char *NAMES[] = { "FUZZ.COL", "FUZZ.FLC", "FUZZ.CEL", "FUZZ.IMG", "FUZZ.MNU",
		                              "Fuzz.cOl", "fuzz.flc", "FUZZ.PAL", "FUZZ",     "FUZZ.IMG.COL" };
	constexpr int NAME_COUNT = static_cast<int>(std::size(NAMES));

	const TestKit::GameFolder &getFolder()
	{
		static const TestKit::GameFolder folder;
		return folder;
	}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
	TestKit::quietFuzzTarget(argc, argv);
	getFolder();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	if (size < 1)
	{
		return 0;
	}

	const char *name = NAMES[data[0] % NAME_COUNT];
	getFolder().writeFile(name, std::vector<uint8_t>(data + 1, data + size));

	constexpr int UNTOUCHED_COUNT = 3;
	Buffer<Palette> palettes(UNTOUCHED_COUNT);
	const bool loaded = PaletteLoader::tryLoadPalettes(name, &palettes);
	if (loaded ? (palettes.getCount() < 1) : (palettes.getCount() != UNTOUCHED_COUNT))
	{
		__builtin_trap();
	}

	return 0;
}
