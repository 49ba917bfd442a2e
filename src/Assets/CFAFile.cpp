#include <algorithm>
#include <cstring>
#include <numeric>
#include <vector>

#include "ByteReader.h"
#include "CFAFile.h"
#include "Compression.h"
#include "vfs/Manager.h"

// Header (little-endian):
//   0  u16 widthUncompressed (pixels per row)   2  u16 height
//   4  u16 widthCompressed (bytes per packed row)
//   6  u16 x offset      8  u16 y offset
//  10  u8  bitsPerPixel (1 to 8)   11  u8 frameCount
//  12  u16 headerSize: where the RLE data starts
//  76  lookup table, 2^bitsPerPixel bytes below 8 bits per pixel (packed value -> palette index)
// The RLE data holds the packed rows of all frames back to back, widthCompressed bytes each. At 8 bits per
// pixel the row bytes are the palette indices.

namespace
{
	constexpr int LOOKUP_OFFSET = 76;

	// The reader keeps a row of widthUncompressed + 16 bytes for one packed row.
	constexpr int ROW_SLACK = 16;

	// An RLE chunk may end up to 127 bytes past where decoding stops.
	constexpr int RLE_OVERSHOOT = 128;
}

CFAFile::CFAFile()
{
	this->width = 0;
	this->height = 0;
	this->xOffset = 0;
	this->yOffset = 0;
}

bool CFAFile::init(const char *filename)
{
	Buffer<std::byte> bytes;
	if (!VFS::Manager::get().read(filename, &bytes))
	{
		DebugLogErrorFormat("Could not read \"%s\".", filename);
		return false;
	}

	return this->initFromBytes(filename, bytes);
}

int CFAFile::getRowCapacity(int widthCompressed, int bitsPerPixel)
{
	DebugAssert((bitsPerPixel >= 1) && (bitsPerPixel <= 8));
	const int groupBits = std::lcm(bitsPerPixel, 8);
	const int groupBytes = groupBits / 8;
	const int groupValues = groupBits / bitsPerPixel;
	return ((widthCompressed + groupBytes - 1) / groupBytes) * groupValues;
}

void CFAFile::demuxRow(Span<const uint8_t> packed, int bitsPerPixel, const uint8_t *lookup, int count, uint8_t *out)
{
	DebugAssert((bitsPerPixel >= 1) && (bitsPerPixel <= 7));
	const int written = std::min(count, CFAFile::getRowCapacity(packed.getCount(), bitsPerPixel));
	const int packedCount = packed.getCount();
	const uint8_t *packedBytes = packed.begin();
	const uint8_t mask = static_cast<uint8_t>((1 << bitsPerPixel) - 1);
	for (int k = 0; k < written; k++)
	{
		// A value spans at most two bytes; a window of 16 bits starting at its first byte holds it.
		const int bit = k * bitsPerPixel;
		const int byteIndex = bit / 8;
		const int high = (byteIndex < packedCount) ? packedBytes[byteIndex] : 0;
		const int low = ((byteIndex + 1) < packedCount) ? packedBytes[byteIndex + 1] : 0;
		const int window = (high << 8) | low;
		const int shift = 16 - (bit % 8) - bitsPerPixel;
		out[k] = lookup[(window >> shift) & mask];
	}
}

