#include <algorithm>
#include <cstring>
#include <string_view>

#include "ByteReader.h"
#include "CIFFile.h"
#include "Compression.h"
#include "vfs/Manager.h"

// A sequence of records from offset 0 to the end of the file (little-endian):
//   0  u16 x offset      2  u16 y offset
//   4  u16 width         6  u16 height
//   8  u16 flags: the low byte of the first record's flags decodes every record:
//      0 raw, 2 RLE, 4 type 04, 8 type 08 (two bytes skipped before the stream)
//  10  u16 length L of the data
//  12  L bytes of data; the next record follows
// Headerless files (by exact name) are N images of W x H raw bytes, offsets 0.

namespace
{
	struct RawCifOverride
	{
		const char *name;
		int imageCount, width, height;
	};

	constexpr RawCifOverride RAW_CIF_OVERRIDES[] = {
		{ "BRASS.CIF", 9, 8, 8 },
		{ "BRASS2.CIF", 9, 8, 8 },
		{ "MARBLE.CIF", 9, 3, 3 },
		{ "MARBLE2.CIF", 9, 3, 3 },
		{ "PARCH.CIF", 9, 20, 20 },
		{ "SCROLL.CIF", 9, 20, 20 }
	};

	const RawCifOverride *findRawCifOverride(std::string_view name)
	{
		for (const RawCifOverride &entry : RAW_CIF_OVERRIDES)
		{
			if (name == entry.name)
			{
				return &entry;
			}
		}

		return nullptr;
	}
}

bool CIFFile::init(const char *filename)
{
	Buffer<std::byte> bytes;
	bool inGlobalBSA = false;
	if (!VFS::Manager::get().readCaseInsensitive(filename, &bytes, &inGlobalBSA))
	{
		DebugLogErrorFormat("Could not read \"%s\".", filename);
		return false;
	}

	return this->initFromBytes(filename, bytes);
}

