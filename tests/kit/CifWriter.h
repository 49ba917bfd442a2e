#ifndef CIF_WRITER_H
#define CIF_WRITER_H

#include <cstdint>
#include <optional>
#include <vector>

namespace TestKit
{
	// Writes .CIF files: records of a 12-byte header and the pixels raw (kind 0), RLE (2), type 04 (4) or
	// type 08 (8, after two bytes the reader skips); or the headerless form, images back to back.
	class CifWriter
	{
	public:
		struct Image
		{
			int xOffset = 0;
			int yOffset = 0;
			int width = 0;
			int height = 0;
			std::vector<uint8_t> pixels; // width x height, row-major.
			std::optional<uint16_t> flags; // Written in place of the file's kind when set.
		};

		static std::vector<uint8_t> write(const std::vector<Image> &images, int kind);
		static std::vector<uint8_t> writeHeaderless(const std::vector<std::vector<uint8_t>> &images);
	};
}

#endif
