#ifndef PALETTE_INDICES_H
#define PALETTE_INDICES_H

#include <array>
#include <cstdint>

// A remapping of the 256 palette entries an entity's sprite is drawn with; entry i is the colour drawn for i.
using PaletteIndices = std::array<uint8_t, 256>;

#endif
