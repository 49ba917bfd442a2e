#include <algorithm>

#include "VulkanLightBinGeometry.h"

#include "debug/Debug.h"

namespace
{
	constexpr int MIN_BIN_SIZE = 16;
	constexpr int MAX_BIN_SIZE = 32;

	// The smallest power of two not below size / divisor, held to 16..32.
	int makeBinSize(int size, int divisor)
	{
		const int quotient = size / divisor;
		int binSize = 1;
		while ((binSize < quotient) && (binSize < MAX_BIN_SIZE))
		{
			binSize <<= 1;
		}

		return std::clamp(binSize, MIN_BIN_SIZE, MAX_BIN_SIZE);
	}
}

VulkanLightBinGeometry VulkanLightBinGeometry::make(int internalWidth, int internalHeight)
{
	DebugAssert(internalWidth > 0);
	DebugAssert(internalHeight > 0);

	VulkanLightBinGeometry geometry;
	geometry.binWidth = makeBinSize(internalWidth, 60);
	geometry.binHeight = makeBinSize(internalHeight, 34);
	geometry.binCountX = (internalWidth / geometry.binWidth) + 1;
	geometry.binCountY = (internalHeight / geometry.binHeight) + 1;
	return geometry;
}

int VulkanLightBinGeometry::getBinCount() const
{
	return this->binCountX * this->binCountY;
}
