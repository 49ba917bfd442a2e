#ifndef WORLD_MAP_TERRAIN_H
#define WORLD_MAP_TERRAIN_H

#include <cstdint>
#include <istream>
#include <vector>

#include "utilities/Span.h"

// The world-map terrain picture of TERRAIN.IMG: one byte per pixel of the 320 x 200 world map, row by
// row. All zero until loaded.
class WorldMapTerrain
{
public:
	static constexpr int WIDTH = 320;
	static constexpr int HEIGHT = 200;
	static constexpr int PIXEL_COUNT = WIDTH * HEIGHT;
	static constexpr int HEADER_SIZE = 12; // Skipped; the pixels are stored raw after it.
private:
	std::vector<uint8_t> pixels;
public:
	WorldMapTerrain();

	// Reads the file through the virtual file system as a stream. False with an error line naming the file
	// when it can't be opened or is too short; the pixels are then left as they were.
	bool init(const char *filename);
	bool initFromStream(const char *filename, std::istream &stream);

	// Index = y * 320 + x; outside the picture fails the index assertion.
	uint8_t getPixel(int index) const;
	uint8_t getPixel(int x, int y) const;

	Span<const uint8_t> getPixels() const;
};

#endif
