#ifndef WORLD_MAP_MASK_H
#define WORLD_MAP_MASK_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Math/Rect.h"
#include "utilities/Span.h"

// A click region of the 320 x 200 world map: one bit per pixel of its rectangle, rows of ceil(width / 8)
// bytes top to bottom, the most significant bit of a byte leftmost. Masks 0-8 are the provinces in ID order,
// mask 9 the exit area in the lower right corner.
class WorldMapMask
{
public:
	static constexpr int COUNT = 10;

	// Where the masks start in KORVANE.MNU; they follow each other without gaps.
	static constexpr int FILE_OFFSET = 34773;
private:
	std::vector<uint8_t> mask;
	Rect rect;
public:
	WorldMapMask() = default;
	WorldMapMask(std::vector<uint8_t> &&mask, const Rect &rect);

	// The mask's rectangle on the world map; the rectangles are fixed by the game.
	static Rect getClassicRect(int maskIndex);

	// Bytes per row of a mask that wide.
	static int getAdjustedWidth(int width);

	// The end of the last mask in KORVANE.MNU (41329).
	static int getFileEnd();

	// Fills the ten masks from the bytes of KORVANE.MNU. False with an error line naming the file when it is
	// too short; the masks are then left as they were.
	static bool initAllFromBytes(const char *filename, Span<const std::byte> bytes, std::array<WorldMapMask, COUNT> *outMasks);

	// The bit of a pixel inside the rectangle (callers test that first). A pixel whose byte is outside the
	// mask fails the index assertion.
	bool get(int x, int y) const;

	const Rect &getRect() const;
	const std::vector<uint8_t> &getMaskBytes() const;
};

#endif
