#include <algorithm>
#include <cstdint>

#include "VulkanHeapManager.h"
#include "VulkanMemoryUtils.h"

#include "debug/Debug.h"

namespace
{
	// The mapping messages of each resource kind.
	struct MappingMessages
	{
		const char *tooLarge;
		const char *alreadyExists;
		const char *noHeap;
	};

	constexpr MappingMessages BufferMessages =
	{
		"Buffer mapping of %d bytes alignment %d is too large for heap allocation limit of %d bytes.",
		"Heap buffer mapping already exists.",
		"Couldn't add heap for buffer mapping of %d bytes alignment %d."
	};

	constexpr MappingMessages ImageMessages =
	{
		"Image mapping of %d bytes alignment %d is too large for heap allocation limit of %d bytes.",
		"Heap image mapping already exists.",
		"Couldn't add heap for image mapping of %d bytes alignment %d."
	};

	// Whether some free block holds byteCount bytes at the alignment, padding included (heaps start at offset
	// 0): exactly the blocks HeapAllocator::alloc can use, so a heap that passes never refuses the request.
	bool hasRoomFor(const HeapAllocator &allocator, int byteCount, int alignment)
	{
		const std::vector<HeapBlock> &freeBlocks = allocator.getFreeBlocks();
		return std::any_of(freeBlocks.begin(), freeBlocks.end(), [byteCount, alignment](const HeapBlock &freeBlock)
		{
			const int64_t remainder = static_cast<int64_t>(freeBlock.offset) % alignment;
			const int64_t padding = (remainder == 0) ? 0 : (alignment - remainder);
			return static_cast<int64_t>(freeBlock.byteCount) >= (padding + byteCount);
		});
	}

	// Finds the lowest heap with room for the request, adding a heap when none has, and takes the block
	// from it. Writes the outputs only on success.
	bool tryPlaceMapping(VulkanHeapManager &manager, bool isAlreadyMapped, int byteCount, int alignment,
		const MappingMessages &messages, int *outHeapIndex, HeapBlock *outBlock)
	{
		DebugAssert(byteCount > 0);
		DebugAssert(alignment > 0);

		// A request that can't fit even an empty heap would only add heaps.
		const int64_t heapByteCount = static_cast<int64_t>(manager.getHeapAllocateInfo().allocationSize);
		if (heapByteCount < (static_cast<int64_t>(byteCount) + alignment))
		{
			DebugLogErrorFormat(messages.tooLarge, byteCount, alignment, static_cast<int>(heapByteCount));
			return false;
		}

		if (isAlreadyMapped)
		{
			DebugLogError(messages.alreadyExists);
			return false;
		}

		int heapIndex = -1;
		for (int i = 0; i < manager.getHeapCount(); i++)
		{
			if (hasRoomFor(manager.getHeap(i).allocator, byteCount, alignment))
			{
				heapIndex = i;
				break;
			}
		}

		if (heapIndex < 0)
		{
			heapIndex = manager.addHeap();
			if (heapIndex < 0)
			{
				DebugLogErrorFormat(messages.noHeap, byteCount, alignment);
				return false;
			}
		}

		// The chosen heap, or a new one that the size check above lets the request fit, has room.
		const HeapBlock block = manager.getHeap(heapIndex).allocator.alloc(byteCount, alignment);
		DebugAssert(block.isValid());

		*outHeapIndex = heapIndex;
		*outBlock = block;
		return true;
	}

	template<typename MappingT, typename HandleT>
	bool hasMapping(const std::vector<MappingT> &mappings, HandleT handle, HandleT MappingT::*handleMember)
	{
		return std::any_of(mappings.begin(), mappings.end(),
			[handle, handleMember](const MappingT &mapping) { return mapping.*handleMember == handle; });
	}
}

VulkanHeapManager::VulkanHeapManager()
{
	this->isHostVisible = false;
	this->type = static_cast<VulkanHeapType>(-1);
}

bool VulkanHeapManager::initBufferManager(vk::Device device, int byteCount, vk::BufferUsageFlags usage, bool isHostVisible,
	vk::PhysicalDevice physicalDevice)
{
	this->type = VulkanHeapType::Buffer;
	this->device = device;
	this->heapAllocateInfo = VulkanMemoryUtils::CreateBufferMemoryAllocateInfo(device, byteCount, usage, isHostVisible, physicalDevice);
	this->isHostVisible = isHostVisible;

	// Without a memory type the probe gives a size of 0, and a heap of 0 bytes can't be allocated.
	if ((this->heapAllocateInfo.allocationSize == 0) || (this->addHeap() != 0))
	{
		DebugLogErrorFormat("Couldn't create first buffer heap with %d bytes.", byteCount);
		return false;
	}

	return true;
}

bool VulkanHeapManager::initImageManager(vk::Device device, int byteCount, vk::ImageUsageFlags usage, vk::PhysicalDevice physicalDevice)
{
	this->type = VulkanHeapType::Image;
	this->device = device;

	// Every image placed here shares the probe's memory type; images whose requirements exclude it are
	// refused when they are created.
	constexpr int probeWidth = 1;
	constexpr int probeHeight = 1;
	this->heapAllocateInfo = VulkanMemoryUtils::CreateImageMemoryAllocateInfo(device, probeWidth, probeHeight,
		vk::Format::eR8G8B8A8Unorm, usage, physicalDevice);
	const bool hasMemoryType = this->heapAllocateInfo.allocationSize != 0;
	this->heapAllocateInfo.allocationSize = static_cast<vk::DeviceSize>(byteCount);
	this->isHostVisible = false;

	if (!hasMemoryType || (this->addHeap() != 0))
	{
		DebugLogErrorFormat("Couldn't create first image heap with %d bytes.", byteCount);
		return false;
	}

	return true;
}

