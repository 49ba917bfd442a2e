#include <cstddef>
#include <cstdint>

#include "Assets/LGTFile.h"
#include "Assets/RCIFile.h"
#include "Assets/SETFile.h"
#include "Assets/TXTFile.h"
#include "kit/FuzzSupport.h"
#include "utilities/Buffer2D.h"
#include "utilities/Span.h"

// The headerless image and table files. The first byte picks the reader (and for .SET the one file that is
// a byte short); the rest is the file. A file that reads holds as many whole images as its size gives.
namespace
{
	void check(bool condition)
	{
		if (!condition)
		{
			__builtin_trap();
		}
	}

	template <typename ImageFile> void checkImages(const ImageFile &file, int byteCount, int imageSize)
	{
		check(file.getImageCount() == (byteCount / imageSize));
		TestKit::readAllFramePixels(file, file.getImageCount());
	}
} // namespace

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

	const Span<const std::byte> bytes(reinterpret_cast<const std::byte *>(data + 1), static_cast<int>(size - 1));
	const int byteCount = bytes.getCount();
	switch (data[0] % 5)
	{
	case 0:
	{
		LGTFile lgt;
		if (lgt.initFromBytes("FUZZ.LGT", bytes))
		{
			const Buffer2D<uint8_t> &tables = lgt.getLightTables();
			check((tables.getWidth() == LGTFile::TABLE_WIDTH) && (tables.getHeight() == LGTFile::TABLE_COUNT));
			check(tables.get(LGTFile::TABLE_WIDTH - 1, LGTFile::TABLE_COUNT - 1) == data[LGTFile::TABLE_WIDTH * LGTFile::TABLE_COUNT]);
		}
		break;
	}
	case 1:
	{
		RCIFile rci;
		if (rci.initFromBytes("FUZZ.RCI", bytes))
		{
			checkImages(rci, byteCount, RCIFile::IMAGE_WIDTH * RCIFile::IMAGE_HEIGHT);
		}
		break;
	}
	case 2:
	case 3:
	{
		const bool isShort = (data[0] % 5) == 3;
		SETFile set;
		if (set.initFromBytes(isShort ? "TBS2.SET" : "FUZZ.SET", bytes))
		{
			checkImages(set, byteCount + (isShort ? 1 : 0), SETFile::IMAGE_WIDTH * SETFile::IMAGE_HEIGHT);
		}
		break;
	}
	default:
	{
		TXTFile txt;
		if (txt.initFromBytes("FUZZ.TXT", bytes))
		{
			const Buffer2D<uint16_t> &texels = txt.getPixels();
			check((texels.getWidth() == TXTFile::WIDTH) && (texels.getHeight() == TXTFile::HEIGHT));
			check(texels.get(0, 0) == (data[1] | (data[2] << 8)));
		}
		break;
	}
	}

	return 0;
}
