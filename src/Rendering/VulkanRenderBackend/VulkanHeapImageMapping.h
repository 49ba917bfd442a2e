#ifndef VULKAN_HEAP_IMAGE_MAPPING_H
#define VULKAN_HEAP_IMAGE_MAPPING_H

#include "VulkanApi.h"

#include "utilities/HeapBlock.h"

// An image bound at a block of one of its manager's heaps. A failed mapping has heap index -1.
struct VulkanHeapImageMapping
{
	int heapIndex = -1;
	HeapBlock block;
	vk::Image image;
};

#endif
