#ifndef SKY_OBJECT_PALETTE_INDEX_ENTRY_H
#define SKY_OBJECT_PALETTE_INDEX_ENTRY_H

#include <cstdint>

// The colour of small stars that share it.
struct SkyObjectPaletteIndexEntry
{
	uint8_t paletteIndex;
};

#endif
