#include <cstddef>
#include <cstdint>
#include <vector>

#include "Assets/FontFile.h"
#include "kit/FuzzSupport.h"

// The file is the input, except that its height byte is brought to 0..16: a taller font is a fatal error
// by design, not a rejection.
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
	TestKit::quietFuzzTarget(argc, argv);
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	std::vector<uint8_t> file(data, data + size);
	if (!file.empty())
	{
		file[0] = static_cast<uint8_t>(file[0] % (FontFile::MAX_ROWS + 1));
	}

	FontFile font;
	if (font.initFromBytes("FUZZ.DAT", Span<const std::byte>(reinterpret_cast<const std::byte*>(file.data()), static_cast<int>(file.size()))))
	{
		unsigned int sum = 0;
		for (int i = 0; i < FontFile::GLYPH_COUNT; i++)
		{
			const Span2D<const uint8_t> glyph = font.getGlyph(i);
			for (int y = 0; y < glyph.getHeight(); y++)
			{
				for (int x = 0; x < glyph.getWidth(); x++)
				{
					sum += glyph.get(x, y);
				}
			}
		}

		static_cast<void>(sum);
	}

	return 0;
}
