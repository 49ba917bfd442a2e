#ifndef VULKAN_HEAP_H
#define VULKAN_HEAP_H

#include <cstddef>

#include "VulkanApi.h"

#include "utilities/HeapAllocator.h"
#include "utilities/Span.h"

// One device-memory allocation that buffers or images are bound into at offsets its allocator hands out.
// The memory is freed by its heap manager, not by this record.
struct VulkanHeap
{
	vk::DeviceMemory deviceMemory;
	Span<std::byte> hostMappedBytes; // The whole allocation, mapped once at creation; empty in a device-local heap.
	HeapAllocator allocator; // Offsets 0 up to the heap size.
};

#endif
