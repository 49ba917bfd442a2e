#include <cstddef>
#include <cstring>
#include <string>

#include "benchmark/benchmark.h"

#include "kit/VulkanRig.h"

#include "Rendering/Sdl2DSoft3DRenderBackend.h"
#include "Rendering/VulkanRenderBackend/VulkanRenderBackend.h"
#include "Rendering/VulkanRenderBackend/VulkanSetupUtils.h"

// The per-frame resource traffic of the scene managers, through the Vulkan backend on lavapipe beside the
// software backend: 10,000 lock/unlock pairs of transform-sized uniform elements (a frame's worth of moving
// things), and 64 x 64 palette-index textures created, filled, unlocked and freed (chasm and sky sheets).
// The GPU's part of a frame (recording and running the queued copies) is left out of the times; the Vulkan
// backend's deferred frees, which run at the end of a frame, are measured.
namespace
{
	constexpr int UNIFORM_PAIR_COUNT = 10000;
	constexpr int UNIFORM_ELEMENT_COUNT = 1024;
	constexpr int BYTES_PER_UNIFORM_ELEMENT = 64; // A 4 x 4 matrix of floats.
	constexpr int TEXTURE_SIZE = 64;
	constexpr int TEXTURES_PER_FRAME = 16;

	// The software backend copies nothing and frees at once: its frame end has nothing to do.
	struct SoftwareResourceSetup
	{
		Sdl2DSoft3DRenderBackend backend;
		std::string error;

		bool isReady() const
		{
			return true;
		}

		void submitUploads() { }
		void runFrees() { }
	};

	// A Vulkan backend on lavapipe without validation, and a command buffer that takes the place of a frame's.
	struct VulkanResourceSetup
	{
		TestKit::VulkanRig rig;
		VulkanRenderBackend backend;
		vk::CommandPool commandPool;
		vk::CommandBuffer commandBuffer;
		std::string error;

		VulkanResourceSetup()
		{
			if (!this->rig.start(320, 240))
			{
				this->error = this->rig.getError();
			}
			else if (!this->rig.initBackend(this->backend, false, 64, 64) ||
				!VulkanSetupUtils::TryCreateCommandPool(this->backend.getDevice(), this->backend.getGraphicsQueueFamilyIndex(),
					&this->commandPool) ||
				!VulkanSetupUtils::TryCreateCommandBuffer(this->backend.getDevice(), this->commandPool, &this->commandBuffer))
			{
				this->error = "The Vulkan backend didn't start on lavapipe.";
			}
		}

		~VulkanResourceSetup()
		{
			if (this->commandPool)
			{
				this->backend.getDevice().destroyCommandPool(this->commandPool);
			}

			this->backend.shutdown();
		}

		bool isReady() const
		{
			return this->error.empty();
		}

		void submitUploads()
		{
			const vk::Device device = this->backend.getDevice();
			const vk::CommandBufferBeginInfo beginInfo(vk::CommandBufferUsageFlagBits::eOneTimeSubmit);
			static_cast<void>(this->commandBuffer.begin(&beginInfo));
			this->backend.recordUploads(this->commandBuffer);
			static_cast<void>(this->commandBuffer.end());

			const vk::Queue queue = device.getQueue(this->backend.getGraphicsQueueFamilyIndex(), 0);
			vk::SubmitInfo submitInfo;
			submitInfo.commandBufferCount = 1;
			submitInfo.pCommandBuffers = &this->commandBuffer;
			static_cast<void>(queue.submit(1, &submitInfo, vk::Fence()));
			static_cast<void>(queue.waitIdle());
			static_cast<void>(device.resetCommandPool(this->commandPool, vk::CommandPoolResetFlags()));
		}

		void runFrees()
		{
			this->backend.runFreeCommands();
		}
	};

