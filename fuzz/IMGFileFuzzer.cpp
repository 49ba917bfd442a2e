#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "Assets/IMGFile.h"
#include "kit/FuzzSupport.h"

namespace
{
	// Names the reader treats apart: an ordinary one, the headerless images (one padded into a larger
	// texture) and the two placeholders that stand in for files the game lacks.
	constexpr const char *NAMES[] = { "FUZZ.IMG", "CITY.IMG", "DZTTAV.IMG", "SLIDER.IMG", "P1.IMG", "SFOUNF1M.IMG", "SFOUNF1T.IMG" };
	constexpr int NAME_COUNT = static_cast<int>(std::size(NAMES));

	bool isPlaceholderName(std::string_view name)
	{
		return (name == "SFOUNF1M.IMG") || (name == "SFOUNF1T.IMG");
	}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
	TestKit::quietFuzzTarget(argc, argv);
	return 0;
}

// The first byte picks the file name; the rest is the file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	if (size < 1)
	{
		return 0;
	}

	const char *name = NAMES[data[0] % NAME_COUNT];
	const Span<const std::byte> bytes(reinterpret_cast<const std::byte*>(data + 1), static_cast<int>(size - 1));

	IMGFile img;
	if (img.initFromBytes(name, bytes))
	{
		// Every decoded pixel must be readable.
		unsigned int sum = 0;
		for (const uint8_t pixel : img.getPixels())
		{
			sum += pixel;
		}

		static_cast<void>(sum);
	}

	// A placeholder is made without its file being read at all.
	if (isPlaceholderName(name) && (!img.init(name) || (img.getWidth() != 1) || (img.getHeight() != 1)))
	{
		__builtin_trap();
	}

	Palette palette;
	static_cast<void>(IMGFile::extractPaletteFromBytes(name, bytes, palette));
	return 0;
}
