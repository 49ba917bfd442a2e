#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "gmock/gmock.h"
#include "gtest/gtest.h"

#include "LavapipeBackendFixture.h"
#include "VulkanTestUtils.h"
#include "../RenderingTestUtils.h"

#include "Rendering/VulkanRenderBackend/VulkanHeapManager.h"
#include "Rendering/VulkanRenderBackend/VulkanMemoryUtils.h"

using RenderingTest::assertionPattern;
using RenderingTest::captureStderr;
using RenderingTest::countOccurrences;
using RenderingTest::escapeRegex;
using testing::ElementsAre;
using VulkanTest::getLogMessages;

namespace
{
	class VulkanHeapManagerOnLavapipe : public LavapipeBackendFixture
	{
	protected:
		// Host-visible heaps of the memory requirement of a transfer-source buffer of byteCount bytes.
		static bool initStagingManager(VulkanHeapManager &manager, int byteCount)
		{
			return manager.initBufferManager(getDevice(), byteCount, vk::BufferUsageFlagBits::eTransferSrc, true, getPhysicalDevice());
		}
	};

	// Mapping bookkeeping never passes a handle to Vulkan, so any distinct value stands for a buffer or image.
	vk::Buffer makeBufferHandle(uintptr_t value)
	{
		return vk::Buffer(reinterpret_cast<VkBuffer>(value));
	}

	vk::Image makeImageHandle(uintptr_t value)
	{
		return vk::Image(reinterpret_cast<VkImage>(value));
	}
}

TEST(VulkanHeapManagerDeathTest, MisuseIsFatal)
{
	VulkanHeapManager manager;
	EXPECT_EQ(static_cast<int>(manager.getType()), -1);
	EXPECT_EQ(manager.getHeapCount(), 0);
	EXPECT_DEATH(manager.addBufferMapping(makeBufferHandle(1), 16, 16), assertionPattern("this->type == VulkanHeapType::Buffer"));
	EXPECT_DEATH(manager.freeImageMapping(makeImageHandle(1)), assertionPattern("this->type == VulkanHeapType::Image"));
	EXPECT_DEATH(manager.getHeap(0), escapeRegex("Error: Index '0' out of bounds.\n"));
}

TEST_F(VulkanHeapManagerOnLavapipe, LowestHeapWithRoomFirstAndNewHeapsOnlyWhenNoneHasRoom)
{
	VulkanHeapManager manager;
	ASSERT_TRUE(initStagingManager(manager, 65536));
	ASSERT_EQ(manager.getHeapCount(), 1);
	EXPECT_EQ(manager.getType(), VulkanHeapType::Buffer);
	ASSERT_TRUE(manager.getHeap(0).hostMappedBytes.isValid());
	const int heapByteCount = static_cast<int>(manager.getHeapAllocateInfo().allocationSize);
	ASSERT_GE(heapByteCount, 65536);
	EXPECT_EQ(manager.getHeap(0).hostMappedBytes.getCount(), heapByteCount);

	const int half = heapByteCount / 2;
	const int quarter = heapByteCount / 4;
	constexpr int alignment = 16;
	const auto add = [&manager](uintptr_t handle, int byteCount)
	{
		return manager.addBufferMapping(makeBufferHandle(handle), byteCount, alignment);
	};

	EXPECT_EQ(add(1, half).heapIndex, 0);
	EXPECT_EQ(add(2, half).heapIndex, 0);
	EXPECT_EQ(manager.getHeapCount(), 1);

	// Heap 0 is full: one heap of the same size is added.
	const VulkanHeapBufferMapping third = add(3, half);
	EXPECT_EQ(third.heapIndex, 1);
	EXPECT_EQ(third.block, HeapBlock(0, half));
	EXPECT_EQ(manager.getHeapCount(), 2);

	// Room freed in heap 0 is used before heap 1's.
	manager.freeBufferMapping(makeBufferHandle(1));
	EXPECT_EQ(add(4, quarter).heapIndex, 0);
	EXPECT_EQ(add(5, quarter).heapIndex, 0);
	EXPECT_EQ(add(6, quarter).heapIndex, 1);
	EXPECT_EQ(manager.getHeapCount(), 2);

	// A request that only some heap of the right size could hold adds one.
	EXPECT_EQ(add(7, heapByteCount - alignment).heapIndex, 2);
	EXPECT_EQ(manager.getHeapCount(), 3);

	std::vector<uintptr_t> mappedHandles;
	for (const VulkanHeapBufferMapping &mapping : manager.getBufferMappings())
	{
		mappedHandles.emplace_back(reinterpret_cast<uintptr_t>(static_cast<VkBuffer>(mapping.buffer)));
	}

	EXPECT_THAT(mappedHandles, ElementsAre(2, 3, 4, 5, 6, 7));

	manager.freeAllocations();
	EXPECT_EQ(manager.getHeapCount(), 0);
	EXPECT_TRUE(manager.getBufferMappings().empty());
	EXPECT_EQ(manager.getType(), VulkanHeapType::Buffer);
	EXPECT_EQ(manager.getHeapAllocateInfo().allocationSize, 0u);
}

