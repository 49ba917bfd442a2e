#ifndef VULKAN_BUFFER_H
#define VULKAN_BUFFER_H

#include <cstddef>

#include "VulkanApi.h"

#include "utilities/Span.h"

// A buffer the CPU writes through persistently mapped, host-coherent staging memory, with the
// device-local twin the GPU reads. A host-coherent buffer has no twin: shaders read its staging memory.
struct VulkanBuffer
{
	vk::Buffer deviceLocalBuffer;
	vk::Buffer stagingBuffer;
	Span<std::byte> stagingHostMappedBytes; // Exactly the buffer's byte count.
};

#endif
