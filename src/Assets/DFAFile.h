#ifndef DFA_FILE_H
#define DFA_FILE_H

#include <cstddef>
#include <cstdint>

#include "utilities/Buffer.h"
#include "utilities/Buffer2D.h"
#include "utilities/Span.h"
#include "utilities/Span2D.h"

// A .DFA animation: one RLE base image and, for every further frame, the byte runs that differ from it.
// Every frame is expanded to a whole 8-bit image.
class DFAFile
{
private:
	Buffer<Buffer2D<uint8_t>> frames;
public:
	// Largest frame accepted (width x height), and the most frame data one file may produce.
	static constexpr int MAX_PIXEL_COUNT = 4096 * 1024;
	static constexpr int64_t MAX_TOTAL_FRAME_BYTES = int64_t(128) * 1024 * 1024;

	// A frame that repeats the base image costs only its 4-byte record, so frame data is bounded by the file's
	// size: beyond one largest frame, this many bytes per byte of file (a frame of up to 16,384 pixels is
	// always paid for by its record).
	static constexpr int MAX_FRAME_BYTES_PER_FILE_BYTE = 4096;

	bool init(const char *filename);

	// As init() on the file's bytes, read by the caller.
	bool initFromBytes(const char *filename, Span<const std::byte> bytes);

	int getFrameCount() const;
	int getWidth() const;
	int getHeight() const;
	Span2D<const uint8_t> getPixels(int index) const;
};

#endif
