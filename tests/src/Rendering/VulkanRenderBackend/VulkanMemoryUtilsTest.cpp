#include <optional>
#include <string>
#include <vector>

#include "gmock/gmock.h"
#include "gtest/gtest.h"

#include "LavapipeBackendFixture.h"
#include "VulkanCallFaults.h"
#include "VulkanTestUtils.h"
#include "../RenderingTestUtils.h"

#include "Rendering/VulkanRenderBackend/VulkanBuffer.h"
#include "Rendering/VulkanRenderBackend/VulkanHeapManager.h"
#include "Rendering/VulkanRenderBackend/VulkanMemoryUtils.h"

using RenderingTest::captureStderr;
using testing::ElementsAre;
using VulkanTest::getLogMessages;

namespace
{
	constexpr vk::BufferUsageFlagBits STAGING_USAGE = vk::BufferUsageFlagBits::eTransferSrc;

	class VulkanMemoryUtilsOnLavapipe : public LavapipeBackendFixture
	{
	protected:
		void TearDown() override
		{
			VulkanCallFaults::reset();
			LavapipeBackendFixture::TearDown();
		}

		static bool initBufferManager(VulkanHeapManager &manager, int byteCount, vk::BufferUsageFlags usage, bool isHostVisible)
		{
			return manager.initBufferManager(getDevice(), byteCount, usage, isHostVisible, getPhysicalDevice());
		}

		static bool initImageManager(VulkanHeapManager &manager)
		{
			return manager.initImageManager(getDevice(), 16777216, vk::ImageUsageFlagBits::eTransferDst | vk::ImageUsageFlagBits::eSampled,
				getPhysicalDevice());
		}

		static vk::MemoryRequirements getStagingBufferRequirements(int byteCount)
		{
			vk::BufferCreateInfo createInfo;
			createInfo.size = static_cast<vk::DeviceSize>(byteCount);
			createInfo.usage = STAGING_USAGE;
			vk::Buffer buffer;
			EXPECT_EQ(getDevice().createBuffer(&createInfo, nullptr, &buffer), vk::Result::eSuccess);
			const vk::MemoryRequirements requirements = getDevice().getBufferMemoryRequirements(buffer);
			getDevice().destroyBuffer(buffer);
			return requirements;
		}
	};

	vk::PhysicalDeviceMemoryProperties makeMemoryProperties(std::vector<vk::MemoryPropertyFlags> typeFlags)
	{
		vk::PhysicalDeviceMemoryProperties properties;
		properties.memoryTypeCount = static_cast<uint32_t>(typeFlags.size());
		for (size_t i = 0; i < typeFlags.size(); i++)
		{
			properties.memoryTypes[i].propertyFlags = typeFlags[i];
		}

		return properties;
	}
}

TEST(VulkanMemoryUtils, MemoryTypeChoice)
{
	using Flag = vk::MemoryPropertyFlagBits;
	const vk::MemoryPropertyFlags hostCoherent = Flag::eHostVisible | Flag::eHostCoherent;
	const vk::PhysicalDeviceMemoryProperties properties = makeMemoryProperties(
		{ Flag::eHostVisible, Flag::eDeviceLocal, Flag::eDeviceLocal | hostCoherent, hostCoherent | Flag::eHostCached });

	struct Case
	{
		uint32_t memoryTypeBits;
		vk::MemoryPropertyFlags requiredFlags;
		std::optional<uint32_t> expectedIndex;
	};

	const Case cases[] =
	{
		{ 0b1111, Flag::eDeviceLocal, 1 },
		{ 0b1111, hostCoherent, 2 }, // Further flags don't disqualify a type.
		{ 0b1001, hostCoherent, 3 },
		{ 0b0001, Flag::eDeviceLocal, std::nullopt },
		{ 0, Flag::eDeviceLocal, std::nullopt },
		{ 0b110000, vk::MemoryPropertyFlags(), std::nullopt } // Bits beyond the type count.
	};

	for (const Case &c : cases)
	{
		EXPECT_EQ(VulkanMemoryUtils::FindMemoryTypeIndex(properties, c.memoryTypeBits, c.requiredFlags),
			c.expectedIndex) << c.memoryTypeBits;
	}
}

TEST_F(VulkanMemoryUtilsOnLavapipe, StagingSpanHoldsTheAskedBytes)
{
	VulkanHeapManager manager;
	ASSERT_TRUE(initBufferManager(manager, 65536, STAGING_USAGE, true));

	vk::Buffer buffer;
	Span<std::byte> bytes;
	ASSERT_TRUE(VulkanMemoryUtils::TryCreateBufferAndBindWithHeap(getDevice(), 5, STAGING_USAGE, getQueueFamilyIndex(), manager, &buffer,
		&bytes));
	ASSERT_EQ(manager.getBufferMappings().size(), 1u);
	const VulkanHeapBufferMapping &mapping = manager.getBufferMappings()[0];
	EXPECT_EQ(mapping.buffer, buffer);
	EXPECT_EQ(mapping.block.byteCount, static_cast<int>(getDevice().getBufferMemoryRequirements(buffer).size));
	EXPECT_EQ(bytes.getCount(), 5);
	EXPECT_EQ(bytes.begin(), manager.getHeap(0).hostMappedBytes.begin() + mapping.block.offset);

	manager.freeBufferMapping(buffer);
	getDevice().destroyBuffer(buffer);
	manager.freeAllocations();
}

