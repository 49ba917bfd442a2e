#ifndef FOG_STATE_H
#define FOG_STATE_H

#include <cstdint>

// Where the fog layer samples its table: the player's position in 1/128 units, the view direction and a
// phase that scrolls both sample coordinates.
struct FogState
{
	uint16_t fogX = 0;
	uint16_t fogZ = 0;
	uint16_t directionIndex = 0; // 0..511.
	uint16_t phase = 0;
};

#endif
