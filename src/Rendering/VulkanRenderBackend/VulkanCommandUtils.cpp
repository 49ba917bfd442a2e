#include <algorithm>
#include <vector>

#include "VulkanCommandUtils.h"

namespace
{
	vk::ImageMemoryBarrier makeVulkanImageBarrier(vk::Image image, vk::ImageAspectFlags aspectFlags, vk::ImageLayout oldLayout,
		vk::ImageLayout newLayout, vk::AccessFlags srcAccess, vk::AccessFlags dstAccess)
	{
		vk::ImageMemoryBarrier barrier;
		barrier.srcAccessMask = srcAccess;
		barrier.dstAccessMask = dstAccess;
		barrier.oldLayout = oldLayout;
		barrier.newLayout = newLayout;
		barrier.srcQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
		barrier.dstQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
		barrier.image = image;
		barrier.subresourceRange = vk::ImageSubresourceRange(aspectFlags, 0, 1, 0, 1);
		return barrier;
	}

	// Copies into the same bytes twice in one batch (a resource unlocked twice before a frame) would race: the
	// later one waits for the earlier.
	void recordVulkanTransferOrdering(vk::CommandBuffer commandBuffer)
	{
		const vk::MemoryBarrier barrier(vk::AccessFlagBits::eTransferWrite, vk::AccessFlagBits::eTransferWrite);
		commandBuffer.pipelineBarrier(vk::PipelineStageFlagBits::eTransfer, vk::PipelineStageFlagBits::eTransfer, vk::DependencyFlags(), 1,
			&barrier, 0, nullptr, 0, nullptr);
	}

	void applyVulkanImageLayoutTransition(vk::Image image, vk::ImageAspectFlags aspectFlags, vk::ImageLayout oldLayout,
		vk::ImageLayout newLayout, vk::PipelineStageFlags srcStages, vk::PipelineStageFlags dstStages, vk::AccessFlags srcAccess,
		vk::AccessFlags dstAccess, vk::CommandBuffer commandBuffer)
	{
		const vk::ImageMemoryBarrier barrier = makeVulkanImageBarrier(image, aspectFlags, oldLayout, newLayout, srcAccess, dstAccess);
		commandBuffer.pipelineBarrier(srcStages, dstStages, vk::DependencyFlags(), 0, nullptr, 0, nullptr, 1, &barrier);
	}
}

void VulkanCommandUtils::RecordBufferTransfers(vk::CommandBuffer commandBuffer, Span<const VulkanBufferTransferCommand> commands)
{
	if (commands.getCount() == 0)
	{
		return;
	}

	std::vector<vk::BufferMemoryBarrier> barriers;
	barriers.reserve(static_cast<size_t>(commands.getCount()));
	vk::PipelineStageFlags dstStages;
	std::vector<const VulkanBufferTransferCommand*> unorderedCommands; // Copies since the last ordering barrier.
	for (const VulkanBufferTransferCommand &command : commands)
	{
		const bool overlapsUnordered = std::any_of(unorderedCommands.begin(), unorderedCommands.end(),
			[&command](const VulkanBufferTransferCommand *other)
		{
			return (other->dstBuffer == command.dstBuffer) && (other->byteOffset < (command.byteOffset + command.byteCount)) &&
				(command.byteOffset < (other->byteOffset + other->byteCount));
		});

		if (overlapsUnordered)
		{
			recordVulkanTransferOrdering(commandBuffer);
			unorderedCommands.clear();
		}

		unorderedCommands.emplace_back(&command);
		const vk::DeviceSize byteOffset = static_cast<vk::DeviceSize>(command.byteOffset);
		const vk::DeviceSize byteCount = static_cast<vk::DeviceSize>(command.byteCount);
		const vk::BufferCopy copyRegion(byteOffset, byteOffset, byteCount);
		commandBuffer.copyBuffer(command.srcBuffer, command.dstBuffer, 1, &copyRegion);

		vk::BufferMemoryBarrier barrier;
		barrier.srcAccessMask = vk::AccessFlagBits::eTransferWrite;
		barrier.dstAccessMask = command.dstAccessFlags;
		barrier.srcQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
		barrier.dstQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
		barrier.buffer = command.dstBuffer;
		barrier.offset = byteOffset;
		barrier.size = byteCount;
		barriers.emplace_back(barrier);
		dstStages |= command.dstStageFlags;
	}

	commandBuffer.pipelineBarrier(vk::PipelineStageFlagBits::eTransfer, dstStages, vk::DependencyFlags(), 0, nullptr,
		static_cast<uint32_t>(barriers.size()), barriers.data(), 0, nullptr);
}

