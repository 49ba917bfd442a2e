#include "WorldMapMask.h"

#include "debug/Debug.h"

namespace
{
	struct ClassicRect
	{
		int x, y, width, height;
	};

	// In mask order; each mask's bytes follow the previous one's in KORVANE.MNU.
	constexpr ClassicRect CLASSIC_RECTS[WorldMapMask::COUNT] = {
		{ 37, 32, 86, 57 },
		{ 47, 53, 90, 62 },
		{ 113, 29, 88, 53 },
		{ 190, 31, 102, 93 },
		{ 31, 131, 65, 52 },
		{ 100, 118, 61, 55 },
		{ 144, 119, 50, 57 },
		{ 204, 116, 67, 67 },
		{ 103, 72, 131, 84 },
		{ 279, 188, 37, 11 }
	};
} // namespace

WorldMapMask::WorldMapMask(std::vector<uint8_t> &&mask, const Rect &rect)
	: mask(std::move(mask)), rect(rect)
{
	DebugAssert(static_cast<int>(this->mask.size()) == (WorldMapMask::getAdjustedWidth(rect.width) * rect.height));
}

Rect WorldMapMask::getClassicRect(int maskIndex)
{
	DebugAssertIndex(maskIndex, WorldMapMask::COUNT);
	const ClassicRect &classic = CLASSIC_RECTS[maskIndex];
	return Rect(classic.x, classic.y, classic.width, classic.height);
}

int WorldMapMask::getAdjustedWidth(int width)
{
	return (width + 7) / 8;
}

int WorldMapMask::getFileEnd()
{
	int offset = WorldMapMask::FILE_OFFSET;
	for (const ClassicRect &classic : CLASSIC_RECTS)
	{
		offset += WorldMapMask::getAdjustedWidth(classic.width) * classic.height;
	}

	return offset;
}

bool WorldMapMask::initAllFromBytes(const char *filename, Span<const std::byte> bytes, std::array<WorldMapMask, COUNT> *outMasks)
{
	const int fileEnd = WorldMapMask::getFileEnd();
	if (bytes.getCount() < fileEnd)
	{
		DebugLogErrorFormat("\"%s\" is too short for the world map masks (%d bytes of %d).", filename, bytes.getCount(), fileEnd);
		return false;
	}

	const uint8_t *data = reinterpret_cast<const uint8_t*>(bytes.begin());
	int offset = WorldMapMask::FILE_OFFSET;
	for (int i = 0; i < WorldMapMask::COUNT; i++)
	{
		const Rect rect = WorldMapMask::getClassicRect(i);
		const int byteCount = WorldMapMask::getAdjustedWidth(rect.width) * rect.height;
		std::vector<uint8_t> maskBytes(data + offset, data + offset + byteCount);
		(*outMasks)[i] = WorldMapMask(std::move(maskBytes), rect);
		offset += byteCount;
	}

	return true;
}

bool WorldMapMask::get(int x, int y) const
{
	const int dx = x - this->rect.x;
	const int dy = y - this->rect.y;
	const int index = (dx / 8) + (dy * WorldMapMask::getAdjustedWidth(this->rect.width));
	DebugAssertIndex(index, static_cast<int>(this->mask.size()));

	// Most significant bit leftmost. A pixel left of the rectangle gives a shift past the byte, reading 0.
	const int bit = 7 - (dx % 8);
	return ((this->mask[index] >> bit) & 1) != 0;
}

const Rect &WorldMapMask::getRect() const
{
	return this->rect;
}

const std::vector<uint8_t> &WorldMapMask::getMaskBytes() const
{
	return this->mask;
}
