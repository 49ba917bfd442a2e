#ifndef VULKAN_HEAP_MANAGER_H
#define VULKAN_HEAP_MANAGER_H

#include <vector>

#include "VulkanApi.h"
#include "VulkanHeap.h"
#include "VulkanHeapBufferMapping.h"
#include "VulkanHeapImageMapping.h"
#include "VulkanHeapType.h"

// Device memory for one kind of resource, in heaps of one size and one memory type. A resource is placed
// in the lowest heap with room for it; a heap is added only when none has room, and heaps live until
// freeAllocations. Host-visible heaps are mapped once, at creation.
class VulkanHeapManager
{
private:
	std::vector<VulkanHeap> heaps;
	vk::Device device;
	vk::MemoryAllocateInfo heapAllocateInfo; // Size and memory type of every heap; the size is the limit of a mapping.
	bool isHostVisible;
	VulkanHeapType type;
	std::vector<VulkanHeapBufferMapping> bufferMappings; // In insertion order.
	std::vector<VulkanHeapImageMapping> imageMappings; // In insertion order.
public:
	VulkanHeapManager();

	// The memory type comes from a probe buffer of the size and usage; the heap size is that buffer's
	// memory requirement. False after error lines when no memory type serves the usage or the first heap
	// can't be made.
	bool initBufferManager(vk::Device device, int byteCount, vk::BufferUsageFlags usage, bool isHostVisible,
		vk::PhysicalDevice physicalDevice);

	// Heaps of exactly byteCount bytes, device-local, with the memory type of a 1x1 RGBA probe image.
	bool initImageManager(vk::Device device, int byteCount, vk::ImageUsageFlags usage, vk::PhysicalDevice physicalDevice);

	// The index of the new heap, or -1 after error lines.
	int addHeap();

	// Places a resource of the memory requirement's size and alignment. A failed mapping has heap index -1
	// and an invalid block.
	VulkanHeapBufferMapping addBufferMapping(vk::Buffer buffer, int byteCount, int alignment);
	VulkanHeapImageMapping addImageMapping(vk::Image image, int byteCount, int alignment);

	VulkanHeap &getHeap(int heapIndex);
	const VulkanHeap &getHeap(int heapIndex) const;
	int getHeapCount() const;
	const vk::MemoryAllocateInfo &getHeapAllocateInfo() const;
	VulkanHeapType getType() const;
	const std::vector<VulkanHeapBufferMapping> &getBufferMappings() const;
	const std::vector<VulkanHeapImageMapping> &getImageMappings() const;

	// Returns the resource's block to its heap; the handle itself stays for the caller to destroy. A handle
	// without a mapping is warned about and changes nothing.
	void freeBufferMapping(vk::Buffer buffer);
	void freeImageMapping(vk::Image image);

	// Frees every heap's memory and forgets all mappings; the manager is empty again but keeps its type.
	void freeAllocations();
};

#endif
