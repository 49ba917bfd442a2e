#include <cstddef>
#include <cstdint>

#include "Assets/ExeData.h"
#include "Entities/EntityChunkManager.h"
#include "kit/FuzzSupport.h"

namespace
{
	ExeData *citizenPaletteExeData = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
	TestKit::quietFuzzTarget(argc, argv);
	citizenPaletteExeData = new ExeData();
	return 0;
}

// The input is the executable's citizen colour tables (16 colour bases, 10 skin colours), then a colour seed
// and a race. No table value may end the program: a colour run that would pass the palette's end is cut there.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	TestKit::FuzzInput input(data, size);
	for (uint8_t &value : citizenPaletteExeData->entities.citizenColorBase)
	{
		value = input.readU8();
	}

	for (uint8_t &value : citizenPaletteExeData->entities.citizenSkinColors)
	{
		value = input.readU8();
	}

	const uint16_t colorSeed = input.readU16();
	const int raceID = input.readU8() % 9;
	const PaletteIndices indices = EntityChunkManager::makeCitizenPaletteIndices(colorSeed, raceID, *citizenPaletteExeData);
	return (indices.size() == 256) ? 0 : -1;
}
