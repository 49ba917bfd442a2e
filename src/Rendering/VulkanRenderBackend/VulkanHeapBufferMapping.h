#ifndef VULKAN_HEAP_BUFFER_MAPPING_H
#define VULKAN_HEAP_BUFFER_MAPPING_H

#include "VulkanApi.h"

#include "utilities/HeapBlock.h"

// A buffer bound at a block of one of its manager's heaps. A failed mapping has heap index -1.
struct VulkanHeapBufferMapping
{
	int heapIndex = -1;
	HeapBlock block;
	vk::Buffer buffer;
};

#endif
