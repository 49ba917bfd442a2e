#ifndef TESTKIT_WORLD_MAP_SHAPES_H
#define TESTKIT_WORLD_MAP_SHAPES_H

#include <cstdint>
#include <vector>

#include "Math/Vector2i.h"

namespace TestKit
{
	// The regions the kit draws on the 320 x 200 world map: each province (0 to 8) and the exit (9) is the ellipse
	// that fits its click rectangle (BinaryAssetWriter::MASK_RECTS), so the rectangle's corners belong to no region.
	// Where shapes overlap, the lower region is drawn on top, as the game tests the masks from the lowest.
	namespace WorldMapShapes
	{
		constexpr int COUNT = 10;

		// Whether the pixel's centre lies inside the region's ellipse.
		bool contains(int regionIndex, const Int2 &point);

		// The region's click mask, set exactly on its shape: rows of ceil(width / 8) bytes over its rectangle, the most
		// significant bit of a byte leftmost.
		std::vector<uint8_t> makeMask(int regionIndex);

		// Points spread over what the player sees of the region, row by row: a 5 x 5 grid at -0.8, -0.4, 0, 0.4 and 0.8
		// of the ellipse's radii from its centre, those inside the shape and under no lower region.
		std::vector<Int2> getDrawnPoints(int regionIndex);
	} // namespace WorldMapShapes
} // namespace TestKit

#endif
