#ifndef VULKAN_IMAGE_TRANSFER_COMMAND_H
#define VULKAN_IMAGE_TRANSFER_COMMAND_H

#include <cstdint>

#include "VulkanApi.h"

// A queued copy of a whole staging buffer (texels tightly packed, row after row) into a texture image.
struct VulkanImageTransferCommand
{
	vk::Buffer srcBuffer;
	vk::Image dstImage;
	int32_t width = 0;
	int32_t height = 0;
};

#endif
