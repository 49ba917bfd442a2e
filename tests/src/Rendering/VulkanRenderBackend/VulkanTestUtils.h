#ifndef VULKAN_TEST_UTILS_H
#define VULKAN_TEST_UTILS_H

#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "Rendering/VulkanRenderBackend/VulkanBuffer.h"
#include "Rendering/VulkanRenderBackend/VulkanHeapManager.h"
#include "Rendering/VulkanRenderBackend/VulkanMemoryUtils.h"
#include "Rendering/VulkanRenderBackend/VulkanSetupUtils.h"

namespace VulkanTest
{
	// The messages of a captured log, without the "[dir/file.cpp(N)] " source positions.
	inline std::vector<std::string> getLogMessages(const std::string &log)
	{
		std::vector<std::string> messages;
		std::istringstream stream(log);
		std::string line;
		while (std::getline(stream, line))
		{
			const size_t positionEnd = line.find("] ");
			const bool hasPosition = !line.empty() && (line[0] == '[') && (positionEnd != std::string::npos);
			messages.emplace_back(hasPosition ? line.substr(positionEnd + 2) : line);
		}

		return messages;
	}

	// The device-local contents of backend buffers after the last frame, copied out through a command buffer
	// of the test's own.
	inline std::vector<std::vector<int32_t>> readBackDeviceLocalInts(vk::Device device, vk::PhysicalDevice physicalDevice,
	                                                                 uint32_t queueFamilyIndex,
	                                                                 const std::vector<const VulkanBuffer *> &buffers)
	{
		std::vector<std::vector<int32_t>> contents;
		vk::CommandPool commandPool;
		vk::CommandBuffer commandBuffer;
		VulkanHeapManager heapManager;
		if (!VulkanSetupUtils::TryCreateCommandPool(device, queueFamilyIndex, &commandPool) ||
		    !VulkanSetupUtils::TryCreateCommandBuffer(device, commandPool, &commandBuffer) ||
		    !heapManager.initBufferManager(device, 1 << 20, vk::BufferUsageFlagBits::eTransferDst, true, physicalDevice))
		{
			ADD_FAILURE() << "No read-back resources.";
			return contents;
		}

		std::vector<vk::Buffer> readbackBuffers;
		std::vector<Span<std::byte>> readbackBytes;
		const vk::CommandBufferBeginInfo beginInfo(vk::CommandBufferUsageFlagBits::eOneTimeSubmit);
		EXPECT_EQ(commandBuffer.begin(&beginInfo), vk::Result::eSuccess);
		for (const VulkanBuffer *buffer : buffers)
		{
			const int byteCount = buffer->stagingHostMappedBytes.getCount();
			vk::Buffer readbackBuffer;
			Span<std::byte> bytes;
			EXPECT_TRUE(VulkanMemoryUtils::TryCreateBufferAndBindWithHeap(device, byteCount, vk::BufferUsageFlagBits::eTransferDst,
			                                                              queueFamilyIndex, heapManager, &readbackBuffer, &bytes));
			const vk::BufferCopy region(0, 0, static_cast<vk::DeviceSize>(byteCount));
			commandBuffer.copyBuffer(buffer->deviceLocalBuffer, readbackBuffer, 1, &region);
			readbackBuffers.emplace_back(readbackBuffer);
			readbackBytes.emplace_back(bytes);
		}

		const vk::MemoryBarrier hostBarrier(vk::AccessFlagBits::eTransferWrite, vk::AccessFlagBits::eHostRead);
		commandBuffer.pipelineBarrier(vk::PipelineStageFlagBits::eTransfer, vk::PipelineStageFlagBits::eHost, vk::DependencyFlags(), 1,
		                              &hostBarrier, 0, nullptr, 0, nullptr);
		EXPECT_EQ(commandBuffer.end(), vk::Result::eSuccess);
		const vk::Queue queue = device.getQueue(queueFamilyIndex, 0);
		vk::SubmitInfo submitInfo;
		submitInfo.commandBufferCount = 1;
		submitInfo.pCommandBuffers = &commandBuffer;
		EXPECT_EQ(queue.submit(1, &submitInfo, vk::Fence()), vk::Result::eSuccess);
		EXPECT_EQ(queue.waitIdle(), vk::Result::eSuccess);

		for (size_t i = 0; i < readbackBuffers.size(); i++)
		{
			std::vector<int32_t> values(static_cast<size_t>(readbackBytes[i].getCount()) / sizeof(int32_t));
			std::memcpy(values.data(), readbackBytes[i].begin(), values.size() * sizeof(int32_t));
			contents.emplace_back(std::move(values));
			heapManager.freeBufferMapping(readbackBuffers[i]);
			device.destroyBuffer(readbackBuffers[i]);
		}

		heapManager.freeAllocations();
		device.destroyCommandPool(commandPool);
		return contents;
	}
}

#endif
