#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "benchmark/benchmark.h"

#include "kit/RecordingRenderBackend.h"

#include "Rendering/RenderTransformHeap.h"
#include "Rendering/Renderer.h"
#include "Rendering/Window.h"

// Uploading a whole transform heap, as the scene managers do when the camera changes chunk: doubles copied
// as they are for the software backend, narrowed to floats for the Vulkan one, beside a plain memcpy.
namespace
{
	struct PopulateSetup
	{
		Window window;
		Renderer renderer;
		int bufferID = -1;
		std::vector<Matrix4d> matrices;

		explicit PopulateSetup(int bytesPerFloat)
			: renderer([bytesPerFloat](RenderBackendType) { return std::make_unique<TestKit::RecordingRenderBackend>(bytesPerFloat); })
		{
			setenv("SDL_VIDEODRIVER", "dummy", 0);
			if (!this->window.init(320, 200, 0, 0, true, RenderBackendType::Sdl2DSoft3D) ||
				!this->renderer.init(&this->window, RenderBackendType::Sdl2DSoft3D, []() { return 1.0; }, 0, DitheringMode::None, false, "data/"))
			{
				return;
			}

			const int bytesPerMatrix = 16 * bytesPerFloat;
			this->bufferID = this->renderer.createUniformBuffer(RenderTransformHeap::Count, bytesPerMatrix, bytesPerFloat);
			this->matrices.resize(RenderTransformHeap::Count);
			for (int i = 0; i < RenderTransformHeap::Count; i++)
			{
				this->matrices[i] = Matrix4d::translation(i * 0.5, 1.0, -i * 0.25);
			}
		}
	};

	void populateMatrices(benchmark::State &state, int bytesPerFloat)
	{
		PopulateSetup setup(bytesPerFloat);
		if (setup.bufferID < 0)
		{
			state.SkipWithError("No window or renderer.");
			return;
		}

		const Span<const Matrix4d> matrices(setup.matrices.data(), static_cast<int>(setup.matrices.size()));
		for (auto _ : state)
		{
			setup.renderer.populateUniformBufferMatrix4s(setup.bufferID, matrices);
			benchmark::ClobberMemory();
		}

		state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(sizeof(Matrix4d)) * matrices.getCount());
	}

	void BM_PopulateMatricesDoubles(benchmark::State &state)
	{
		populateMatrices(state, 8);
	}

	void BM_PopulateMatricesFloats(benchmark::State &state)
	{
		populateMatrices(state, 4);
	}

	void BM_PopulateMatricesMemcpyBaseline(benchmark::State &state)
	{
		const std::vector<Matrix4d> source(RenderTransformHeap::Count, Matrix4d::identity());
		std::vector<Matrix4d> destination(RenderTransformHeap::Count);
		for (auto _ : state)
		{
			std::memcpy(destination.data(), source.data(), source.size() * sizeof(Matrix4d));
			benchmark::ClobberMemory();
		}

		state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(sizeof(Matrix4d)) * static_cast<int64_t>(source.size()));
	}
}

BENCHMARK(BM_PopulateMatricesDoubles);
BENCHMARK(BM_PopulateMatricesFloats);
BENCHMARK(BM_PopulateMatricesMemcpyBaseline);
