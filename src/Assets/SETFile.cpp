#include <cstring>
#include <iterator>
#include <string_view>
#include <vector>

#include "SETFile.h"
#include "vfs/Manager.h"

// Layout: images of 4096 bytes, rows of 64; a remainder shorter than one image is ignored. One file of the
// game lacks the last byte of its last image, so it gets a zero byte appended.

namespace
{
	constexpr std::string_view SHORT_SET_NAME = "TBS2.SET";
}

bool SETFile::init(const char *filename)
{
	bool inGlobalBSA = false;
	std::shared_ptr<std::istream> stream = VFS::Manager::get().open(filename, &inGlobalBSA);
	if (stream == nullptr)
	{
		DebugLogErrorFormat("Could not open \"%s\".", filename);
		return false;
	}

	const std::vector<char> chars((std::istreambuf_iterator<char>(*stream)), std::istreambuf_iterator<char>());
	const Span<const std::byte> bytes(reinterpret_cast<const std::byte*>(chars.data()), static_cast<int>(chars.size()));
	return this->initFromBytes(filename, bytes);
}

bool SETFile::initFromBytes(const char *filename, Span<const std::byte> bytes)
{
	std::vector<uint8_t> data(reinterpret_cast<const uint8_t*>(bytes.begin()), reinterpret_cast<const uint8_t*>(bytes.end()));
	if (filename == SHORT_SET_NAME)
	{
		data.push_back(0);
	}

	constexpr int imageSize = IMAGE_WIDTH * IMAGE_HEIGHT;
	const int imageCount = static_cast<int>(data.size()) / imageSize;
	this->images.init(imageCount);
	for (int i = 0; i < imageCount; i++)
	{
		Buffer2D<uint8_t> &image = this->images.get(i);
		image.init(IMAGE_WIDTH, IMAGE_HEIGHT);
		std::memcpy(image.get(), data.data() + (static_cast<size_t>(i) * imageSize), imageSize);
	}

	return true;
}

int SETFile::getImageCount() const
{
	return this->images.getCount();
}

Span2D<const uint8_t> SETFile::getPixels(int index) const
{
	DebugAssert(index >= 0);
	DebugAssert(index < this->images.getCount());
	return Span2D<const uint8_t>(this->images[index]);
}
