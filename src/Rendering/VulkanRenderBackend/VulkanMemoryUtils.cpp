#include <algorithm>

#include "VulkanBuffer.h"
#include "VulkanHeapManager.h"
#include "VulkanMemoryUtils.h"

#include "debug/Debug.h"

namespace
{
	// Driver sizes are 64-bit; a value beyond int is held at the int limit, where every heap refuses it.
	int toIntSaturated(vk::DeviceSize value)
	{
		return static_cast<int>(std::min<vk::DeviceSize>(value, INT32_MAX));
	}

	// A 2D image with one mip level and layer, one sample, optimal tiling, exclusive, undefined at first.
	vk::ImageCreateInfo makeImageCreateInfo(int width, int height, vk::Format format, vk::ImageUsageFlags usage)
	{
		vk::ImageCreateInfo createInfo;
		createInfo.imageType = vk::ImageType::e2D;
		createInfo.format = format;
		createInfo.extent = vk::Extent3D(static_cast<uint32_t>(width), static_cast<uint32_t>(height), 1);
		createInfo.mipLevels = 1;
		createInfo.arrayLayers = 1;
		createInfo.samples = vk::SampleCountFlagBits::e1;
		createInfo.tiling = vk::ImageTiling::eOptimal;
		createInfo.usage = usage;
		createInfo.sharingMode = vk::SharingMode::eExclusive;
		createInfo.initialLayout = vk::ImageLayout::eUndefined;
		return createInfo;
	}

	vk::MemoryAllocateInfo makeAllocateInfo(const vk::MemoryRequirements &requirements, vk::MemoryPropertyFlags requiredFlags,
		vk::PhysicalDevice physicalDevice, const char *noTypeMessage)
	{
		const vk::PhysicalDeviceMemoryProperties memoryProperties = physicalDevice.getMemoryProperties();
		const std::optional<uint32_t> memoryTypeIndex = VulkanMemoryUtils::FindMemoryTypeIndex(memoryProperties,
			requirements.memoryTypeBits, requiredFlags);
		if (!memoryTypeIndex.has_value())
		{
			DebugLogError(noTypeMessage);
			return vk::MemoryAllocateInfo();
		}

		vk::MemoryAllocateInfo allocateInfo;
		allocateInfo.allocationSize = requirements.size;
		allocateInfo.memoryTypeIndex = *memoryTypeIndex;
		return allocateInfo;
	}

	// A resource bound into a heap must allow the heap's memory type.
	bool allowsHeapMemoryType(const vk::MemoryRequirements &requirements, const VulkanHeapManager &heapManager, const char *kindName)
	{
		const uint32_t memoryTypeIndex = heapManager.getHeapAllocateInfo().memoryTypeIndex;
		if ((requirements.memoryTypeBits & (1u << memoryTypeIndex)) == 0)
		{
			DebugLogErrorFormat("%s memory type bits 0x%X don't include heap memory type %d.", kindName, requirements.memoryTypeBits,
				static_cast<int>(memoryTypeIndex));
			return false;
		}

		return true;
	}
}

std::optional<uint32_t> VulkanMemoryUtils::FindMemoryTypeIndex(const vk::PhysicalDeviceMemoryProperties &memoryProperties,
	uint32_t memoryTypeBits, vk::MemoryPropertyFlags requiredFlags)
{
	const uint32_t typeCount = std::min<uint32_t>(memoryProperties.memoryTypeCount, VK_MAX_MEMORY_TYPES);
	for (uint32_t i = 0; i < typeCount; i++)
	{
		const bool isAllowed = (memoryTypeBits & (1u << i)) != 0;
		const vk::MemoryPropertyFlags typeFlags = memoryProperties.memoryTypes[i].propertyFlags;
		if (isAllowed && ((typeFlags & requiredFlags) == requiredFlags))
		{
			return i;
		}
	}

	return std::nullopt;
}

