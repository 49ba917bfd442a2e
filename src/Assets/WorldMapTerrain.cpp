#include <memory>

#include "WorldMapTerrain.h"

#include "debug/Debug.h"
#include "vfs/Manager.h"

// File layout: a 12-byte image header (not read), then 320 x 200 raw bytes row by row.

WorldMapTerrain::WorldMapTerrain()
	: pixels(WorldMapTerrain::PIXEL_COUNT, 0) { }

bool WorldMapTerrain::init(const char *filename)
{
	bool inGlobalBSA;
	const std::shared_ptr<std::istream> stream = VFS::Manager::get().open(filename, &inGlobalBSA);
	if ((stream == nullptr) || !(*stream))
	{
		DebugLogErrorFormat("Could not open \"%s\".", filename);
		return false;
	}

	return this->initFromStream(filename, *stream);
}

bool WorldMapTerrain::initFromStream(const char *filename, std::istream &stream)
{
	constexpr int FILE_SIZE = WorldMapTerrain::HEADER_SIZE + WorldMapTerrain::PIXEL_COUNT;

	// The size is checked before reading so that a short file costs no copy.
	stream.seekg(0, std::ios::end);
	const std::streamoff size = stream.fail() ? -1 : static_cast<std::streamoff>(stream.tellg());
	if (size < FILE_SIZE)
	{
		DebugLogErrorFormat("\"%s\" is too short (%lld bytes of %d).", filename, static_cast<long long>(size), FILE_SIZE);
		return false;
	}

	std::vector<uint8_t> decoded(WorldMapTerrain::PIXEL_COUNT);
	stream.seekg(WorldMapTerrain::HEADER_SIZE, std::ios::beg);
	stream.read(reinterpret_cast<char*>(decoded.data()), WorldMapTerrain::PIXEL_COUNT);
	if (stream.gcount() != WorldMapTerrain::PIXEL_COUNT)
	{
		DebugLogErrorFormat("Could not read the pixels of \"%s\".", filename);
		return false;
	}

	this->pixels = std::move(decoded);
	return true;
}

uint8_t WorldMapTerrain::getPixel(int index) const
{
	DebugAssertIndex(index, WorldMapTerrain::PIXEL_COUNT);
	return this->pixels[index];
}

uint8_t WorldMapTerrain::getPixel(int x, int y) const
{
	DebugAssertIndex(x, WorldMapTerrain::WIDTH);
	DebugAssertIndex(y, WorldMapTerrain::HEIGHT);
	return this->pixels[(y * WorldMapTerrain::WIDTH) + x];
}

Span<const uint8_t> WorldMapTerrain::getPixels() const
{
	return Span<const uint8_t>(this->pixels.data(), WorldMapTerrain::PIXEL_COUNT);
}
