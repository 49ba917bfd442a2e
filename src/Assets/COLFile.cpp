#include <istream>
#include <memory>

#include "ByteReader.h"
#include "COLFile.h"
#include "vfs/Manager.h"

// Layout (776 bytes, little-endian; anything after is ignored):
//   0  u32 length: 776
//   4  u32 version: 0xB123
//   8  256 entries of 8-bit red, green, blue; entry 0 is transparent

COLFile::COLFile()
{
	this->palette = COLFile::makeGrayscalePalette();
}

Palette COLFile::makeGrayscalePalette()
{
	Palette palette;
	for (int i = 0; i < static_cast<int>(palette.size()); i++)
	{
		const uint8_t value = static_cast<uint8_t>(i);
		palette[static_cast<size_t>(i)] = Color(value, value, value, 255);
	}

	return palette;
}

void COLFile::init(const char *filename)
{
	bool inGlobalBSA = false;
	std::shared_ptr<std::istream> stream = VFS::Manager::get().open(filename, &inGlobalBSA);
	if (stream == nullptr)
	{
		DebugLogWarningFormat("Could not open \"%s\".", filename);
		this->palette = COLFile::makeGrayscalePalette();
		return;
	}

	char chars[FILE_SIZE];
	stream->read(chars, FILE_SIZE);
	const int got = static_cast<int>(stream->gcount());
	this->initFromBytes(filename, Span<const std::byte>(reinterpret_cast<const std::byte*>(chars), got));
}

void COLFile::initFromBytes(const char *filename, Span<const std::byte> bytes)
{
	this->palette = COLFile::makeGrayscalePalette();
	if (bytes.getCount() < FILE_SIZE)
	{
		DebugLogWarningFormat("Could not read \"%s\", got %d bytes.", filename, bytes.getCount());
		return;
	}

	ByteReader reader(bytes);
	const uint32_t length = reader.readU32();
	const uint32_t version = reader.readU32();
	if (length != FILE_SIZE)
	{
		DebugLogWarningFormat("Invalid length for palette \"%s\" (%u bytes).", filename, length);
		return;
	}

	if (version != VERSION)
	{
		DebugLogWarningFormat("Invalid version for palette \"%s\", 0x%X.", filename, version);
		return;
	}

	const uint8_t *colors = reader.readBytes(256 * 3);
	for (int i = 0; i < 256; i++)
	{
		const uint8_t *entry = colors + (i * 3);
		this->palette[static_cast<size_t>(i)] = Color(entry[0], entry[1], entry[2], (i == 0) ? 0 : 255);
	}
}

const Palette &COLFile::getPalette() const
{
	return this->palette;
}
