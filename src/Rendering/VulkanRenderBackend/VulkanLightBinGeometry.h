#ifndef VULKAN_LIGHT_BIN_GEOMETRY_H
#define VULKAN_LIGHT_BIN_GEOMETRY_H

// The screen tiles of the Vulkan backend's light binning over the internal frame: 16 or 32 pixels a side,
// with one more tile per row and column than the frame divides into, even when it divides exactly.
struct VulkanLightBinGeometry
{
	int binWidth, binHeight;
	int binCountX, binCountY;

	static VulkanLightBinGeometry make(int internalWidth, int internalHeight);

	int getBinCount() const;
};

#endif
