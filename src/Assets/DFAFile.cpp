#include <cstring>

#include "ByteReader.h"
#include "Compression.h"
#include "DFAFile.h"
#include "vfs/Manager.h"

// Layout (little-endian):
//   0  u16 frame count (the base image is frame 0)
//   2  4 bytes not read
//   6  u16 width         8  u16 height
//  10  u16 size C of the base image's RLE data
//  12  C bytes: the base image
//  then one record per frame 1 to count - 1:
//      u16 not read, u16 chunk count, chunks of { u16 pixel offset, u16 count N, N pixels }
// Each frame is the base image with its own chunks applied (not the frame before it).

namespace
{
	constexpr int RECORD_HEADER_SIZE = 4;
}

bool DFAFile::init(const char *filename)
{
	Buffer<std::byte> bytes;
	if (!VFS::Manager::get().read(filename, &bytes))
	{
		DebugLogErrorFormat("Could not read \"%s\".", filename);
		return false;
	}

	return this->initFromBytes(filename, bytes);
}

bool DFAFile::initFromBytes(const char *filename, Span<const std::byte> bytes)
{
	ByteReader reader(bytes);
	const int frameCount = reader.readU16();
	reader.skip(4);
	const int width = reader.readU16();
	const int height = reader.readU16();
	const int baseSize = reader.readU16();
	const uint8_t *baseData = reader.readBytes(baseSize);
	if (reader.hasFailed())
	{
		DebugLogErrorFormat("\"%s\" is too short for a .DFA header and base image (%d bytes).", filename, bytes.getCount());
		return false;
	}

	if (frameCount == 0)
	{
		DebugLogErrorFormat("\"%s\" has no frames.", filename);
		return false;
	}

	const int64_t pixelCount64 = static_cast<int64_t>(width) * height;
	if ((pixelCount64 > MAX_PIXEL_COUNT) || ((pixelCount64 * frameCount) > MAX_TOTAL_FRAME_BYTES))
	{
		DebugLogErrorFormat("\"%s\" is too large (%d frames of %dx%d).", filename, frameCount, width, height);
		return false;
	}

	// The base image must come from its RLE data, and every further frame needs a record.
	if (pixelCount64 > (static_cast<int64_t>(Compression::RLE_MAX_EXPANSION) * baseSize))
	{
		DebugLogErrorFormat("\"%s\" base image data of %d bytes can't produce %dx%d pixels.", filename, baseSize, width, height);
		return false;
	}

	const int maxFrameCount = 1 + (reader.getRemaining() / RECORD_HEADER_SIZE);
	if (frameCount > maxFrameCount)
	{
		DebugLogErrorFormat("\"%s\" has %d frames, but the %d bytes after its base image hold at most %d more.", filename, frameCount,
			reader.getRemaining(), maxFrameCount - 1);
		return false;
	}

	const int64_t maxFrameBytes = MAX_PIXEL_COUNT + (static_cast<int64_t>(MAX_FRAME_BYTES_PER_FILE_BYTE) * bytes.getCount());
	if ((pixelCount64 * frameCount) > maxFrameBytes)
	{
		DebugLogErrorFormat("\"%s\" has %d frames of %dx%d, more than its %d bytes can encode.", filename, frameCount, width, height,
			bytes.getCount());
		return false;
	}

	const int pixelCount = static_cast<int>(pixelCount64);
	Buffer<Buffer2D<uint8_t>> frames(frameCount);
	Buffer2D<uint8_t> &base = frames[0];
	base.init(width, height);
	base.fill(0);
	if (!Compression::decodeRLE(baseData, baseSize, pixelCount, Span<uint8_t>(base.get(), pixelCount)))
	{
		DebugLogErrorFormat("Could not decode the base image of \"%s\".", filename);
		return false;
	}

	for (int k = 1; k < frameCount; k++)
	{
		Buffer2D<uint8_t> &frame = frames[k];
		frame.init(width, height);
		std::memcpy(frame.get(), base.get(), static_cast<size_t>(pixelCount));

		reader.skip(2);
		const int chunkCount = reader.readU16();
		if (reader.hasFailed())
		{
			DebugLogErrorFormat("\"%s\" frame %d's record runs past the end of the file.", filename, k);
			return false;
		}

		for (int c = 0; c < chunkCount; c++)
		{
			const int offset = reader.readU16();
			const int count = reader.readU16();
			const uint8_t *data = reader.readBytes(count);
			if (reader.hasFailed())
			{
				DebugLogErrorFormat("\"%s\" frame %d chunk %d runs past the end of the file.", filename, k, c);
				return false;
			}

			if ((offset + count) > pixelCount)
			{
				DebugLogErrorFormat("\"%s\" frame %d chunk %d writes pixels %d to %d of %d.", filename, k, c, offset, offset + count - 1,
					pixelCount);
				return false;
			}

			if (count > 0)
			{
				std::memcpy(frame.get() + offset, data, static_cast<size_t>(count));
			}
		}
	}

	this->frames = std::move(frames);
	return true;
}

int DFAFile::getFrameCount() const
{
	return this->frames.getCount();
}

int DFAFile::getWidth() const
{
	return (this->frames.getCount() > 0) ? this->frames[0].getWidth() : 0;
}

int DFAFile::getHeight() const
{
	return (this->frames.getCount() > 0) ? this->frames[0].getHeight() : 0;
}

Span2D<const uint8_t> DFAFile::getPixels(int index) const
{
	DebugAssertIndex(index, this->frames.getCount());
	return Span2D<const uint8_t>(this->frames[index]);
}
