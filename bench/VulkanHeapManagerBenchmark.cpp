#include <cstdint>
#include <random>
#include <vector>

#include "benchmark/benchmark.h"

#include "kit/VulkanRig.h"

#include "Rendering/VulkanRenderBackend/VulkanHeapManager.h"
#include "Rendering/VulkanRenderBackend/VulkanMemoryUtils.h"
#include "Rendering/VulkanRenderBackend/VulkanRenderBackend.h"

#include "utilities/HeapAllocator.h"

// 10,000 buffer create/free cycles over a steady set of 256 live buffers of mixed sizes: through a heap
// manager with real buffers on lavapipe, through its bookkeeping alone, and on the bare HeapAllocator that
// one heap uses. Each cycle frees a random live buffer and creates the next in its place.
namespace
{
	constexpr int CYCLE_COUNT = 10000;
	constexpr int LIVE_BUFFER_COUNT = 256;
	constexpr int HEAP_BYTE_COUNT = 4194304;
	constexpr int ALIGNMENT = 64;

	// Precomputed so that the random generator stays out of the measured loops.
	struct CycleMix
	{
		std::vector<int> byteCounts; // LIVE_BUFFER_COUNT first buffers, then one per cycle.
		std::vector<int> picks; // The live buffer each cycle replaces.

		CycleMix()
		{
			std::mt19937 random(61);
			for (int i = 0; i < (LIVE_BUFFER_COUNT + CYCLE_COUNT); i++)
			{
				this->byteCounts.emplace_back(16 + static_cast<int>(random() % 8192));
			}

			for (int i = 0; i < CYCLE_COUNT; i++)
			{
				this->picks.emplace_back(static_cast<int>(random() % LIVE_BUFFER_COUNT));
			}
		}
	};

	const CycleMix &getMix()
	{
		static const CycleMix mix;
		return mix;
	}

	// A staging heap manager on a lavapipe device without validation, for one benchmark run.
	struct LavapipeHeapSetup
	{
		TestKit::VulkanRig rig;
		VulkanRenderBackend backend;
		VulkanHeapManager manager;
		bool isReady = false;

		LavapipeHeapSetup()
		{
			this->isReady = this->rig.start(320, 240) && this->rig.initBackend(this->backend, false, 64, 64) &&
				this->manager.initBufferManager(this->backend.getDevice(), HEAP_BYTE_COUNT, vk::BufferUsageFlagBits::eTransferSrc, true,
					this->backend.getPhysicalDevice());
		}

		~LavapipeHeapSetup()
		{
			this->manager.freeAllocations();
			this->backend.shutdown();
		}
	};

	void BM_VulkanHeapManagerBufferCycles(benchmark::State &state)
	{
		LavapipeHeapSetup setup;
		if (!setup.isReady)
		{
			state.SkipWithError(("No lavapipe device: " + setup.rig.getError()).c_str());
			return;
		}

		const CycleMix &mix = getMix();
		const vk::Device device = setup.backend.getDevice();
		const uint32_t queueFamilyIndex = setup.backend.getGraphicsQueueFamilyIndex();
		const auto create = [&](int byteCount)
		{
			vk::Buffer buffer;
			Span<std::byte> bytes;
			static_cast<void>(VulkanMemoryUtils::TryCreateBufferAndBindWithHeap(device, byteCount, vk::BufferUsageFlagBits::eTransferSrc,
				queueFamilyIndex, setup.manager, &buffer, &bytes));
			return buffer;
		};

		const auto destroy = [&](vk::Buffer buffer)
		{
			setup.manager.freeBufferMapping(buffer);
			device.destroyBuffer(buffer);
		};

		std::vector<vk::Buffer> liveBuffers;
		for (int i = 0; i < LIVE_BUFFER_COUNT; i++)
		{
			liveBuffers.emplace_back(create(mix.byteCounts[i]));
		}

		for (auto _ : state)
		{
			for (int i = 0; i < CYCLE_COUNT; i++)
			{
				vk::Buffer &buffer = liveBuffers[mix.picks[i]];
				destroy(buffer);
				buffer = create(mix.byteCounts[LIVE_BUFFER_COUNT + i]);
			}
		}

		for (vk::Buffer buffer : liveBuffers)
		{
			destroy(buffer);
		}

		state.SetItemsProcessed(state.iterations() * CYCLE_COUNT);
	}

	void BM_VulkanHeapManagerMappingCycles(benchmark::State &state)
	{
		LavapipeHeapSetup setup;
		if (!setup.isReady)
		{
			state.SkipWithError(("No lavapipe device: " + setup.rig.getError()).c_str());
			return;
		}

		// The bookkeeping never hands a buffer to Vulkan, so numbers stand for the handles.
		const CycleMix &mix = getMix();
		uintptr_t nextHandle = 1;
		const auto add = [&](int byteCount)
		{
			const vk::Buffer buffer(reinterpret_cast<VkBuffer>(nextHandle++));
			static_cast<void>(setup.manager.addBufferMapping(buffer, byteCount, ALIGNMENT));
			return buffer;
		};

		std::vector<vk::Buffer> liveBuffers;
		for (int i = 0; i < LIVE_BUFFER_COUNT; i++)
		{
			liveBuffers.emplace_back(add(mix.byteCounts[i]));
		}

		for (auto _ : state)
		{
			for (int i = 0; i < CYCLE_COUNT; i++)
			{
				vk::Buffer &buffer = liveBuffers[mix.picks[i]];
				setup.manager.freeBufferMapping(buffer);
				buffer = add(mix.byteCounts[LIVE_BUFFER_COUNT + i]);
			}
		}

		state.SetItemsProcessed(state.iterations() * CYCLE_COUNT);
	}

	void BM_HeapAllocatorCyclesBaseline(benchmark::State &state)
	{
		const CycleMix &mix = getMix();
		HeapAllocator allocator;
		allocator.init(HEAP_BYTE_COUNT);
		std::vector<HeapBlock> liveBlocks;
		for (int i = 0; i < LIVE_BUFFER_COUNT; i++)
		{
			liveBlocks.emplace_back(allocator.alloc(mix.byteCounts[i], ALIGNMENT));
		}

		for (auto _ : state)
		{
			for (int i = 0; i < CYCLE_COUNT; i++)
			{
				HeapBlock &block = liveBlocks[mix.picks[i]];
				allocator.free(block);
				block = allocator.alloc(mix.byteCounts[LIVE_BUFFER_COUNT + i], ALIGNMENT);
			}
		}

		benchmark::DoNotOptimize(liveBlocks.data());
		state.SetItemsProcessed(state.iterations() * CYCLE_COUNT);
	}
}

// Fixed iterations: each run starts its own X server and device.
BENCHMARK(BM_VulkanHeapManagerBufferCycles)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_VulkanHeapManagerMappingCycles)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_HeapAllocatorCyclesBaseline)->Unit(benchmark::kMillisecond);
