#include "TXTFile.h"
#include "vfs/Manager.h"

// Layout: 16384 little-endian u16 texels, rows of 128. Some files carry one extra byte, which is ignored.

bool TXTFile::init(const char *filename)
{
	Buffer<std::byte> bytes;
	if (!VFS::Manager::get().read(filename, &bytes))
	{
		DebugLogErrorFormat("Could not open \"%s\".", filename);
		return false;
	}

	return this->initFromBytes(filename, bytes);
}

bool TXTFile::initFromBytes(const char *filename, Span<const std::byte> bytes)
{
	static_cast<void>(filename);
	constexpr int texelCount = WIDTH * HEIGHT;
	const int byteCount = bytes.getCount();
	if ((byteCount != (texelCount * 2)) && (byteCount != ((texelCount * 2) + 1)))
	{
		DebugLogErrorFormat("Invalid .TXT file pixel count (%d), needs to be %dx%d.", byteCount / 2, WIDTH, HEIGHT);
		return false;
	}

	const uint8_t *data = reinterpret_cast<const uint8_t*>(bytes.begin());
	this->pixels.init(WIDTH, HEIGHT);
	uint16_t *dst = this->pixels.get();
	for (int i = 0; i < texelCount; i++)
	{
		dst[i] = static_cast<uint16_t>(data[i * 2] | (data[(i * 2) + 1] << 8));
	}

	return true;
}

const Buffer2D<uint16_t> &TXTFile::getPixels() const
{
	return this->pixels;
}
