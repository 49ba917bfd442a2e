#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <string>

#include "BinaryAssetWriter.h"
#include "WorldMapShapes.h"

namespace TestKit
{
	namespace
	{
		const BinaryAssetWriter::MaskRect &getRect(int regionIndex)
		{
			if ((regionIndex < 0) || (regionIndex >= WorldMapShapes::COUNT))
			{
				throw std::out_of_range("No world map region " + std::to_string(regionIndex) + ".");
			}

			return BinaryAssetWriter::MASK_RECTS[static_cast<size_t>(regionIndex)];
		}

		bool isUnderLowerRegion(int regionIndex, const Int2 &point)
		{
			for (int lower = 0; lower < regionIndex; lower++)
			{
				if (WorldMapShapes::contains(lower, point))
				{
					return true;
				}
			}

			return false;
		}
	} // namespace

	bool WorldMapShapes::contains(int regionIndex, const Int2 &point)
	{
		const BinaryAssetWriter::MaskRect &rect = getRect(regionIndex);
		const double radiusX = rect.width / 2.0;
		const double radiusY = rect.height / 2.0;
		const double dx = ((point.x + 0.5) - (rect.x + radiusX)) / radiusX;
		const double dy = ((point.y + 0.5) - (rect.y + radiusY)) / radiusY;
		return ((dx * dx) + (dy * dy)) <= 1.0;
	}

	std::vector<uint8_t> WorldMapShapes::makeMask(int regionIndex)
	{
		const BinaryAssetWriter::MaskRect &rect = getRect(regionIndex);
		const int rowBytes = (rect.width + 7) / 8;
		std::vector<uint8_t> mask(static_cast<size_t>(rowBytes * rect.height), 0);
		for (int dy = 0; dy < rect.height; dy++)
		{
			for (int dx = 0; dx < rect.width; dx++)
			{
				if (contains(regionIndex, Int2(rect.x + dx, rect.y + dy)))
				{
					mask[static_cast<size_t>((dy * rowBytes) + (dx / 8))] |= static_cast<uint8_t>(0x80 >> (dx % 8));
				}
			}
		}

		return mask;
	}

	std::vector<Int2> WorldMapShapes::getDrawnPoints(int regionIndex)
	{
		const BinaryAssetWriter::MaskRect &rect = getRect(regionIndex);
		const double radiusX = rect.width / 2.0;
		const double radiusY = rect.height / 2.0;
		std::vector<Int2> points;
		for (const double fractionY : { -0.8, -0.4, 0.0, 0.4, 0.8 })
		{
			for (const double fractionX : { -0.8, -0.4, 0.0, 0.4, 0.8 })
			{
				const Int2 point(static_cast<int>(std::floor(rect.x + radiusX + (fractionX * radiusX))),
				                 static_cast<int>(std::floor(rect.y + radiusY + (fractionY * radiusY))));
				if (contains(regionIndex, point) && !isUnderLowerRegion(regionIndex, point))
				{
					points.push_back(point);
				}
			}
		}

		return points;
	}
} // namespace TestKit