bool CIFFile::initFromBytes(const char *filename, Span<const std::byte> bytes)
{
	const uint8_t *src = reinterpret_cast<const uint8_t*>(bytes.begin());
	const int srcCount = bytes.getCount();
	std::vector<Buffer2D<uint8_t>> images;
	std::vector<Int2> offsets;

	const RawCifOverride *rawOverride = findRawCifOverride(filename);
	if (rawOverride != nullptr)
	{
		const int imageSize = rawOverride->width * rawOverride->height;
		const int needed = rawOverride->imageCount * imageSize;
		if (srcCount < needed)
		{
			DebugLogErrorFormat("\"%s\" has %d bytes, needs %d for %d images of %dx%d.", filename, srcCount, needed,
				rawOverride->imageCount, rawOverride->width, rawOverride->height);
			return false;
		}

		for (int i = 0; i < rawOverride->imageCount; i++)
		{
			Buffer2D<uint8_t> image(rawOverride->width, rawOverride->height);
			std::memcpy(image.get(), src + (i * imageSize), static_cast<size_t>(imageSize));
			images.push_back(std::move(image));
			offsets.emplace_back(0, 0);
		}

		this->images = std::move(images);
		this->offsets = std::move(offsets);
		return true;
	}

	ByteReader reader(src, srcCount);
	if (srcCount > 0)
	{
		reader.seek(8);
		const int flags = reader.readU16();
		if (reader.hasFailed())
		{
			DebugLogErrorFormat("\"%s\" is too short for a .CIF record header (%d bytes).", filename, srcCount);
			return false;
		}

		const int kind = flags & 0xFF;
		if ((kind != 0) && (kind != 2) && (kind != 4) && (kind != 8))
		{
			DebugLogErrorFormat("Unrecognized flags %d.", flags);
			return false;
		}

		reader.seek(0);
		const int64_t maxTotalPixelCount =
			std::min(MAX_TOTAL_PIXEL_COUNT, MAX_PIXEL_COUNT + (static_cast<int64_t>(Compression::RLE_MAX_EXPANSION) * srcCount));
		int64_t totalPixelCount = 0;
		while (reader.getRemaining() > 0)
		{
			const int recordOffset = reader.getOffset();
			const int xOffset = reader.readU16();
			const int yOffset = reader.readU16();
			const int width = reader.readU16();
			const int height = reader.readU16();
			reader.skip(2);
			const int length = reader.readU16();
			if (reader.hasFailed())
			{
				DebugLogErrorFormat("\"%s\" record at offset %d has a partial header (%d bytes).", filename, recordOffset,
					srcCount - recordOffset);
				return false;
			}

			const uint8_t *data = reader.readBytes(length);
			if (data == nullptr)
			{
				DebugLogErrorFormat("\"%s\" record at offset %d: %d data bytes run past the end of the file.", filename,
					recordOffset, length);
				return false;
			}

			const int64_t pixelCount64 = static_cast<int64_t>(width) * height;
			totalPixelCount += pixelCount64;
			if ((pixelCount64 > MAX_PIXEL_COUNT) || (totalPixelCount > MAX_TOTAL_PIXEL_COUNT))
			{
				DebugLogErrorFormat("\"%s\" record at offset %d is too large (%dx%d).", filename, recordOffset, width, height);
				return false;
			}

			if (totalPixelCount > maxTotalPixelCount)
			{
				DebugLogErrorFormat("\"%s\" record at offset %d brings its images to %lld pixels, more than %d bytes can encode.", filename,
					recordOffset, static_cast<long long>(totalPixelCount), srcCount);
				return false;
			}

			const int pixelCount = static_cast<int>(pixelCount64);

			Buffer2D<uint8_t> image(width, height);
			image.fill(0);
			const Span<uint8_t> pixels(image.get(), pixelCount);
			bool success = true;
			if (kind == 0)
			{
				if (length > pixelCount)
				{
					DebugLogErrorFormat("\"%s\" raw record at offset %d has %d bytes for %dx%d pixels.", filename, recordOffset,
						length, width, height);
					return false;
				}

				if (length > 0)
				{
					std::memcpy(image.get(), data, static_cast<size_t>(length));
				}
			}
			else if (kind == 2)
			{
				success = Compression::decodeRLE(data, length, pixelCount, pixels);
			}
			else if (kind == 4)
			{
				success = Compression::decodeType04(data, data + length, pixels);
			}
			else
			{
				if (length < 2)
				{
					DebugLogErrorFormat("\"%s\" type 08 record at offset %d is shorter than its 2-byte prefix.", filename,
						recordOffset);
					return false;
				}

				success = Compression::decodeType08(data + 2, data + length, pixels);
			}

			if (!success)
			{
				DebugLogErrorFormat("Could not decode \"%s\" record at offset %d.", filename, recordOffset);
				return false;
			}

			images.push_back(std::move(image));
			offsets.emplace_back(xOffset, yOffset);
		}
	}

	this->images = std::move(images);
	this->offsets = std::move(offsets);
	return true;
}

int CIFFile::getImageCount() const
{
	return static_cast<int>(this->images.size());
}

int CIFFile::getWidth(int index) const
{
	DebugAssertIndex(index, this->getImageCount());
	return this->images[static_cast<size_t>(index)].getWidth();
}

int CIFFile::getHeight(int index) const
{
	DebugAssertIndex(index, this->getImageCount());
	return this->images[static_cast<size_t>(index)].getHeight();
}

Int2 CIFFile::getOffset(int index) const
{
	DebugAssertIndex(index, this->getImageCount());
	return this->offsets[static_cast<size_t>(index)];
}

Span2D<const uint8_t> CIFFile::getPixels(int index) const
{
	DebugAssertIndex(index, this->getImageCount());
	return Span2D<const uint8_t>(this->images[static_cast<size_t>(index)]);
}
