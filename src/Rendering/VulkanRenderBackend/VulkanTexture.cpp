#include "VulkanTexture.h"

#include "debug/Debug.h"

void VulkanTexture::init(int width, int height, int bytesPerTexel, vk::Image image, vk::ImageView imageView, vk::Buffer stagingBuffer,
	Span<std::byte> stagingHostMappedBytes)
{
	DebugAssert(width > 0);
	DebugAssert(height > 0);
	DebugAssert(bytesPerTexel > 0);
	DebugAssert(stagingHostMappedBytes.getCount() == (static_cast<int64_t>(width) * height * bytesPerTexel));
	this->width = width;
	this->height = height;
	this->bytesPerTexel = bytesPerTexel;
	this->image = image;
	this->imageView = imageView;
	this->stagingBuffer = stagingBuffer;
	this->stagingHostMappedBytes = stagingHostMappedBytes;
}

int64_t VulkanTexture::getByteCount() const
{
	return static_cast<int64_t>(this->width) * this->height * this->bytesPerTexel;
}

void VulkanTexture::freeAllocations(vk::Device device)
{
	this->stagingHostMappedBytes = Span<std::byte>();
	if (this->stagingBuffer)
	{
		device.destroyBuffer(this->stagingBuffer);
		this->stagingBuffer = nullptr;
	}

	if (this->imageView)
	{
		device.destroyImageView(this->imageView);
		this->imageView = nullptr;
	}

	if (this->image)
	{
		device.destroyImage(this->image);
		this->image = nullptr;
	}
}