bool CFAFile::initFromBytes(const char *filename, Span<const std::byte> bytes)
{
	ByteReader reader(bytes);
	const int widthUncompressed = reader.readU16();
	const int height = reader.readU16();
	const int widthCompressed = reader.readU16();
	const int xOffset = reader.readU16();
	const int yOffset = reader.readU16();
	const int bitsPerPixel = reader.readU8();
	const int frameCount = reader.readU8();
	const int headerSize = reader.readU16();
	if (reader.hasFailed())
	{
		DebugLogErrorFormat("\"%s\" is too short for a .CFA header (%d bytes).", filename, bytes.getCount());
		return false;
	}

	if ((bitsPerPixel < 1) || (bitsPerPixel > 8))
	{
		DebugLogErrorFormat("\"%s\" has %d bits per pixel, not 1 to 8.", filename, bitsPerPixel);
		return false;
	}

	const int lookupCount = (bitsPerPixel < 8) ? (1 << bitsPerPixel) : 0;
	if ((headerSize < (LOOKUP_OFFSET + lookupCount)) || (headerSize > bytes.getCount()))
	{
		DebugLogErrorFormat("\"%s\" header size %d does not hold a %d-entry lookup table inside the file (%d bytes).", filename,
			headerSize, lookupCount, bytes.getCount());
		return false;
	}

	// A packed row must fit the reader's row; at 8 bits it is copied straight into the frame's row.
	const int maxWidthCompressed = (bitsPerPixel < 8) ? (widthUncompressed + ROW_SLACK) : widthUncompressed;
	if (widthCompressed > maxWidthCompressed)
	{
		DebugLogErrorFormat("\"%s\" packed rows of %d bytes are too wide for %d pixels at %d bits.", filename, widthCompressed,
			widthUncompressed, bitsPerPixel);
		return false;
	}

	const int64_t pixelCount = static_cast<int64_t>(widthUncompressed) * height;
	const int64_t packedCount = static_cast<int64_t>(widthCompressed) * height * frameCount;
	if ((pixelCount > MAX_PIXEL_COUNT) || ((pixelCount * frameCount) > MAX_TOTAL_FRAME_BYTES) || (packedCount > MAX_TOTAL_FRAME_BYTES))
	{
		DebugLogErrorFormat("\"%s\" is too large (%d frames of %dx%d).", filename, frameCount, widthUncompressed, height);
		return false;
	}

	// Frames can't hold more than their packed rows encode: pixels past a row's packed values would never be
	// written, and the RLE data must be able to produce every packed row.
	const int rowCapacity = CFAFile::getRowCapacity(widthCompressed, bitsPerPixel);
	if (widthUncompressed > rowCapacity)
	{
		DebugLogErrorFormat("\"%s\" packed rows of %d bytes hold %d values, fewer than its %d pixels at %d bits.", filename,
			widthCompressed, rowCapacity, widthUncompressed, bitsPerPixel);
		return false;
	}

	const int rleCount = bytes.getCount() - headerSize;
	if (packedCount > (static_cast<int64_t>(Compression::RLE_MAX_EXPANSION) * rleCount))
	{
		DebugLogErrorFormat("\"%s\" RLE data of %d bytes can't produce %lld bytes of packed rows (%d frames of %dx%d).", filename,
			rleCount, static_cast<long long>(packedCount), frameCount, widthUncompressed, height);
		return false;
	}

	const uint8_t *src = reinterpret_cast<const uint8_t*>(bytes.begin());
	std::vector<uint8_t> packed(static_cast<size_t>(packedCount + RLE_OVERSHOOT));
	const Span<uint8_t> packedSpan(packed.data(), static_cast<int>(packed.size()));
	if (!Compression::decodeRLE(src + headerSize, rleCount, static_cast<int>(packedCount), packedSpan))
	{
		DebugLogErrorFormat("Could not decode \"%s\".", filename);
		return false;
	}

	const uint8_t *lookup = src + LOOKUP_OFFSET;
	Buffer<Buffer2D<uint8_t>> frames(frameCount);
	const uint8_t *row = packed.data();
	for (Buffer2D<uint8_t> &frame : frames)
	{
		// Every pixel is written: a packed row holds at least the row's values.
		frame.init(widthUncompressed, height);
		for (int y = 0; y < height; y++)
		{
			uint8_t *dst = frame.get() + (y * widthUncompressed);
			if (bitsPerPixel == 8)
			{
				std::copy(row, row + widthCompressed, dst);
			}
			else
			{
				CFAFile::demuxRow(Span<const uint8_t>(row, widthCompressed), bitsPerPixel, lookup, widthUncompressed, dst);
			}

			row += widthCompressed;
		}
	}

	this->frames = std::move(frames);
	this->width = widthUncompressed;
	this->height = height;
	this->xOffset = xOffset;
	this->yOffset = yOffset;
	return true;
}

int CFAFile::getFrameCount() const
{
	return this->frames.getCount();
}

int CFAFile::getWidth() const
{
	return this->width;
}

int CFAFile::getHeight() const
{
	return this->height;
}

int CFAFile::getXOffset() const
{
	return this->xOffset;
}

int CFAFile::getYOffset() const
{
	return this->yOffset;
}

Span2D<const uint8_t> CFAFile::getPixels(int index) const
{
	DebugAssertIndex(index, this->frames.getCount());
	return Span2D<const uint8_t>(this->frames[index]);
}
