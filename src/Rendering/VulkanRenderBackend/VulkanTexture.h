#ifndef VULKAN_TEXTURE_H
#define VULKAN_TEXTURE_H

#include <cstddef>
#include <cstdint>

#include "VulkanApi.h"

#include "utilities/Span.h"

// A device-local image the shaders sample and the staging buffer the CPU writes its texels into, rows tightly
// packed; an unlock queues the copy from one to the other.
struct VulkanTexture
{
	int width = 0;
	int height = 0;
	int bytesPerTexel = 0;
	vk::Image image;
	vk::ImageView imageView;
	vk::Buffer stagingBuffer;
	Span<std::byte> stagingHostMappedBytes; // width x height x bytesPerTexel.

	void init(int width, int height, int bytesPerTexel, vk::Image image, vk::ImageView imageView, vk::Buffer stagingBuffer,
		Span<std::byte> stagingHostMappedBytes);

	int64_t getByteCount() const;

	// Destroys the handles it holds. Their heap blocks stay: this serves shutdown, where the heaps go as a whole.
	void freeAllocations(vk::Device device);
};

#endif
