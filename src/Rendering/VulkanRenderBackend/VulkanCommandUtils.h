#ifndef VULKAN_COMMAND_UTILS_H
#define VULKAN_COMMAND_UTILS_H

#include "VulkanApi.h"
#include "VulkanBufferTransferCommand.h"
#include "VulkanImageTransferCommand.h"

#include "utilities/Span.h"

// Commands the Vulkan backend records into a frame's command buffer besides its draws.
namespace VulkanCommandUtils
{
	// Each staging-to-device-local copy in order, then one barrier that makes all of them visible to the stages
	// and accesses that read them. A copy over bytes that an earlier one of the batch wrote waits for it. Nothing
	// is recorded for no commands.
	void RecordBufferTransfers(vk::CommandBuffer commandBuffer, Span<const VulkanBufferTransferCommand> commands);

	// Each destination image (once, however many commands name it) goes from undefined to transfer-destination,
	// dropping its old texels; each command copies its whole staging buffer into its image; then the images go
	// to shader-read-only for the fragment shaders. A second copy into one image waits for the first. Nothing is
	// recorded for no commands.
	void RecordImageTransfers(vk::CommandBuffer commandBuffer, Span<const VulkanImageTransferCommand> commands);

	// One barrier on mip level 0 and array layer 0 of a colour or depth image.
	void ApplyColorImageLayoutTransition(vk::Image image, vk::ImageLayout oldLayout, vk::ImageLayout newLayout,
		vk::PipelineStageFlags srcStages, vk::PipelineStageFlags dstStages, vk::AccessFlags srcAccess, vk::AccessFlags dstAccess,
		vk::CommandBuffer commandBuffer);
	void ApplyDepthImageLayoutTransition(vk::Image image, vk::ImageLayout oldLayout, vk::ImageLayout newLayout,
		vk::PipelineStageFlags srcStages, vk::PipelineStageFlags dstStages, vk::AccessFlags srcAccess, vk::AccessFlags dstAccess,
		vk::CommandBuffer commandBuffer);
}

#endif