bool VulkanMemoryUtils::TryAllocateMemory(vk::Device device, const vk::MemoryAllocateInfo &allocateInfo, vk::DeviceMemory *outMemory)
{
	vk::DeviceMemory memory;
	const vk::Result result = device.allocateMemory(&allocateInfo, nullptr, &memory);
	if (result != vk::Result::eSuccess)
	{
		DebugLogErrorFormat("Couldn't allocate device memory with %d bytes and memory type index %d (%d).",
			toIntSaturated(allocateInfo.allocationSize), static_cast<int>(allocateInfo.memoryTypeIndex), static_cast<int>(result));
		return false;
	}

	*outMemory = memory;
	return true;
}

bool VulkanMemoryUtils::TryMapMemory(vk::Device device, vk::DeviceMemory memory, int byteOffset, int byteCount, Span<std::byte> *outBytes)
{
	void *mappedBytes = nullptr;
	const vk::Result result = device.mapMemory(memory, static_cast<vk::DeviceSize>(byteOffset), static_cast<vk::DeviceSize>(byteCount),
		vk::MemoryMapFlags(), &mappedBytes);
	if (result != vk::Result::eSuccess)
	{
		DebugLogErrorFormat("Couldn't map device memory at byte offset %d with %d bytes.", byteOffset, byteCount);
		return false;
	}

	*outBytes = Span<std::byte>(static_cast<std::byte*>(mappedBytes), byteCount);
	return true;
}

bool VulkanMemoryUtils::TryCreateImage(vk::Device device, int width, int height, vk::Format format, vk::ImageUsageFlags usage,
	uint32_t queueFamilyIndex, vk::Image *outImage)
{
	vk::ImageCreateInfo createInfo = makeImageCreateInfo(width, height, format, usage);
	createInfo.queueFamilyIndexCount = 1;
	createInfo.pQueueFamilyIndices = &queueFamilyIndex;

	vk::Image image;
	if (device.createImage(&createInfo, nullptr, &image) != vk::Result::eSuccess)
	{
		DebugLogError("Couldn't create vk::Image.");
		return false;
	}

	*outImage = image;
	return true;
}

bool VulkanMemoryUtils::TryBindImageToMemory(vk::Device device, vk::Image image, vk::DeviceMemory memory, int byteOffset)
{
	const vk::Result result = device.bindImageMemory(image, memory, static_cast<vk::DeviceSize>(byteOffset));
	if (result != vk::Result::eSuccess)
	{
		DebugLogErrorFormat("Couldn't bind image to device memory at byte offset %d (%d).", byteOffset, static_cast<int>(result));
		return false;
	}

	return true;
}

vk::MemoryAllocateInfo VulkanMemoryUtils::CreateBufferMemoryAllocateInfo(vk::Device device, int byteCount, vk::BufferUsageFlags usage,
	bool isHostVisible, vk::PhysicalDevice physicalDevice)
{
	vk::BufferCreateInfo createInfo;
	createInfo.size = static_cast<vk::DeviceSize>(byteCount);
	createInfo.usage = usage;
	createInfo.sharingMode = vk::SharingMode::eExclusive;

	vk::Buffer probeBuffer;
	const vk::Result result = device.createBuffer(&createInfo, nullptr, &probeBuffer);
	if (result != vk::Result::eSuccess)
	{
		DebugLogErrorFormat("Couldn't create dummy vk::Buffer with %d bytes (%d).", byteCount, static_cast<int>(result));
		return vk::MemoryAllocateInfo();
	}

	const vk::MemoryRequirements requirements = device.getBufferMemoryRequirements(probeBuffer);
	device.destroyBuffer(probeBuffer);

	const vk::MemoryPropertyFlags requiredFlags = isHostVisible ?
		(vk::MemoryPropertyFlagBits::eHostVisible | vk::MemoryPropertyFlagBits::eHostCoherent) :
		vk::MemoryPropertyFlags(vk::MemoryPropertyFlagBits::eDeviceLocal);
	return makeAllocateInfo(requirements, requiredFlags, physicalDevice, "Couldn't find suitable memory type for buffer.");
}

