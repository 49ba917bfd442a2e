#include <algorithm>
#include <cstring>

#include "ByteReader.h"
#include "FLCFile.h"
#include "vfs/Manager.h"

// File layout (little-endian), as far as it is read:
//   header (128 bytes): +4 u16 magic 0xAF12, +8 u16 width, +10 u16 height, +16 u32 milliseconds per frame
//   chunks from 128: +0 u32 size (with this header), +4 u16 type: 0xF100 prefix (skipped), 0xF1FA frame
//   frame chunk: +6 u16 sub-chunk count, sub-chunks from +16
//   sub-chunk: +0 u32 size (with this header), +4 u16 type: 4 COLOR_256, 7 DELTA_FLC, 15 BYTE_RUN (others
//   ignored), data from +6
// The last frame loops back to the first and is dropped.

namespace
{
	constexpr int FLC_HEADER_SIZE = 128;
	constexpr uint16_t FLC_MAGIC = 0xAF12;
	constexpr uint16_t CHUNK_PREFIX = 0xF100;
	constexpr uint16_t CHUNK_FRAME = 0xF1FA;
	constexpr int FLC_CHUNK_HEADER_SIZE = 6;
	constexpr int FRAME_HEADER_SIZE = 16;
	constexpr uint16_t SUB_COLOR_256 = 4;
	constexpr uint16_t SUB_DELTA_FLC = 7;
	constexpr uint16_t SUB_BYTE_RUN = 15;
}

FLCFile::FLCFile()
{
	this->secondsPerFrame = 0.0;
	this->width = 0;
	this->height = 0;
	this->maxFrameBytes = 0;
}

bool FLCFile::readPalette(const char *filename, Span<const uint8_t> data)
{
	ByteReader reader(data.begin(), data.getCount());
	const int packetCount = reader.readU16();
	if (reader.hasFailed())
	{
		DebugLogErrorFormat("\"%s\" palette chunk is too short.", filename);
		return false;
	}

	if (packetCount != 1)
	{
		DebugLogErrorFormat("Unusual palette element count \"%d\".", packetCount);
		DebugLogError("Could not read .FLC palette.");
		return false;
	}

	// The packet's skip and count bytes are passed over: the one packet is always the whole palette.
	reader.skip(2);
	const uint8_t *rgb = reader.readBytes(256 * 3);
	if (rgb == nullptr)
	{
		DebugLogErrorFormat("\"%s\" palette chunk is too short.", filename);
		return false;
	}

	Palette palette;
	for (int i = 0; i < 256; i++)
	{
		palette[static_cast<size_t>(i)] = Color(rgb[i * 3], rgb[(i * 3) + 1], rgb[(i * 3) + 2], 255);
	}

	this->palettes.push_back(palette);
	return true;
}

bool FLCFile::readByteRun(const char *filename, Span<const uint8_t> data, Buffer2D<uint8_t> &working)
{
	Buffer2D<uint8_t> image(this->width, this->height);
	ByteReader reader(data.begin(), data.getCount());
	for (int y = 0; y < this->height; y++)
	{
		uint8_t *row = image.get() + (static_cast<size_t>(y) * this->width);
		reader.skip(1); // The line's packet count; the width decides when the line ends.
		int x = 0;
		while (x < this->width)
		{
			const int count = static_cast<int8_t>(reader.readU8());
			if (reader.hasFailed())
			{
				DebugLogErrorFormat("\"%s\" byte run data ends at line %d.", filename, y);
				return false;
			}

			if (count == 0)
			{
				DebugLogErrorFormat("\"%s\": Byte run error (packet cannot be zero).", filename);
				return false;
			}

			const int length = std::abs(count);
			if (length > (this->width - x))
			{
				DebugLogErrorFormat("\"%s\" byte run passes the end of line %d.", filename, y);
				return false;
			}

			if (count > 0)
			{
				const uint8_t value = reader.readU8();
				std::memset(row + x, value, static_cast<size_t>(length));
			}
			else
			{
				const uint8_t *bytes = reader.readBytes(length);
				if (bytes != nullptr)
				{
					std::memcpy(row + x, bytes, static_cast<size_t>(length));
				}
			}

			if (reader.hasFailed())
			{
				DebugLogErrorFormat("\"%s\" byte run data ends at line %d.", filename, y);
				return false;
			}

			x += length;
		}
	}

	working = std::move(image);
	return this->appendFrame(filename, working);
}

