#ifndef VULKAN_BUFFER_TRANSFER_COMMAND_H
#define VULKAN_BUFFER_TRANSFER_COMMAND_H

#include <cstdint>

#include "VulkanApi.h"

// A queued copy from a staging buffer into its device-local twin, recorded by the next frame before
// anything reads the destination. Both buffers use the same offset.
struct VulkanBufferTransferCommand
{
	vk::Buffer srcBuffer;
	vk::Buffer dstBuffer;
	vk::PipelineStageFlags dstStageFlags; // The stages that read the copied bytes.
	vk::AccessFlags dstAccessFlags; // How they read them.
	int32_t byteOffset = 0;
	int32_t byteCount = 0;
};

#endif
