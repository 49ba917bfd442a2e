#include <cstring>

#include "RCIFile.h"
#include "vfs/Manager.h"

// Layout: screens of 32000 bytes, rows of 320; a remainder shorter than one screen is ignored.

bool RCIFile::init(const char *filename)
{
	Buffer<std::byte> bytes;
	if (!VFS::Manager::get().read(filename, &bytes))
	{
		DebugLogErrorFormat("Could not read \"%s\".", filename);
		return false;
	}

	return this->initFromBytes(filename, bytes);
}

bool RCIFile::initFromBytes(const char *filename, Span<const std::byte> bytes)
{
	static_cast<void>(filename);
	const uint8_t *data = reinterpret_cast<const uint8_t*>(bytes.begin());
	constexpr int imageSize = IMAGE_WIDTH * IMAGE_HEIGHT;
	const int imageCount = bytes.getCount() / imageSize;
	this->images.init(imageCount);
	for (int i = 0; i < imageCount; i++)
	{
		Buffer2D<uint8_t> &image = this->images.get(i);
		image.init(IMAGE_WIDTH, IMAGE_HEIGHT);
		std::memcpy(image.get(), data + (static_cast<size_t>(i) * imageSize), imageSize);
	}

	return true;
}

int RCIFile::getImageCount() const
{
	return this->images.getCount();
}

Span2D<const uint8_t> RCIFile::getPixels(int index) const
{
	DebugAssert(index >= 0);
	DebugAssert(index < this->images.getCount());
	return Span2D<const uint8_t>(this->images[index]);
}