// A free block as large as the rounded-up request can still be too small once aligned; the heap is passed
// over rather than the request refused.
TEST_F(VulkanHeapManagerOnLavapipe, AlignmentPaddingIsCountedWhenChoosingAHeap)
{
	VulkanHeapManager manager;
	ASSERT_TRUE(initStagingManager(manager, 65536));
	const int heapByteCount = static_cast<int>(manager.getHeapAllocateInfo().allocationSize);

	ASSERT_EQ(manager.addBufferMapping(makeBufferHandle(1), 8, 8).block, HeapBlock(0, 8));
	ASSERT_EQ(manager.addBufferMapping(makeBufferHandle(2), 300, 4).block, HeapBlock(8, 300));
	ASSERT_EQ(manager.addBufferMapping(makeBufferHandle(3), heapByteCount - 308, 4).block, HeapBlock(308, heapByteCount - 308));
	manager.freeBufferMapping(makeBufferHandle(2));

	// 300 free bytes at offset 8 hold 256 bytes, but not at an alignment of 256.
	VulkanHeapBufferMapping mapping;
	const std::string log = captureStderr([&]() { mapping = manager.addBufferMapping(makeBufferHandle(4), 256, 256); });
	EXPECT_EQ(log, "");
	EXPECT_EQ(mapping.heapIndex, 1);
	EXPECT_EQ(mapping.block, HeapBlock(0, 256));
	manager.freeAllocations();
}

TEST_F(VulkanHeapManagerOnLavapipe, FreeingAnUnmappedHandleWarnsEachTime)
{
	VulkanHeapManager bufferManager;
	ASSERT_TRUE(initStagingManager(bufferManager, 65536));
	ASSERT_TRUE(bufferManager.addBufferMapping(makeBufferHandle(1), 100, 4).block.isValid());

	VulkanHeapManager imageManager;
	ASSERT_TRUE(imageManager.initImageManager(getDevice(), 16777216,
		vk::ImageUsageFlagBits::eTransferDst | vk::ImageUsageFlagBits::eSampled, getPhysicalDevice()));
	EXPECT_EQ(imageManager.getType(), VulkanHeapType::Image);
	EXPECT_EQ(imageManager.getHeapAllocateInfo().allocationSize, 16777216u);
	EXPECT_FALSE(imageManager.getHeap(0).hostMappedBytes.isValid());
	ASSERT_TRUE(imageManager.addImageMapping(makeImageHandle(1), 100, 4).block.isValid());

	const std::string log = captureStderr([&]()
	{
		for (int i = 0; i < 3; i++)
		{
			bufferManager.freeBufferMapping(makeBufferHandle(1));
			imageManager.freeImageMapping(makeImageHandle(1));
		}
	});

	EXPECT_EQ(countOccurrences(log, "Warning: No heap buffer to free.\n"), 2);
	EXPECT_EQ(countOccurrences(log, "Warning: No heap image to free.\n"), 2);
	EXPECT_EQ(countOccurrences(log, "\n"), 4);

	// The first free gave everything back.
	for (const VulkanHeapManager *manager : { &bufferManager, &imageManager })
	{
		const HeapAllocator &allocator = manager->getHeap(0).allocator;
		EXPECT_THAT(allocator.getFreeBlocks(), ElementsAre(HeapBlock(0, static_cast<int>(manager->getHeapAllocateInfo().allocationSize))));
		EXPECT_TRUE(allocator.getUsedBlocks().empty());
	}

	// The same handle can't be mapped twice.
	ASSERT_TRUE(bufferManager.addBufferMapping(makeBufferHandle(2), 100, 4).block.isValid());
	VulkanHeapBufferMapping duplicate;
	const std::string duplicateLog = captureStderr([&]() { duplicate = bufferManager.addBufferMapping(makeBufferHandle(2), 100, 4); });
	EXPECT_EQ(duplicate.heapIndex, -1);
	EXPECT_FALSE(duplicate.block.isValid());
	EXPECT_THAT(getLogMessages(duplicateLog), ElementsAre("Error: Heap buffer mapping already exists."));

	bufferManager.freeAllocations();
	imageManager.freeAllocations();
}