int VulkanHeapManager::addHeap()
{
	const int byteCount = static_cast<int>(std::min<vk::DeviceSize>(this->heapAllocateInfo.allocationSize, INT32_MAX));
	DebugAssert(this->heapAllocateInfo.allocationSize == static_cast<vk::DeviceSize>(byteCount));

	VulkanHeap heap;
	if (!VulkanMemoryUtils::TryAllocateMemory(this->device, this->heapAllocateInfo, &heap.deviceMemory))
	{
		DebugLogErrorFormat("Couldn't allocate %d bytes for heap (type %d).", byteCount, static_cast<int>(this->type));
		return -1;
	}

	if (this->isHostVisible)
	{
		if (!VulkanMemoryUtils::TryMapMemory(this->device, heap.deviceMemory, 0, byteCount, &heap.hostMappedBytes))
		{
			DebugLogErrorFormat("Couldn't map %d bytes for heap (type %d).", byteCount, static_cast<int>(this->type));
			this->device.freeMemory(heap.deviceMemory);
			return -1;
		}
	}

	heap.allocator.init(byteCount);
	this->heaps.emplace_back(std::move(heap));
	return static_cast<int>(this->heaps.size()) - 1;
}

VulkanHeapBufferMapping VulkanHeapManager::addBufferMapping(vk::Buffer buffer, int byteCount, int alignment)
{
	DebugAssert(this->type == VulkanHeapType::Buffer);
	const bool isMapped = hasMapping(this->bufferMappings, buffer, &VulkanHeapBufferMapping::buffer);

	VulkanHeapBufferMapping mapping;
	if (tryPlaceMapping(*this, isMapped, byteCount, alignment, BufferMessages, &mapping.heapIndex, &mapping.block))
	{
		mapping.buffer = buffer;
		this->bufferMappings.emplace_back(mapping);
	}

	return mapping;
}

VulkanHeapImageMapping VulkanHeapManager::addImageMapping(vk::Image image, int byteCount, int alignment)
{
	DebugAssert(this->type == VulkanHeapType::Image);
	const bool isMapped = hasMapping(this->imageMappings, image, &VulkanHeapImageMapping::image);

	VulkanHeapImageMapping mapping;
	if (tryPlaceMapping(*this, isMapped, byteCount, alignment, ImageMessages, &mapping.heapIndex, &mapping.block))
	{
		mapping.image = image;
		this->imageMappings.emplace_back(mapping);
	}

	return mapping;
}

VulkanHeap &VulkanHeapManager::getHeap(int heapIndex)
{
	DebugAssertIndex(heapIndex, static_cast<int>(this->heaps.size()));
	return this->heaps[heapIndex];
}

const VulkanHeap &VulkanHeapManager::getHeap(int heapIndex) const
{
	DebugAssertIndex(heapIndex, static_cast<int>(this->heaps.size()));
	return this->heaps[heapIndex];
}

int VulkanHeapManager::getHeapCount() const
{
	return static_cast<int>(this->heaps.size());
}

const vk::MemoryAllocateInfo &VulkanHeapManager::getHeapAllocateInfo() const
{
	return this->heapAllocateInfo;
}

VulkanHeapType VulkanHeapManager::getType() const
{
	return this->type;
}

const std::vector<VulkanHeapBufferMapping> &VulkanHeapManager::getBufferMappings() const
{
	return this->bufferMappings;
}

const std::vector<VulkanHeapImageMapping> &VulkanHeapManager::getImageMappings() const
{
	return this->imageMappings;
}

void VulkanHeapManager::freeBufferMapping(vk::Buffer buffer)
{
	DebugAssert(this->type == VulkanHeapType::Buffer);
	const auto iter = std::find_if(this->bufferMappings.begin(), this->bufferMappings.end(),
		[buffer](const VulkanHeapBufferMapping &mapping) { return mapping.buffer == buffer; });
	if (iter == this->bufferMappings.end())
	{
		DebugLogWarning("No heap buffer to free.");
		return;
	}

	this->getHeap(iter->heapIndex).allocator.free(iter->block);
	this->bufferMappings.erase(iter);
}

void VulkanHeapManager::freeImageMapping(vk::Image image)
{
	DebugAssert(this->type == VulkanHeapType::Image);
	const auto iter = std::find_if(this->imageMappings.begin(), this->imageMappings.end(),
		[image](const VulkanHeapImageMapping &mapping) { return mapping.image == image; });
	if (iter == this->imageMappings.end())
	{
		DebugLogWarning("No heap image to free.");
		return;
	}

	this->getHeap(iter->heapIndex).allocator.free(iter->block);
	this->imageMappings.erase(iter);
}

void VulkanHeapManager::freeAllocations()
{
	// Mapped memory is unmapped by freeing it.
	for (VulkanHeap &heap : this->heaps)
	{
		if (heap.deviceMemory)
		{
			this->device.freeMemory(heap.deviceMemory);
			heap.deviceMemory = nullptr;
		}
	}

	this->heaps.clear();
	this->bufferMappings.clear();
	this->imageMappings.clear();
	this->device = nullptr;
	this->heapAllocateInfo = vk::MemoryAllocateInfo();
	this->isHostVisible = false;
}
