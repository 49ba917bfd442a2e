#ifndef DOVRA_TYPES_H
#define DOVRA_TYPES_H

#include <array>
#include <cstddef>
#include <cstdint>

#include "utilities/Span.h"

// Fixed-size records of the original game, copied out of its data as they stand.
namespace DovraTypes
{
	// Bytes 0-7: four 16-bit little-endian values.
	struct Rect16
	{
		static constexpr int SIZE = 8;

		uint16_t x, y, width, height;

		void init(Span<const std::byte> exeBytes, int exeAddress);
	};

	// A list-box layout in the executable. Bytes 0-31: four Rect16; bytes 32-33: one 16-bit value.
	struct List
	{
		static constexpr int SIZE = 34;

		std::array<Rect16, 4> rects;
		uint16_t value;

		void init(Span<const std::byte> exeBytes, int exeAddress);
	};
} // namespace DovraTypes

#endif
