#ifndef VULKAN_BUFFER_H
#define VULKAN_BUFFER_H

#include <cstddef>

#include "VulkanApi.h"
#include "VulkanBufferType.h"

#include "debug/Debug.h"
#include "utilities/Span.h"

// A buffer the CPU writes through persistently mapped, host-coherent staging memory, with the
// device-local twin the GPU reads. A host-coherent buffer has no twin: shaders read its staging memory.
struct VulkanBuffer
{
	vk::Buffer deviceLocalBuffer;
	vk::Buffer stagingBuffer;
	Span<std::byte> stagingHostMappedBytes; // Exactly the buffer's byte count.
	VulkanBufferType type = VulkanBufferType::None;

	// Vertex positions and attributes: 4-byte float components.
	int vertexCount = 0;
	int componentsPerVertex = 0;
	int bytesPerComponent = 0;

	// Indices: 4-byte, three per triangle.
	int indexCount = 0;
	int bytesPerIndex = 0;

	// Uniform elements, each at a multiple of the stride, which shaders see one at a time through the
	// descriptor set and a dynamic offset.
	int elementCount = 0;
	int bytesPerElement = 0;
	int bytesPerStride = 0;
	vk::DescriptorSet descriptorSet;

	bool isValidUniformIndex(int index) const
	{
		return (index >= 0) && (index < this->elementCount);
	}

	int getUniformElementOffset(int index) const
	{
		DebugAssert(this->isValidUniformIndex(index));
		return index * this->bytesPerStride;
	}

	// One element's bytes, without the padding up to the stride.
	Span<std::byte> getUniformElementBytes(int index) const
	{
		return Span<std::byte>(this->stagingHostMappedBytes.begin() + this->getUniformElementOffset(index), this->bytesPerElement);
	}
};

#endif
