#ifndef CFA_FILE_H
#define CFA_FILE_H

#include <cstddef>
#include <cstdint>

#include "utilities/Buffer.h"
#include "utilities/Buffer2D.h"
#include "utilities/Span.h"
#include "utilities/Span2D.h"

// A .CFA animation: frames of one size and one screen offset whose pixels are packed at 1 to 8 bits and
// mapped to palette indices through the header's lookup table.
class CFAFile
{
private:
	Buffer<Buffer2D<uint8_t>> frames;
	int width, height;
	int xOffset, yOffset;
public:
	// Largest frame accepted (width x height), and the most frame data one file may produce.
	static constexpr int MAX_PIXEL_COUNT = 4096 * 1024;
	static constexpr int64_t MAX_TOTAL_FRAME_BYTES = int64_t(128) * 1024 * 1024;

	CFAFile();

	bool init(const char *filename);

	// As init() on the file's bytes, read by the caller.
	bool initFromBytes(const char *filename, Span<const std::byte> bytes);

	int getFrameCount() const;
	int getWidth() const;
	int getHeight() const;
	int getXOffset() const;
	int getYOffset() const;
	Span2D<const uint8_t> getPixels(int index) const;

	// Values a packed row of `widthCompressed` bytes holds at `bitsPerPixel` (1 to 8): whole groups of bytes
	// (8 values per 1, 3, 5 or 7 bytes, 4 per 1 or 3, 2 per 1, 1 per 1), a partial group counting whole.
	static int getRowCapacity(int widthCompressed, int bitsPerPixel);

	// Writes the first `count` values of a packed row (most significant bit first, `bitsPerPixel` 1 to 7)
	// mapped through `lookup` (2^bitsPerPixel entries). The row is read in whole groups of bytes, as many as
	// `packed` starts; bytes after it read as 0, and pixels past the last group are left alone. `out` holds at
	// least `count` pixels.
	static void demuxRow(Span<const uint8_t> packed, int bitsPerPixel, const uint8_t *lookup, int count, uint8_t *out);
};

#endif