// Random buffers of random sizes go in and out of small heaps. Every buffer's bytes are owned by it alone in
// a model of each heap, lie at its alignment, and keep what was written through its mapped span until it is
// freed.
TEST_F(VulkanHeapManagerOnLavapipe, RandomCreatesAndFreesNeverOverlap)
{
	VulkanHeapManager manager;
	ASSERT_TRUE(initStagingManager(manager, 262144));
	const int heapByteCount = static_cast<int>(manager.getHeapAllocateInfo().allocationSize);

	struct LiveBuffer
	{
		vk::Buffer buffer;
		Span<std::byte> bytes;
		std::byte fill;
	};

	std::mt19937 random(61);
	std::vector<LiveBuffer> liveBuffers;
	std::vector<std::vector<int>> byteOwners; // Per heap, the live buffer owning each byte, or 0.
	int nextOwner = 1;
	const vk::Device device = getDevice();

	const auto findMapping = [&manager](vk::Buffer buffer)
	{
		const std::vector<VulkanHeapBufferMapping> &mappings = manager.getBufferMappings();
		return *std::find_if(mappings.begin(), mappings.end(),
			[buffer](const VulkanHeapBufferMapping &mapping) { return mapping.buffer == buffer; });
	};

	const auto setOwner = [&byteOwners](const VulkanHeapBufferMapping &mapping, int expectedOwner, int newOwner)
	{
		std::vector<int> &owners = byteOwners[mapping.heapIndex];
		for (int i = mapping.block.offset; i < (mapping.block.offset + mapping.block.byteCount); i++)
		{
			if (owners[i] != expectedOwner)
			{
				return false;
			}

			owners[i] = newOwner;
		}

		return true;
	};

	constexpr int operationCount = 10000;
	for (int operation = 0; operation < operationCount; operation++)
	{
		const bool isCreate = liveBuffers.empty() || ((random() % 5) < 3);
		if (isCreate)
		{
			const int byteCount = 1 + static_cast<int>(random() % 12000);
			LiveBuffer live;
			ASSERT_TRUE(VulkanMemoryUtils::TryCreateBufferAndBindWithHeap(device, byteCount, vk::BufferUsageFlagBits::eTransferSrc,
				getQueueFamilyIndex(), manager, &live.buffer, &live.bytes)) << operation;
			while (static_cast<int>(byteOwners.size()) < manager.getHeapCount())
			{
				byteOwners.emplace_back(heapByteCount, 0);
			}

			const VulkanHeapBufferMapping mapping = findMapping(live.buffer);
			const vk::MemoryRequirements requirements = device.getBufferMemoryRequirements(live.buffer);
			ASSERT_EQ(mapping.block.offset % static_cast<int>(requirements.alignment), 0) << operation;
			ASSERT_GE(mapping.block.byteCount, byteCount);
			ASSERT_TRUE(setOwner(mapping, 0, nextOwner)) << "Buffer " << nextOwner << " overlaps another at operation " << operation;
			ASSERT_EQ(live.bytes.getCount(), byteCount);
			ASSERT_EQ(live.bytes.begin(), manager.getHeap(mapping.heapIndex).hostMappedBytes.begin() + mapping.block.offset);

			live.fill = static_cast<std::byte>(nextOwner);
			std::memset(live.bytes.begin(), static_cast<int>(live.fill), byteCount);
			liveBuffers.emplace_back(live);
			nextOwner++;
		}
		else
		{
			const size_t index = random() % liveBuffers.size();
			const LiveBuffer live = liveBuffers[index];
			const VulkanHeapBufferMapping mapping = findMapping(live.buffer);
			const std::vector<int> &owners = byteOwners[mapping.heapIndex];
			ASSERT_TRUE(setOwner(mapping, owners[mapping.block.offset], 0));
			ASSERT_TRUE(std::all_of(live.bytes.begin(), live.bytes.end(), [&live](std::byte value) { return value == live.fill; }))
				<< "A buffer's bytes were overwritten before operation " << operation;

			manager.freeBufferMapping(live.buffer);
			device.destroyBuffer(live.buffer);
			liveBuffers[index] = liveBuffers.back();
			liveBuffers.pop_back();
		}
	}

	EXPECT_GT(manager.getHeapCount(), 1);
	for (const LiveBuffer &live : liveBuffers)
	{
		manager.freeBufferMapping(live.buffer);
		device.destroyBuffer(live.buffer);
	}

	// Freed blocks merged back into one free block per heap.
	for (int i = 0; i < manager.getHeapCount(); i++)
	{
		EXPECT_THAT(manager.getHeap(i).allocator.getFreeBlocks(), ElementsAre(HeapBlock(0, heapByteCount))) << i;
	}

	manager.freeAllocations();
}
