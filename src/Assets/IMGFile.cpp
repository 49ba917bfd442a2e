#include <algorithm>
#include <cstring>
#include <string_view>

#include "ByteReader.h"
#include "Compression.h"
#include "IMGFile.h"
#include "vfs/Manager.h"

// File layout (little-endian):
//   0  u16 x offset      2  u16 y offset
//   4  u16 width         6  u16 height
//   8  u8  compression: 0 raw, 4 type 04, 8 type 08 (two bytes skipped before the stream)
//   9  u8  flags: bit 0 = a 768-byte palette of 6-bit RGB follows the pixel data
//  10  u16 length L of the pixel data
//  12  L bytes of pixel data, then the palette when flagged
// Headerless images are known by exact name; any other file of exactly 4096 bytes is a raw 64 x 64 image.

namespace
{
	constexpr int IMG_HEADER_SIZE = 12;
	constexpr int PALETTE_SIZE = 768;
	constexpr int RAW_64_SIZE = 64 * 64;

	struct RawImgOverride
	{
		const char *name;
		int width, height;
	};

	constexpr RawImgOverride RAW_IMG_OVERRIDES[] = {
		{ "DOVRARW.IMG", 16, 16 },
		{ "CITY.IMG", 16, 11 },
		{ "DITHER.IMG", 8, 100 },
		{ "DITHER2.IMG", 8, 100 },
		{ "DUNGEON.IMG", 14, 8 },
		{ "DZTTAV.IMG", 32, 34 },
		{ "NOCAMP.IMG", 25, 19 },
		{ "NOSPELL.IMG", 25, 19 },
		{ "P1.IMG", 320, 53 },
		{ "POPTALK.IMG", 320, 77 },
		{ "S2.IMG", 320, 36 },
		{ "SLIDER.IMG", 289, 7 },
		{ "TOWN.IMG", 9, 10 },
		{ "UPDOWN.IMG", 8, 16 },
		{ "VILLAGE.IMG", 8, 8 }
	};

	// Stands in the file's 34 x 32 pixels at the right of a 64 x 64 texture.
	constexpr std::string_view PADDED_TAVERN_NAME = "DZTTAV.IMG";
	constexpr int PADDED_TAVERN_SIZE = 64;

	const RawImgOverride *findRawImgOverride(std::string_view name)
	{
		for (const RawImgOverride &entry : RAW_IMG_OVERRIDES)
		{
			if (name == entry.name)
			{
				return &entry;
			}
		}

		return nullptr;
	}

	bool isPlaceholderName(std::string_view name)
	{
		return (name == "SFOUNF1M.IMG") || (name == "SFOUNF1T.IMG");
	}
}

IMGFile::IMGFile()
{
	this->xOffset = 0;
	this->yOffset = 0;
}

bool IMGFile::init(const char *filename)
{
	if (isPlaceholderName(filename))
	{
		return this->initFromBytes(filename, Span<const std::byte>());
	}

	Buffer<std::byte> bytes;
	if (!VFS::Manager::get().read(filename, &bytes))
	{
		DebugLogErrorFormat("Could not read \"%s\".", filename);
		return false;
	}

	return this->initFromBytes(filename, bytes);
}

