#ifndef VULKAN_HEAP_TYPE_H
#define VULKAN_HEAP_TYPE_H

// What a heap manager places in its heaps; a manager that was never initialised holds -1.
enum class VulkanHeapType : int
{
	Buffer = 0,
	Image = 1
};

#endif
