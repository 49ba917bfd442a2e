#include <array>
#include <cstddef>
#include <cstdint>
#include <istream>
#include <memory>
#include <sstream>
#include <string>

#include "Assets/CityDataFile.h"
#include "Assets/ClassesDat.h"
#include "Assets/SpellsG.h"
#include "Assets/WorldMapMask.h"
#include "Assets/WorldMapTerrain.h"
#include "kit/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
	TestKit::quietFuzzTarget(argc, argv);
	return 0;
}

// The first byte picks the file; the rest is its bytes. The fixed-layout files are short of their size for
// most inputs, so the input is repeated up to it as well.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	if (size < 2)
	{
		return 0;
	}

	std::string bytes(reinterpret_cast<const char *>(data + 1), size - 1);
	const int selector = data[0] % 5;
	const int fullSizes[] = { ClassesDat::FILE_SIZE, SpellsG::FILE_SIZE, CityDataFile::FILE_SIZE, WorldMapMask::getFileEnd(),
		                      WorldMapTerrain::HEADER_SIZE + WorldMapTerrain::PIXEL_COUNT };
	if ((data[0] & 0x80) != 0)
	{
		while (static_cast<int>(bytes.size()) < fullSizes[selector])
		{
			bytes += bytes;
		}
	}

	const Span<const std::byte> span(reinterpret_cast<const std::byte *>(bytes.data()), static_cast<int>(bytes.size()));
	switch (selector)
	{
	case 0:
	{
		ClassesDat classes;
		classes.initFromBytes("CLASSES.DAT", span);
		break;
	}
	case 1:
	{
		auto spells = std::make_unique<SpellsG>();
		spells->initFromBytes("SPELLSG.65", span);
		break;
	}
	case 2:
	{
		auto cityData = std::make_unique<CityDataFile>();
		if (cityData->initFromBytes("CITYDATA.65", span))
		{
			for (int id = 0; id < DovraProvinceData::LOCATION_COUNT; id++)
			{
				static_cast<void>(cityData->getProvinceData(id % CityDataFile::PROVINCE_COUNT).getLocationData(id));
			}
		}
		break;
	}
	case 3:
	{
		std::array<WorldMapMask, WorldMapMask::COUNT> masks;
		if (WorldMapMask::initAllFromBytes("KORVANE.MNU", span, &masks))
		{
			// Every pixel of every rectangle has its bit.
			for (const WorldMapMask &mask : masks)
			{
				const Rect &rect = mask.getRect();
				for (int y = rect.y; y < rect.y + rect.height; y++)
				{
					for (int x = rect.x; x < rect.x + rect.width; x++)
					{
						static_cast<void>(mask.get(x, y));
					}
				}
			}
		}
		break;
	}
	default:
	{
		std::istringstream stream(bytes);
		WorldMapTerrain terrain;
		terrain.initFromStream("TERRAIN.IMG", stream);
		break;
	}
	}

	return 0;
}
