#ifndef VULKAN_MEMORY_UTILS_H
#define VULKAN_MEMORY_UTILS_H

#include <cstddef>
#include <cstdint>
#include <optional>

#include "VulkanApi.h"

#include "utilities/Span.h"

class VulkanHeapManager;

struct VulkanBuffer;

// Device memory for the Vulkan backend: memory-type choice, allocation and mapping, and buffers and images
// bound into heaps. The Try functions write their outputs only on success, release what they made in a
// failing call and log their own error lines; none of them throws.
namespace VulkanMemoryUtils
{
	// The lowest memory type allowed by memoryTypeBits whose properties include every required flag.
	std::optional<uint32_t> FindMemoryTypeIndex(const vk::PhysicalDeviceMemoryProperties &memoryProperties, uint32_t memoryTypeBits,
		vk::MemoryPropertyFlags requiredFlags);

	bool TryAllocateMemory(vk::Device device, const vk::MemoryAllocateInfo &allocateInfo, vk::DeviceMemory *outMemory);
	bool TryMapMemory(vk::Device device, vk::DeviceMemory memory, int byteOffset, int byteCount, Span<std::byte> *outBytes);

	// A 2D image with one mip level and layer, optimal tiling, owned by one queue family.
	bool TryCreateImage(vk::Device device, int width, int height, vk::Format format, vk::ImageUsageFlags usage, uint32_t queueFamilyIndex,
		vk::Image *outImage);
	bool TryBindImageToMemory(vk::Device device, vk::Image image, vk::DeviceMemory memory, int byteOffset);

	// Size and memory type for a buffer or image of these parameters, read from a probe that is destroyed
	// again: host-visible and coherent memory when asked, else device-local. An allocation size of 0 (after an
	// error line) means no memory type serves them.
	vk::MemoryAllocateInfo CreateBufferMemoryAllocateInfo(vk::Device device, int byteCount, vk::BufferUsageFlags usage, bool isHostVisible,
		vk::PhysicalDevice physicalDevice);
	vk::MemoryAllocateInfo CreateImageMemoryAllocateInfo(vk::Device device, int width, int height, vk::Format format,
		vk::ImageUsageFlags usage, vk::PhysicalDevice physicalDevice);

	// A buffer bound into the manager's heaps. With outHostMappedBytes (a host-visible manager only) it also
	// gives the buffer's byteCount bytes of mapped memory.
	bool TryCreateBufferAndBindWithHeap(vk::Device device, int byteCount, vk::BufferUsageFlags usage, uint32_t queueFamilyIndex,
		VulkanHeapManager &heapManager, vk::Buffer *outBuffer, Span<std::byte> *outHostMappedBytes);

	bool TryCreateImageAndBindWithHeap(vk::Device device, int width, int height, vk::Format format, vk::ImageUsageFlags usage,
		uint32_t queueFamilyIndex, VulkanHeapManager &heapManager, vk::Image *outImage);

	// A device-local buffer and its staging twin (usage transfer source), each in its own manager. When the
	// staging half fails the device-local half is released again.
	bool TryCreateBuffersAndBindWithHeaps(vk::Device device, int byteCount, vk::BufferUsageFlags deviceLocalUsage,
		uint32_t queueFamilyIndex, VulkanHeapManager &deviceLocalHeapManager, VulkanHeapManager &stagingHeapManager,
		vk::Buffer *outDeviceLocalBuffer, vk::Buffer *outStagingBuffer, Span<std::byte> *outStagingHostMappedBytes);

	// Fills the buffer pair of a VulkanBuffer; the device-local half also gets transfer destination usage.
	bool TryCreateBufferStagingAndDevice(vk::Device device, VulkanBuffer &buffer, int byteCount, vk::BufferUsageFlags usage,
		uint32_t queueFamilyIndex, VulkanHeapManager &deviceLocalHeapManager, VulkanHeapManager &stagingHeapManager);
}

#endif