TEST_F(VulkanMemoryUtilsOnLavapipe, HeapSizeIsTheLimitOfOneBuffer)
{
	VulkanHeapManager manager;
	ASSERT_TRUE(initBufferManager(manager, 65536, STAGING_USAGE, true));
	const int heapByteCount = static_cast<int>(manager.getHeapAllocateInfo().allocationSize);
	const int alignment = static_cast<int>(getStagingBufferRequirements(heapByteCount).alignment);

	// Requirement plus alignment over the heap size: refused with two errors and no heap added.
	const int tooLargeByteCount = heapByteCount - alignment + 1;
	const int tooLargeRequirement = static_cast<int>(getStagingBufferRequirements(tooLargeByteCount).size);
	vk::Buffer buffer;
	Span<std::byte> bytes;
	const std::string log = captureStderr([&]()
	{
		EXPECT_FALSE(VulkanMemoryUtils::TryCreateBufferAndBindWithHeap(getDevice(), tooLargeByteCount, STAGING_USAGE, getQueueFamilyIndex(),
			manager, &buffer, &bytes));
	});

	EXPECT_THAT(getLogMessages(log), ElementsAre(
		"Error: Buffer mapping of " + std::to_string(tooLargeRequirement) + " bytes alignment " + std::to_string(alignment) +
			" is too large for heap allocation limit of " + std::to_string(heapByteCount) + " bytes.",
		"Error: Couldn't add heap block mapping for buffer."));
	EXPECT_FALSE(buffer);
	EXPECT_FALSE(bytes.isValid());
	EXPECT_EQ(manager.getHeapCount(), 1);
	EXPECT_TRUE(manager.getBufferMappings().empty());

	// Heap size minus alignment fits an empty heap.
	ASSERT_TRUE(VulkanMemoryUtils::TryCreateBufferAndBindWithHeap(getDevice(), heapByteCount - alignment, STAGING_USAGE,
		getQueueFamilyIndex(), manager, &buffer, &bytes));
	EXPECT_EQ(manager.getHeapCount(), 1);
	EXPECT_EQ(manager.getBufferMappings()[0].block.offset, 0);

	manager.freeBufferMapping(buffer);
	getDevice().destroyBuffer(buffer);
	manager.freeAllocations();
}

TEST_F(VulkanMemoryUtilsOnLavapipe, FailedStagingHalfReleasesTheDeviceLocalHalf)
{
	VulkanHeapManager deviceLocalManager;
	VulkanHeapManager stagingManager;
	ASSERT_TRUE(initBufferManager(deviceLocalManager, 1048576,
		vk::BufferUsageFlagBits::eUniformBuffer | vk::BufferUsageFlagBits::eTransferDst, false));
	ASSERT_TRUE(initBufferManager(stagingManager, 65536, STAGING_USAGE, true));
	EXPECT_FALSE(deviceLocalManager.getHeap(0).hostMappedBytes.isValid());

	VulkanBuffer buffer;
	const std::string log = captureStderr([&]()
	{
		EXPECT_FALSE(VulkanMemoryUtils::TryCreateBufferStagingAndDevice(getDevice(), buffer, 131072,
			vk::BufferUsageFlagBits::eUniformBuffer, getQueueFamilyIndex(), deviceLocalManager, stagingManager));
	});

	const std::vector<std::string> messages = getLogMessages(log);
	ASSERT_EQ(messages.size(), 4u) << log;
	EXPECT_THAT(messages[0], testing::StartsWith("Error: Buffer mapping of "));
	EXPECT_THAT(std::vector<std::string>(messages.begin() + 1, messages.end()), ElementsAre(
		"Error: Couldn't add heap block mapping for buffer.", "Error: Couldn't create and bind staging buffer.",
		"Error: Couldn't create buffers for host and device-local buffer."));
	EXPECT_TRUE(deviceLocalManager.getBufferMappings().empty());
	EXPECT_TRUE(stagingManager.getBufferMappings().empty());
	EXPECT_FALSE(buffer.deviceLocalBuffer);
	EXPECT_FALSE(buffer.stagingBuffer);
	EXPECT_FALSE(buffer.stagingHostMappedBytes.isValid());

	// Both halves when both fit; the device-local half may also be copied into.
	ASSERT_TRUE(VulkanMemoryUtils::TryCreateBufferStagingAndDevice(getDevice(), buffer, 4096, vk::BufferUsageFlagBits::eUniformBuffer,
		getQueueFamilyIndex(), deviceLocalManager, stagingManager));
	EXPECT_EQ(buffer.stagingHostMappedBytes.getCount(), 4096);
	ASSERT_EQ(deviceLocalManager.getBufferMappings().size(), 1u);
	EXPECT_EQ(deviceLocalManager.getBufferMappings()[0].buffer, buffer.deviceLocalBuffer);
	ASSERT_EQ(stagingManager.getBufferMappings().size(), 1u);
	EXPECT_EQ(stagingManager.getBufferMappings()[0].buffer, buffer.stagingBuffer);

	for (vk::Buffer vkBuffer : { buffer.deviceLocalBuffer, buffer.stagingBuffer })
	{
		getDevice().destroyBuffer(vkBuffer);
	}

	deviceLocalManager.freeAllocations();
	stagingManager.freeAllocations();
}