bool FLCFile::readDelta(const char *filename, Span<const uint8_t> data, Buffer2D<uint8_t> &working)
{
	ByteReader reader(data.begin(), data.getCount());
	const int lineCount = reader.readU16();
	if (reader.hasFailed())
	{
		DebugLogErrorFormat("\"%s\" delta chunk is too short.", filename);
		return false;
	}

	auto writePixel = [this, &working](int x, int y, uint8_t value)
	{
		if ((x >= 0) && (x < this->width))
		{
			working.get()[(static_cast<size_t>(y) * this->width) + x] = value;
		}
	};

	int64_t y = 0;
	for (int line = 0; line < lineCount; line++)
	{
		// Once the data is used up no more words are read; the remaining lines are empty.
		int packetCount = -1;
		while (reader.getRemaining() >= 2)
		{
			const uint16_t word = reader.readU16();
			if ((word & 0xC000) == 0xC000)
			{
				y -= static_cast<int16_t>(word);
			}
			else if ((word & 0xC000) == 0x8000)
			{
				if ((y >= this->height) || (this->width == 0))
				{
					DebugLogErrorFormat("\"%s\" delta writes the last pixel of line %lld outside the image.", filename, static_cast<long long>(y));
					return false;
				}

				writePixel(this->width - 1, static_cast<int>(y), static_cast<uint8_t>(word & 0xFF));
			}
			else
			{
				packetCount = word;
				break;
			}
		}

		if (packetCount > 0)
		{
			if (y >= this->height)
			{
				DebugLogErrorFormat("\"%s\" delta line %lld is outside the image.", filename, static_cast<long long>(y));
				return false;
			}

			const int row = static_cast<int>(y);
			int x = 0;
			for (int packet = 0; packet < packetCount; packet++)
			{
				x += reader.readU8();
				const int type = static_cast<int8_t>(reader.readU8());
				if (reader.hasFailed())
				{
					DebugLogErrorFormat("\"%s\" delta data ends inside line %d.", filename, row);
					return false;
				}

				if (type == 0)
				{
					DebugLogErrorFormat("\"%s\": Delta packet type cannot be zero.", filename);
					return false;
				}

				const int pairCount = std::abs(type);
				const uint8_t *pairs = reader.readBytes((type > 0) ? (pairCount * 2) : 2);
				if (pairs == nullptr)
				{
					DebugLogErrorFormat("\"%s\" delta data ends inside line %d.", filename, row);
					return false;
				}

				for (int i = 0; i < pairCount; i++)
				{
					const uint8_t *pair = (type > 0) ? (pairs + (i * 2)) : pairs;
					writePixel(x, row, pair[0]);
					writePixel(x + 1, row, pair[1]);
					x = std::min(x + 2, this->width);
				}
			}
		}

		y++;
	}

	return this->appendFrame(filename, working);
}

bool FLCFile::appendFrame(const char *filename, const Buffer2D<uint8_t> &working)
{
	const int64_t frameBytes = static_cast<int64_t>(this->width) * this->height;
	if ((static_cast<int64_t>(this->frames.size() + 1) * frameBytes) > this->maxFrameBytes)
	{
		DebugLogErrorFormat("\"%s\" has more frame data than %lld bytes.", filename, static_cast<long long>(this->maxFrameBytes));
		return false;
	}

	Buffer2D<uint8_t> copy(this->width, this->height);
	std::copy(working.begin(), working.end(), copy.begin());
	const int paletteIndex = static_cast<int>(this->palettes.size()) - 1;
	this->frames.push_back(Frame { paletteIndex, std::move(copy) });
	return true;
}

bool FLCFile::init(const char *filename)
{
	Buffer<std::byte> bytes;
	if (!VFS::Manager::get().read(filename, &bytes))
	{
		DebugLogErrorFormat("Could not read \"%s\".", filename);
		return false;
	}

	return this->initFromBytes(filename, bytes);
}

