#ifndef VULKAN_BUFFER_TYPE_H
#define VULKAN_BUFFER_TYPE_H

// Which resource a VulkanBuffer is, and so which of its per-kind fields mean something. The backend's own
// per-frame buffers have none.
enum class VulkanBufferType
{
	None = -1,
	VertexPosition = 0,
	VertexAttribute = 1,
	Index = 2,
	Uniform = 3
};

#endif
