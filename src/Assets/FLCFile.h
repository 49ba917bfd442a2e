#ifndef FLC_FILE_H
#define FLC_FILE_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Palette.h"
#include "utilities/Buffer2D.h"
#include "utilities/Span.h"

// An .FLC or .CEL animation (FLIC, FLC variant): every frame decoded into a whole 8-bit image, with the
// palettes the file defines and, per frame, which of them was current.
class FLCFile
{
public:
	struct Frame
	{
		int paletteIndex; // Into the palettes; -1 when the file had defined none yet.
		Buffer2D<uint8_t> image;
	};
private:
	std::vector<Frame> frames;
	std::vector<Palette> palettes;
	double secondsPerFrame;
	int width, height;
	int64_t maxFrameBytes; // What the frames of the file being read may hold.

	bool readPalette(const char *filename, Span<const uint8_t> data);
	bool readByteRun(const char *filename, Span<const uint8_t> data, Buffer2D<uint8_t> &working);
	bool readDelta(const char *filename, Span<const uint8_t> data, Buffer2D<uint8_t> &working);
	bool appendFrame(const char *filename, const Buffer2D<uint8_t> &working);
public:
	// Largest frame accepted (width x height), and the most decoded frame data one file may produce.
	static constexpr int MAX_PIXEL_COUNT = 4096 * 1024;
	static constexpr int64_t MAX_TOTAL_FRAME_BYTES = int64_t(128) * 1024 * 1024;

	// A delta frame that changes nothing costs only its sub-chunk, so frame data is bounded by the file's size:
	// beyond one largest frame, this many bytes per byte of file (a 320 x 200 frame is paid for by 16 bytes,
	// fewer than any frame chunk's own headers).
	static constexpr int MAX_FRAME_BYTES_PER_FILE_BYTE = 4096;

	FLCFile();

	bool init(const char *filename);

	// As init() on the file's bytes, read by the caller.
	bool initFromBytes(const char *filename, Span<const std::byte> bytes);

	int getFrameCount() const;
	const Frame &getFrame(int index) const;
	int getPaletteCount() const;
	const Palette &getPalette(int index) const;
	double getSecondsPerFrame() const;
	int getWidth() const;
	int getHeight() const;
};

#endif
