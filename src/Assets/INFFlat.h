#ifndef INF_FLAT_H
#define INF_FLAT_H

#include <array>
#include <cstdint>
#include <optional>

// A flat of a .INF file with its modifiers.
struct INFFlat
{
	static constexpr int FLAG_COUNT = 7;

	int textureIndex = -1; // Into the flat textures.
	std::optional<uint16_t> itemIndex; // From the *ITEM line before the flat.
	int yOffset = 0; // Y modifier.
	std::array<bool, FLAG_COUNT> flags {}; // Bits 0 to 6 of the F modifier.
	std::optional<int> lightIntensity; // S modifier.
};

#endif