TEST_F(VulkanMemoryUtilsOnLavapipe, ImagesShareTheImageHeaps)
{
	VulkanHeapManager manager;
	ASSERT_TRUE(initImageManager(manager));

	const vk::ImageUsageFlags usage = vk::ImageUsageFlagBits::eTransferDst | vk::ImageUsageFlagBits::eSampled;
	vk::Image paletteImage;
	vk::Image colorImage;
	ASSERT_TRUE(VulkanMemoryUtils::TryCreateImageAndBindWithHeap(getDevice(), 64, 32, vk::Format::eR8Uint, usage, getQueueFamilyIndex(),
		manager, &paletteImage));
	ASSERT_TRUE(VulkanMemoryUtils::TryCreateImageAndBindWithHeap(getDevice(), 16, 16, vk::Format::eR8G8B8A8Unorm, usage,
		getQueueFamilyIndex(), manager, &colorImage));
	ASSERT_EQ(manager.getImageMappings().size(), 2u);
	EXPECT_EQ(manager.getImageMappings()[0].image, paletteImage);
	EXPECT_EQ(manager.getImageMappings()[1].image, colorImage);
	EXPECT_EQ(manager.getHeapCount(), 1);

	for (vk::Image image : { paletteImage, colorImage })
	{
		manager.freeImageMapping(image);
		getDevice().destroyImage(image);
	}

	EXPECT_TRUE(manager.getImageMappings().empty());
	manager.freeAllocations();
}

// Without a memory type for its probe a manager makes no heap of 0 bytes; an image whose requirements exclude
// the image heaps' memory type is refused instead of bound where it can't live.
TEST_F(VulkanMemoryUtilsOnLavapipe, MemoryTypesThatDontQualifyAreRefused)
{
	VulkanHeapManager bufferManager;
	VulkanCallFaults::arm("vkGetBufferMemoryRequirements", 0, VulkanCallFaults::Kind::NoMemoryTypes);
	std::string log = captureStderr([&]() { EXPECT_FALSE(initBufferManager(bufferManager, 65536, STAGING_USAGE, true)); });
	EXPECT_TRUE(VulkanCallFaults::hasFired());
	EXPECT_THAT(getLogMessages(log), ElementsAre("Error: Couldn't find suitable memory type for buffer.",
		"Error: Couldn't create first buffer heap with 65536 bytes."));
	EXPECT_EQ(bufferManager.getHeapCount(), 0);

	VulkanHeapManager imageManager;
	VulkanCallFaults::arm("vkGetImageMemoryRequirements", 0, VulkanCallFaults::Kind::NoMemoryTypes);
	log = captureStderr([&]() { EXPECT_FALSE(initImageManager(imageManager)); });
	EXPECT_TRUE(VulkanCallFaults::hasFired());
	EXPECT_THAT(getLogMessages(log), ElementsAre("Error: Couldn't find suitable memory type for image.",
		"Error: Couldn't create first image heap with 16777216 bytes."));
	EXPECT_EQ(imageManager.getHeapCount(), 0);

	VulkanCallFaults::reset();
	ASSERT_TRUE(initImageManager(imageManager));
	VulkanCallFaults::arm("vkGetImageMemoryRequirements", 0, VulkanCallFaults::Kind::NoMemoryTypes);
	vk::Image image;
	log = captureStderr([&]()
	{
		EXPECT_FALSE(VulkanMemoryUtils::TryCreateImageAndBindWithHeap(getDevice(), 8, 8, vk::Format::eR8Uint,
			vk::ImageUsageFlagBits::eTransferDst | vk::ImageUsageFlagBits::eSampled, getQueueFamilyIndex(), imageManager, &image));
	});

	EXPECT_TRUE(VulkanCallFaults::hasFired());
	const std::string memoryTypeIndex = std::to_string(imageManager.getHeapAllocateInfo().memoryTypeIndex);
	EXPECT_THAT(getLogMessages(log), ElementsAre(
		"Error: Image memory type bits 0x0 don't include heap memory type " + memoryTypeIndex + ".",
		"Error: Couldn't add heap block mapping for image."));
	EXPECT_FALSE(image);
	EXPECT_TRUE(imageManager.getImageMappings().empty());
	imageManager.freeAllocations();
}