	template<typename SetupT>
	void BM_UniformElementLockUnlock(benchmark::State &state)
	{
		SetupT setup;
		if (!setup.isReady())
		{
			state.SkipWithError(setup.error.c_str());
			return;
		}

		RenderBackend &backend = setup.backend;
		const int id = backend.createUniformBuffer(UNIFORM_ELEMENT_COUNT, BYTES_PER_UNIFORM_ELEMENT, alignof(float));
		if (id < 0)
		{
			state.SkipWithError("No uniform buffer.");
			return;
		}

		float matrix[BYTES_PER_UNIFORM_ELEMENT / sizeof(float)] = {};
		for (auto _ : state)
		{
			for (int i = 0; i < UNIFORM_PAIR_COUNT; i++)
			{
				const int index = i % UNIFORM_ELEMENT_COUNT;
				matrix[12] = static_cast<float>(i);
				const LockedBuffer element = backend.lockUniformBufferIndex(id, index);
				std::memcpy(element.bytes.begin(), matrix, sizeof(matrix));
				backend.unlockUniformBufferIndex(id, index);
			}

			state.PauseTiming();
			setup.submitUploads();
			state.ResumeTiming();
		}

		backend.freeUniformBuffer(id);
		setup.runFrees();
		state.SetItemsProcessed(state.iterations() * UNIFORM_PAIR_COUNT);
	}

	template<typename SetupT>
	void BM_TextureCreateFillFree(benchmark::State &state)
	{
		SetupT setup;
		if (!setup.isReady())
		{
			state.SkipWithError(setup.error.c_str());
			return;
		}

		RenderBackend &backend = setup.backend;
		int ids[TEXTURES_PER_FRAME];
		std::byte value{ 0 };
		for (auto _ : state)
		{
			for (int &id : ids)
			{
				id = backend.createObjectTexture(TEXTURE_SIZE, TEXTURE_SIZE, 1);
				const LockedTexture texels = backend.lockObjectTexture(id);
				std::memset(texels.texels.begin(), static_cast<int>(value), static_cast<size_t>(texels.texels.getCount()));
				backend.unlockObjectTexture(id);
				value = static_cast<std::byte>(static_cast<int>(value) + 1);
			}

			for (const int id : ids)
			{
				backend.freeObjectTexture(id);
			}

			state.PauseTiming();
			setup.submitUploads();
			state.ResumeTiming();
			setup.runFrees();
		}

		state.SetItemsProcessed(state.iterations() * TEXTURES_PER_FRAME);
	}
	// What the uploads of those 10,000 unlocks cost a Vulkan frame to record: one copy each, plus the barriers
	// between copies into bytes written before in the batch.
	void BM_VulkanRecordUniformUploads(benchmark::State &state)
	{
		VulkanResourceSetup setup;
		if (!setup.isReady())
		{
			state.SkipWithError(setup.error.c_str());
			return;
		}

		VulkanRenderBackend &backend = setup.backend;
		const int id = backend.createUniformBuffer(UNIFORM_ELEMENT_COUNT, BYTES_PER_UNIFORM_ELEMENT, alignof(float));
		setup.submitUploads();
		const vk::CommandBufferBeginInfo beginInfo(vk::CommandBufferUsageFlagBits::eOneTimeSubmit);
		for (auto _ : state)
		{
			state.PauseTiming();
			for (int i = 0; i < UNIFORM_PAIR_COUNT; i++)
			{
				backend.unlockUniformBufferIndex(id, i % UNIFORM_ELEMENT_COUNT);
			}

			static_cast<void>(setup.commandBuffer.begin(&beginInfo));
			state.ResumeTiming();
			backend.recordUploads(setup.commandBuffer);
			state.PauseTiming();
			static_cast<void>(setup.commandBuffer.end());
			static_cast<void>(backend.getDevice().resetCommandPool(setup.commandPool, vk::CommandPoolResetFlags()));
			state.ResumeTiming();
		}

		backend.freeUniformBuffer(id);
		setup.runFrees();
		state.SetItemsProcessed(state.iterations() * UNIFORM_PAIR_COUNT);
	}
}

BENCHMARK(BM_UniformElementLockUnlock<SoftwareResourceSetup>)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UniformElementLockUnlock<VulkanResourceSetup>)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TextureCreateFillFree<SoftwareResourceSetup>)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TextureCreateFillFree<VulkanResourceSetup>)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VulkanRecordUniformUploads)->Unit(benchmark::kMicrosecond);