vk::MemoryAllocateInfo VulkanMemoryUtils::CreateImageMemoryAllocateInfo(vk::Device device, int width, int height, vk::Format format,
	vk::ImageUsageFlags usage, vk::PhysicalDevice physicalDevice)
{
	const vk::ImageCreateInfo createInfo = makeImageCreateInfo(width, height, format, usage);

	vk::Image probeImage;
	const vk::Result result = device.createImage(&createInfo, nullptr, &probeImage);
	if (result != vk::Result::eSuccess)
	{
		DebugLogErrorFormat("Couldn't create dummy vk::Image with dims %dx%d and format %d (%d).", width, height, static_cast<int>(format),
			static_cast<int>(result));
		return vk::MemoryAllocateInfo();
	}

	const vk::MemoryRequirements requirements = device.getImageMemoryRequirements(probeImage);
	device.destroyImage(probeImage);
	return makeAllocateInfo(requirements, vk::MemoryPropertyFlagBits::eDeviceLocal, physicalDevice,
		"Couldn't find suitable memory type for image.");
}

bool VulkanMemoryUtils::TryCreateBufferAndBindWithHeap(vk::Device device, int byteCount, vk::BufferUsageFlags usage,
	uint32_t queueFamilyIndex, VulkanHeapManager &heapManager, vk::Buffer *outBuffer, Span<std::byte> *outHostMappedBytes)
{
	vk::BufferCreateInfo createInfo;
	createInfo.size = static_cast<vk::DeviceSize>(byteCount);
	createInfo.usage = usage;
	createInfo.sharingMode = vk::SharingMode::eExclusive;
	createInfo.queueFamilyIndexCount = 1;
	createInfo.pQueueFamilyIndices = &queueFamilyIndex;

	vk::Buffer buffer;
	const vk::Result createResult = device.createBuffer(&createInfo, nullptr, &buffer);
	if (createResult != vk::Result::eSuccess)
	{
		DebugLogErrorFormat("Couldn't create vk::Buffer with %d bytes requirement (%d).", byteCount, static_cast<int>(createResult));
		DebugLogError("Couldn't create buffer with heap.");
		return false;
	}

	const vk::MemoryRequirements requirements = device.getBufferMemoryRequirements(buffer);
	const VulkanHeapBufferMapping mapping = allowsHeapMemoryType(requirements, heapManager, "Buffer") ?
		heapManager.addBufferMapping(buffer, toIntSaturated(requirements.size), toIntSaturated(requirements.alignment)) :
		VulkanHeapBufferMapping();
	if ((mapping.heapIndex < 0) || !mapping.block.isValid())
	{
		DebugLogError("Couldn't add heap block mapping for buffer.");
		device.destroyBuffer(buffer);
		return false;
	}

	const VulkanHeap &heap = heapManager.getHeap(mapping.heapIndex);
	const int byteOffset = mapping.block.offset;
	const vk::Result bindResult = device.bindBufferMemory(buffer, heap.deviceMemory, static_cast<vk::DeviceSize>(byteOffset));
	if (bindResult != vk::Result::eSuccess)
	{
		DebugLogErrorFormat("Couldn't bind buffer to device memory at byte offset %d (%d).", byteOffset, static_cast<int>(bindResult));
		DebugLogError("Couldn't bind buffer to heap memory.");
		heapManager.freeBufferMapping(buffer);
		device.destroyBuffer(buffer);
		return false;
	}

	if (outHostMappedBytes != nullptr)
	{
		// The span holds what was asked for, not the requirement's size.
		DebugAssert(heap.hostMappedBytes.isValid());
		*outHostMappedBytes = Span<std::byte>(heap.hostMappedBytes.begin() + byteOffset, byteCount);
	}

	*outBuffer = buffer;
	return true;
}

