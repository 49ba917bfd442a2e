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

	// A .MIF TARG record. Bytes: x, y.
	struct MIFTarget
	{
		static constexpr int SIZE = 2;

		uint8_t x, y;
	};

	// A .MIF LOCK record. Bytes: x, y, lock level.
	struct MIFLock
	{
		static constexpr int SIZE = 3;

		uint8_t x, y, lockLevel;
	};

	// A .MIF TRIG record. Bytes: x, y, text index, sound index (the indices are -1 for none).
	struct MIFTrigger
	{
		static constexpr int SIZE = 4;

		uint8_t x, y;
		int8_t textIndex, soundIndex;
	};
} // namespace DovraTypes

#endif