void VulkanCommandUtils::RecordImageTransfers(vk::CommandBuffer commandBuffer, Span<const VulkanImageTransferCommand> commands)
{
	if (commands.getCount() == 0)
	{
		return;
	}

	// An image named by several commands gets one transition each way; two barriers on one image in one call
	// would race each other.
	std::vector<vk::Image> images;
	for (const VulkanImageTransferCommand &command : commands)
	{
		if (std::find(images.begin(), images.end(), command.dstImage) == images.end())
		{
			images.emplace_back(command.dstImage);
		}
	}

	auto makeBarriers = [&images](vk::ImageLayout oldLayout, vk::ImageLayout newLayout, vk::AccessFlags srcAccess, vk::AccessFlags dstAccess)
	{
		std::vector<vk::ImageMemoryBarrier> barriers;
		barriers.reserve(images.size());
		for (const vk::Image image : images)
		{
			barriers.emplace_back(makeVulkanImageBarrier(image, vk::ImageAspectFlagBits::eColor, oldLayout, newLayout, srcAccess, dstAccess));
		}

		return barriers;
	};

	const std::vector<vk::ImageMemoryBarrier> toTransferBarriers = makeBarriers(vk::ImageLayout::eUndefined,
		vk::ImageLayout::eTransferDstOptimal, vk::AccessFlags(), vk::AccessFlagBits::eTransferWrite);
	commandBuffer.pipelineBarrier(vk::PipelineStageFlagBits::eTopOfPipe, vk::PipelineStageFlagBits::eTransfer, vk::DependencyFlags(), 0,
		nullptr, 0, nullptr, static_cast<uint32_t>(toTransferBarriers.size()), toTransferBarriers.data());

	std::vector<vk::Image> unorderedImages; // Copied into since the last ordering barrier.
	for (const VulkanImageTransferCommand &command : commands)
	{
		if (std::find(unorderedImages.begin(), unorderedImages.end(), command.dstImage) != unorderedImages.end())
		{
			recordVulkanTransferOrdering(commandBuffer);
			unorderedImages.clear();
		}

		unorderedImages.emplace_back(command.dstImage);
		vk::BufferImageCopy copyRegion;
		copyRegion.bufferOffset = 0;
		copyRegion.bufferRowLength = 0; // Tightly packed rows.
		copyRegion.bufferImageHeight = 0;
		copyRegion.imageSubresource = vk::ImageSubresourceLayers(vk::ImageAspectFlagBits::eColor, 0, 0, 1);
		copyRegion.imageOffset = vk::Offset3D(0, 0, 0);
		copyRegion.imageExtent = vk::Extent3D(static_cast<uint32_t>(command.width), static_cast<uint32_t>(command.height), 1);
		commandBuffer.copyBufferToImage(command.srcBuffer, command.dstImage, vk::ImageLayout::eTransferDstOptimal, 1, &copyRegion);
	}

	const std::vector<vk::ImageMemoryBarrier> toShaderBarriers = makeBarriers(vk::ImageLayout::eTransferDstOptimal,
		vk::ImageLayout::eShaderReadOnlyOptimal, vk::AccessFlagBits::eTransferWrite, vk::AccessFlagBits::eShaderRead);
	commandBuffer.pipelineBarrier(vk::PipelineStageFlagBits::eTransfer, vk::PipelineStageFlagBits::eFragmentShader, vk::DependencyFlags(), 0,
		nullptr, 0, nullptr, static_cast<uint32_t>(toShaderBarriers.size()), toShaderBarriers.data());
}

void VulkanCommandUtils::ApplyColorImageLayoutTransition(vk::Image image, vk::ImageLayout oldLayout, vk::ImageLayout newLayout,
	vk::PipelineStageFlags srcStages, vk::PipelineStageFlags dstStages, vk::AccessFlags srcAccess, vk::AccessFlags dstAccess,
	vk::CommandBuffer commandBuffer)
{
	applyVulkanImageLayoutTransition(image, vk::ImageAspectFlagBits::eColor, oldLayout, newLayout, srcStages, dstStages, srcAccess, dstAccess,
		commandBuffer);
}

void VulkanCommandUtils::ApplyDepthImageLayoutTransition(vk::Image image, vk::ImageLayout oldLayout, vk::ImageLayout newLayout,
	vk::PipelineStageFlags srcStages, vk::PipelineStageFlags dstStages, vk::AccessFlags srcAccess, vk::AccessFlags dstAccess,
	vk::CommandBuffer commandBuffer)
{
	applyVulkanImageLayoutTransition(image, vk::ImageAspectFlagBits::eDepth, oldLayout, newLayout, srcStages, dstStages, srcAccess, dstAccess,
		commandBuffer);
}
