#ifndef PALETTE_H
#define PALETTE_H

#include <array>

#include "Math/Color.h"

// 256 colours indexed by a paletted texel's value.
using Palette = std::array<Color, 256>;

#endif
