#ifndef RAW_TILE_WRITER_H
#define RAW_TILE_WRITER_H

#include <cstdint>
#include <vector>

namespace TestKit
{
	// Writes the headerless image and table files: .SET (64 x 64 images), .RCI (320 x 100 screens),
	// .TXT (128 x 128 16-bit texels) and .LGT (13 tables of 256 indices).
	class RawTileWriter
	{
	public:
		// Each image must have the format's size; they are written one after another.
		static std::vector<uint8_t> writeSet(const std::vector<std::vector<uint8_t>> &images);
		static std::vector<uint8_t> writeRci(const std::vector<std::vector<uint8_t>> &screens);
		static std::vector<uint8_t> writeTxt(const std::vector<uint16_t> &texels);
		static std::vector<uint8_t> writeLgt(const std::vector<std::vector<uint8_t>> &tables);
	};
}

#endif