bool FLCFile::initFromBytes(const char *filename, Span<const std::byte> bytes)
{
	this->frames.clear();
	this->palettes.clear();

	ByteReader reader(bytes);
	reader.seek(4);
	const int magic = reader.readU16();
	reader.seek(8);
	const int width = reader.readU16();
	const int height = reader.readU16();
	reader.seek(16);
	const uint32_t speed = reader.readU32();
	if (reader.hasFailed())
	{
		DebugLogErrorFormat("\"%s\" is too short for a FLIC header (%d bytes).", filename, bytes.getCount());
		return false;
	}

	if (magic != FLC_MAGIC)
	{
		DebugLogErrorFormat("Unsupported file type \"%d\".", magic);
		return false;
	}

	if ((static_cast<int64_t>(width) * height) > MAX_PIXEL_COUNT)
	{
		DebugLogErrorFormat("\"%s\" frames are too large (%dx%d).", filename, width, height);
		return false;
	}

	this->width = width;
	this->height = height;
	this->secondsPerFrame = static_cast<double>(speed) / 1000.0;
	this->maxFrameBytes =
		std::min(MAX_TOTAL_FRAME_BYTES, MAX_PIXEL_COUNT + (static_cast<int64_t>(MAX_FRAME_BYTES_PER_FILE_BYTE) * bytes.getCount()));

	Buffer2D<uint8_t> working(width, height);
	working.fill(0);

	const uint8_t *src = reinterpret_cast<const uint8_t*>(bytes.begin());
	const int fileSize = bytes.getCount();
	int offset = FLC_HEADER_SIZE;
	while (offset < fileSize)
	{
		reader.seek(offset);
		const uint32_t chunkSize = reader.readU32();
		const int chunkType = reader.readU16();
		if (reader.hasFailed() || (chunkSize < FLC_CHUNK_HEADER_SIZE) || (chunkSize > static_cast<uint32_t>(fileSize - offset)))
		{
			DebugLogErrorFormat("\"%s\" chunk at offset %d has a bad size (%u of %d bytes left).", filename, offset, chunkSize,
				fileSize - offset);
			return false;
		}

		const int chunkEnd = offset + static_cast<int>(chunkSize);
		if (chunkType == CHUNK_FRAME)
		{
			const int subChunkCount = reader.readU16();
			if (chunkSize < FRAME_HEADER_SIZE)
			{
				DebugLogErrorFormat("\"%s\" frame chunk at offset %d is shorter than its header.", filename, offset);
				return false;
			}

			int subOffset = offset + FRAME_HEADER_SIZE;
			for (int i = 0; i < subChunkCount; i++)
			{
				reader.seek(subOffset);
				const uint32_t subSize = reader.readU32();
				const int subType = reader.readU16();
				if (reader.hasFailed() || (subSize < FLC_CHUNK_HEADER_SIZE) || (subSize > static_cast<uint32_t>(chunkEnd - subOffset)))
				{
					DebugLogErrorFormat("\"%s\" sub-chunk at offset %d has a bad size (%u of %d bytes left in its frame).", filename,
						subOffset, subSize, chunkEnd - subOffset);
					return false;
				}

				const Span<const uint8_t> data(src + subOffset + FLC_CHUNK_HEADER_SIZE, static_cast<int>(subSize) - FLC_CHUNK_HEADER_SIZE);
				bool success = true;
				if (subType == SUB_COLOR_256)
				{
					success = this->readPalette(filename, data);
				}
				else if (subType == SUB_BYTE_RUN)
				{
					success = this->readByteRun(filename, data, working);
				}
				else if (subType == SUB_DELTA_FLC)
				{
					success = this->readDelta(filename, data, working);
				}

				if (!success)
				{
					return false;
				}

				subOffset += static_cast<int>(subSize);
			}
		}
		else if (chunkType != CHUNK_PREFIX)
		{
			DebugLogErrorFormat("Unrecognized frame type \"%d\".", chunkType);
			return false;
		}

		offset = chunkEnd;
	}

	if (!this->frames.empty())
	{
		this->frames.pop_back();
	}

	return true;
}

int FLCFile::getFrameCount() const
{
	return static_cast<int>(this->frames.size());
}

const FLCFile::Frame &FLCFile::getFrame(int index) const
{
	DebugAssertIndex(index, static_cast<int>(this->frames.size()));
	return this->frames[static_cast<size_t>(index)];
}

int FLCFile::getPaletteCount() const
{
	return static_cast<int>(this->palettes.size());
}

const Palette &FLCFile::getPalette(int index) const
{
	DebugAssertIndex(index, static_cast<int>(this->palettes.size()));
	return this->palettes[static_cast<size_t>(index)];
}

double FLCFile::getSecondsPerFrame() const
{
	return this->secondsPerFrame;
}

int FLCFile::getWidth() const
{
	return this->width;
}

int FLCFile::getHeight() const
{
	return this->height;
}
