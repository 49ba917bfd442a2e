#ifndef LIGHT_BIN_H
#define LIGHT_BIN_H

#include <cstdint>

// One tile of the coarse light grid: the visible lights that may reach its pixels, in the frame's light
// order. Lights past the first MAX_LIGHTS that touch the tile are dropped.
struct LightBin
{
	static constexpr int MAX_LIGHTS = 32;

	int32_t lightIndices[MAX_LIGHTS];
	int32_t lightIndexCount;
};

#endif
