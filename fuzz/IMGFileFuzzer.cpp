#include <cstddef>
#include <cstdint>

#include "Assets/IMGFile.h"

// The first byte picks the file name (headered, headerless or padded); the rest is the file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	if (size < 1)
	{
		return 0;
	}

	constexpr const char *NAMES[] = { "FUZZ.IMG", "CITY.IMG", "DZTTAV.IMG", "SLIDER.IMG" };
	const char *name = NAMES[data[0] % 4];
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

	Palette palette;
	static_cast<void>(IMGFile::extractPaletteFromBytes(name, bytes, palette));
	return 0;
}
