#include <iterator>
#include <map>
#include <unordered_map>
#include <unordered_set>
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

	// Per destination buffer, the byte ranges (start -> end) copied into since the last ordering barrier; they
	// never overlap, so a new range overlaps one only if it overlaps its neighbour on either side. A frame can
	// bring thousands of element copies: each check is a look-up, not a pass over the batch.
	std::unordered_map<VkBuffer, std::map<int, int>> unorderedRanges;
	auto overlapsUnordered = [&unorderedRanges](VkBuffer buffer, int start, int end)
	{
		const auto rangesIter = unorderedRanges.find(buffer);
		if (rangesIter == unorderedRanges.end())
		{
			return false;
		}

		const std::map<int, int> &ranges = rangesIter->second;
		auto iter = ranges.upper_bound(start);
		if ((iter != ranges.end()) && (iter->first < end))
		{
			return true;
		}

		return (iter != ranges.begin()) && (std::prev(iter)->second > start);
	};

	// Consecutive copies between the same two buffers go in one command.
	vk::Buffer pendingSrcBuffer, pendingDstBuffer;
	std::vector<vk::BufferCopy> pendingRegions;
	auto flushPendingCopies = [&]()
	{
		if (!pendingRegions.empty())
		{
			const uint32_t regionCount = static_cast<uint32_t>(pendingRegions.size());
			commandBuffer.copyBuffer(pendingSrcBuffer, pendingDstBuffer, regionCount, pendingRegions.data());
			pendingRegions.clear();
		}
	};

	vk::PipelineStageFlags dstStages;
	vk::AccessFlags dstAccess;
	for (const VulkanBufferTransferCommand &command : commands)
	{
		const VkBuffer dstBuffer = command.dstBuffer;
		const int start = command.byteOffset;
		const int end = command.byteOffset + command.byteCount;
		const bool mustWait = overlapsUnordered(dstBuffer, start, end);
		if (mustWait || (command.srcBuffer != pendingSrcBuffer) || (command.dstBuffer != pendingDstBuffer))
		{
			flushPendingCopies();
			pendingSrcBuffer = command.srcBuffer;
			pendingDstBuffer = command.dstBuffer;
		}

		if (mustWait)
		{
			recordVulkanTransferOrdering(commandBuffer);
			unorderedRanges.clear();
		}

		unorderedRanges[dstBuffer].emplace(start, end);
		pendingRegions.emplace_back(static_cast<vk::DeviceSize>(start), static_cast<vk::DeviceSize>(start),
			static_cast<vk::DeviceSize>(command.byteCount));
		dstStages |= command.dstStageFlags;
		dstAccess |= command.dstAccessFlags;
	}

	flushPendingCopies();

	// One barrier for the whole batch: the stages that read any of the copies wait for all of them.
	const vk::MemoryBarrier barrier(vk::AccessFlagBits::eTransferWrite, dstAccess);
	commandBuffer.pipelineBarrier(vk::PipelineStageFlagBits::eTransfer, dstStages, vk::DependencyFlags(), 1, &barrier, 0, nullptr, 0,
		nullptr);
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
	std::unordered_set<VkImage> seenImages;
	for (const VulkanImageTransferCommand &command : commands)
	{
		if (seenImages.emplace(command.dstImage).second)
		{
			images.emplace_back(command.dstImage);
		}
	}

	auto makeBarriers = [&images](vk::ImageLayout oldLayout, vk::ImageLayout newLayout, vk::AccessFlags srcAccess,
		vk::AccessFlags dstAccess)
	{
		std::vector<vk::ImageMemoryBarrier> barriers;
		barriers.reserve(images.size());
		for (const vk::Image image : images)
		{
			barriers.emplace_back(makeVulkanImageBarrier(image, vk::ImageAspectFlagBits::eColor, oldLayout, newLayout, srcAccess,
				dstAccess));
		}

		return barriers;
	};

	const std::vector<vk::ImageMemoryBarrier> toTransferBarriers = makeBarriers(vk::ImageLayout::eUndefined,
		vk::ImageLayout::eTransferDstOptimal, vk::AccessFlags(), vk::AccessFlagBits::eTransferWrite);
	commandBuffer.pipelineBarrier(vk::PipelineStageFlagBits::eTopOfPipe, vk::PipelineStageFlagBits::eTransfer, vk::DependencyFlags(), 0,
		nullptr, 0, nullptr, static_cast<uint32_t>(toTransferBarriers.size()), toTransferBarriers.data());

	std::unordered_set<VkImage> unorderedImages; // Copied into since the last ordering barrier.
	for (const VulkanImageTransferCommand &command : commands)
	{
		if (unorderedImages.count(command.dstImage) > 0)
		{
			recordVulkanTransferOrdering(commandBuffer);
			unorderedImages.clear();
		}

		unorderedImages.emplace(command.dstImage);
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
	commandBuffer.pipelineBarrier(vk::PipelineStageFlagBits::eTransfer, vk::PipelineStageFlagBits::eFragmentShader, vk::DependencyFlags(),
		0, nullptr, 0, nullptr, static_cast<uint32_t>(toShaderBarriers.size()), toShaderBarriers.data());
}

void VulkanCommandUtils::ApplyColorImageLayoutTransition(vk::Image image, vk::ImageLayout oldLayout, vk::ImageLayout newLayout,
	vk::PipelineStageFlags srcStages, vk::PipelineStageFlags dstStages, vk::AccessFlags srcAccess, vk::AccessFlags dstAccess,
	vk::CommandBuffer commandBuffer)
{
	applyVulkanImageLayoutTransition(image, vk::ImageAspectFlagBits::eColor, oldLayout, newLayout, srcStages, dstStages, srcAccess,
		dstAccess, commandBuffer);
}

void VulkanCommandUtils::ApplyDepthImageLayoutTransition(vk::Image image, vk::ImageLayout oldLayout, vk::ImageLayout newLayout,
	vk::PipelineStageFlags srcStages, vk::PipelineStageFlags dstStages, vk::AccessFlags srcAccess, vk::AccessFlags dstAccess,
	vk::CommandBuffer commandBuffer)
{
	applyVulkanImageLayoutTransition(image, vk::ImageAspectFlagBits::eDepth, oldLayout, newLayout, srcStages, dstStages, srcAccess,
		dstAccess, commandBuffer);
}