bool VulkanMemoryUtils::TryCreateImageAndBindWithHeap(vk::Device device, int width, int height, vk::Format format,
	vk::ImageUsageFlags usage, uint32_t queueFamilyIndex, VulkanHeapManager &heapManager, vk::Image *outImage)
{
	vk::Image image;
	if (!VulkanMemoryUtils::TryCreateImage(device, width, height, format, usage, queueFamilyIndex, &image))
	{
		DebugLogError("Couldn't create image with heap.");
		return false;
	}

	const vk::MemoryRequirements requirements = device.getImageMemoryRequirements(image);
	const VulkanHeapImageMapping mapping = allowsHeapMemoryType(requirements, heapManager, "Image") ?
		heapManager.addImageMapping(image, toIntSaturated(requirements.size), toIntSaturated(requirements.alignment)) :
		VulkanHeapImageMapping();
	if ((mapping.heapIndex < 0) || !mapping.block.isValid())
	{
		DebugLogError("Couldn't add heap block mapping for image.");
		device.destroyImage(image);
		return false;
	}

	const VulkanHeap &heap = heapManager.getHeap(mapping.heapIndex);
	if (!VulkanMemoryUtils::TryBindImageToMemory(device, image, heap.deviceMemory, mapping.block.offset))
	{
		DebugLogError("Couldn't bind image to heap memory.");
		heapManager.freeImageMapping(image);
		device.destroyImage(image);
		return false;
	}

	*outImage = image;
	return true;
}

bool VulkanMemoryUtils::TryCreateBuffersAndBindWithHeaps(vk::Device device, int byteCount, vk::BufferUsageFlags deviceLocalUsage,
	uint32_t queueFamilyIndex, VulkanHeapManager &deviceLocalHeapManager, VulkanHeapManager &stagingHeapManager,
	vk::Buffer *outDeviceLocalBuffer, vk::Buffer *outStagingBuffer, Span<std::byte> *outStagingHostMappedBytes)
{
	vk::Buffer deviceLocalBuffer;
	if (!VulkanMemoryUtils::TryCreateBufferAndBindWithHeap(device, byteCount, deviceLocalUsage, queueFamilyIndex, deviceLocalHeapManager,
		&deviceLocalBuffer, nullptr))
	{
		DebugLogError("Couldn't create and bind device-local buffer.");
		return false;
	}

	vk::Buffer stagingBuffer;
	Span<std::byte> stagingHostMappedBytes;
	if (!VulkanMemoryUtils::TryCreateBufferAndBindWithHeap(device, byteCount, vk::BufferUsageFlagBits::eTransferSrc, queueFamilyIndex,
		stagingHeapManager, &stagingBuffer, &stagingHostMappedBytes))
	{
		DebugLogError("Couldn't create and bind staging buffer.");
		deviceLocalHeapManager.freeBufferMapping(deviceLocalBuffer);
		device.destroyBuffer(deviceLocalBuffer);
		return false;
	}

	*outDeviceLocalBuffer = deviceLocalBuffer;
	*outStagingBuffer = stagingBuffer;
	*outStagingHostMappedBytes = stagingHostMappedBytes;
	return true;
}

bool VulkanMemoryUtils::TryCreateBufferStagingAndDevice(vk::Device device, VulkanBuffer &buffer, int byteCount, vk::BufferUsageFlags usage,
	uint32_t queueFamilyIndex, VulkanHeapManager &deviceLocalHeapManager, VulkanHeapManager &stagingHeapManager)
{
	vk::Buffer deviceLocalBuffer;
	vk::Buffer stagingBuffer;
	Span<std::byte> stagingHostMappedBytes;
	if (!VulkanMemoryUtils::TryCreateBuffersAndBindWithHeaps(device, byteCount, usage | vk::BufferUsageFlagBits::eTransferDst,
		queueFamilyIndex, deviceLocalHeapManager, stagingHeapManager, &deviceLocalBuffer, &stagingBuffer, &stagingHostMappedBytes))
	{
		DebugLogError("Couldn't create buffers for host and device-local buffer.");
		return false;
	}

	buffer.deviceLocalBuffer = deviceLocalBuffer;
	buffer.stagingBuffer = stagingBuffer;
	buffer.stagingHostMappedBytes = stagingHostMappedBytes;
	return true;
}