bool IMGFile::initFromBytes(const char *filename, Span<const std::byte> bytes)
{
	const std::string_view name(filename);
	const uint8_t *src = reinterpret_cast<const uint8_t*>(bytes.begin());
	const int srcCount = bytes.getCount();

	if (isPlaceholderName(name))
	{
		this->pixels.init(1, 1);
		this->pixels.fill(0);
		this->xOffset = 0;
		this->yOffset = 0;
		this->palette.reset();
		return true;
	}

	const RawImgOverride *rawOverride = findRawImgOverride(name);
	if (rawOverride != nullptr)
	{
		const int rawCount = rawOverride->width * rawOverride->height;
		if (srcCount < rawCount)
		{
			DebugLogErrorFormat("\"%s\" has %d bytes, needs %d for %dx%d.", filename, srcCount, rawCount, rawOverride->width,
				rawOverride->height);
			return false;
		}

		if (name == PADDED_TAVERN_NAME)
		{
			Buffer2D<uint8_t> padded(PADDED_TAVERN_SIZE, PADDED_TAVERN_SIZE);
			padded.fill(0);
			for (int y = 0; y < rawOverride->height; y++)
			{
				std::memcpy(&padded.get(PADDED_TAVERN_SIZE - rawOverride->width, y), src + (y * rawOverride->width),
					static_cast<size_t>(rawOverride->width));
			}

			this->pixels = std::move(padded);
		}
		else
		{
			this->pixels.init(rawOverride->width, rawOverride->height);
			std::memcpy(this->pixels.get(), src, static_cast<size_t>(rawCount));
		}

		this->xOffset = 0;
		this->yOffset = 0;
		this->palette.reset();
		return true;
	}

	if (srcCount == RAW_64_SIZE)
	{
		this->pixels.init(64, 64);
		std::memcpy(this->pixels.get(), src, RAW_64_SIZE);
		this->xOffset = 0;
		this->yOffset = 0;
		this->palette.reset();
		return true;
	}

	ByteReader reader(src, srcCount);
	const int xOffset = reader.readU16();
	const int yOffset = reader.readU16();
	const int width = reader.readU16();
	const int height = reader.readU16();
	const int compression = reader.readU8();
	const int flags = reader.readU8();
	const int dataLength = reader.readU16();
	if (reader.hasFailed())
	{
		DebugLogErrorFormat("\"%s\" is too short for an .IMG header (%d bytes).", filename, srcCount);
		return false;
	}

	if ((static_cast<int64_t>(width) * height) > MAX_PIXEL_COUNT)
	{
		DebugLogErrorFormat("\"%s\" is too large (%dx%d).", filename, width, height);
		return false;
	}

	if ((IMG_HEADER_SIZE + dataLength) > srcCount)
	{
		DebugLogErrorFormat("\"%s\" pixel data (%d bytes) runs past the end of the file (%d bytes).", filename, dataLength, srcCount);
		return false;
	}

	std::unique_ptr<Palette> palette;
	if ((flags & 1) != 0)
	{
		if ((IMG_HEADER_SIZE + dataLength + PALETTE_SIZE) > srcCount)
		{
			DebugLogErrorFormat("\"%s\" palette runs past the end of the file.", filename);
			return false;
		}

		palette = std::make_unique<Palette>();
		IMGFile::decodePalette(src + IMG_HEADER_SIZE + dataLength, *palette);
	}

	const int pixelCount = width * height;
	Buffer2D<uint8_t> decoded(width, height);
	const Span<uint8_t> decodedSpan(decoded.get(), pixelCount);
	const uint8_t *data = src + IMG_HEADER_SIZE;
	bool success = false;
	if (compression == 0)
	{
		if ((IMG_HEADER_SIZE + pixelCount) > srcCount)
		{
			DebugLogErrorFormat("\"%s\" raw pixels (%dx%d) run past the end of the file.", filename, width, height);
			return false;
		}

		if (pixelCount > 0)
		{
			std::memcpy(decoded.get(), data, static_cast<size_t>(pixelCount));
		}

		success = true;
	}
	else if (compression == 4)
	{
		success = Compression::decodeType04(data, data + dataLength, decodedSpan);
	}
	else if (compression == 8)
	{
		if (dataLength < 2)
		{
			DebugLogErrorFormat("\"%s\" type 08 pixel data is shorter than its 2-byte prefix.", filename);
			return false;
		}

		success = Compression::decodeType08(data + 2, data + dataLength, decodedSpan);
	}
	else
	{
		// The palette read before the pixels stays, as the image's only usable part.
		DebugLogWarningFormat("Unrecognized .IMG \"%s\".", filename);
		this->palette = std::move(palette);
		return false;
	}

	if (!success)
	{
		DebugLogErrorFormat("Could not decode \"%s\".", filename);
		return false;
	}

	this->pixels = std::move(decoded);
	this->palette = std::move(palette);
	this->xOffset = xOffset;
	this->yOffset = yOffset;
	return true;
}

int IMGFile::getWidth() const
{
	return this->pixels.getWidth();
}

int IMGFile::getHeight() const
{
	return this->pixels.getHeight();
}

int IMGFile::getXOffset() const
{
	return this->xOffset;
}

int IMGFile::getYOffset() const
{
	return this->yOffset;
}

const Buffer2D<uint8_t> &IMGFile::getPixels() const
{
	return this->pixels;
}

const Palette *IMGFile::getPalette() const
{
	return this->palette.get();
}

void IMGFile::decodePalette(const uint8_t *src, Palette &palette)
{
	for (int i = 0; i < 256; i++)
	{
		const uint8_t *entry = src + (i * 3);
		auto convert = [](uint8_t component)
		{
			return static_cast<uint8_t>((std::min<int>(component, 63) * 255) / 63);
		};

		palette[static_cast<size_t>(i)] = Color(convert(entry[0]), convert(entry[1]), convert(entry[2]), (i == 0) ? 0 : 255);
	}
}

bool IMGFile::extractPalette(const char *filename, Palette &palette)
{
	Buffer<std::byte> bytes;
	if (!VFS::Manager::get().read(filename, &bytes))
	{
		DebugLogErrorFormat("Could not read \"%s\".", filename);
		return false;
	}

	return IMGFile::extractPaletteFromBytes(filename, bytes, palette);
}

bool IMGFile::extractPaletteFromBytes(const char *filename, Span<const std::byte> bytes, Palette &palette)
{
	ByteReader reader(bytes);
	reader.seek(9);
	const int flags = reader.readU8();
	const int dataLength = reader.readU16();
	if (reader.hasFailed())
	{
		DebugLogErrorFormat("\"%s\" is too short for an .IMG header (%d bytes).", filename, bytes.getCount());
		return false;
	}

	if ((flags & 1) == 0)
	{
		DebugLogErrorFormat("\"%s\" has no built-in palette to extract.", filename);
		return false;
	}

	reader.seek(IMG_HEADER_SIZE + dataLength);
	const uint8_t *paletteBytes = reader.readBytes(PALETTE_SIZE);
	if (paletteBytes == nullptr)
	{
		DebugLogErrorFormat("\"%s\" palette runs past the end of the file.", filename);
		return false;
	}

	IMGFile::decodePalette(paletteBytes, palette);
	return true;
}
