#ifndef COL_WRITER_H
#define COL_WRITER_H

#include <cstdint>
#include <vector>

namespace TestKit
{
	// Writes .COL palettes: length and version words, then 256 entries of 8-bit red, green, blue.
	class ColWriter
	{
	public:
		static constexpr uint32_t LENGTH = 776;
		static constexpr uint32_t VERSION = 0xB123;

		// `colors` is 768 bytes; the two words may be given wrong on purpose.
		static std::vector<uint8_t> write(const std::vector<uint8_t> &colors, uint32_t length = LENGTH, uint32_t version = VERSION);
	};
}

#endif
