#include <memory>

#include <benchmark/benchmark.h>

#include "Rendering/RenderCamera.h"
#include "Rendering/RendererUtils.h"
#include "Voxels/VoxelFrustumCullingChunk.h"

// One chunk's frustum test per frame, with the chunk inside, outside and across the view, beside the
// brute-force test of every voxel column's box.
namespace
{
	enum class Placement { Inside, Outside, Across };

	RenderCamera makeCamera(Placement placement)
	{
		RenderCamera camera;
		switch (placement)
		{
		case Placement::Inside:
			camera.init(Double3(32.0, 1.5, -200.0), 0.0, 0.0, 90.0, 1.6, 1.0);
			break;
		case Placement::Outside:
			camera.init(Double3(32.0, 1.5, -10.0), 180.0, 0.0, 90.0, 1.6, 1.0);
			break;
		case Placement::Across:
			camera.init(Double3(20.0, 1.5, 12.0), 30.0, -10.0, 90.0, 1.6, 1.0);
			break;
		}

		return camera;
	}

	void BM_CullingTree(benchmark::State &state)
	{
		const RenderCamera camera = makeCamera(static_cast<Placement>(state.range(0)));
		auto chunk = std::make_unique<VoxelFrustumCullingChunk>();
		chunk->init(Int2(0, 0), 3, 1.0);
		for (auto _ : state)
		{
			chunk->update(camera);
			benchmark::DoNotOptimize(chunk->getLeafNodeFrustumTests().begin());
		}
	}

	void BM_CullingBruteForce(benchmark::State &state)
	{
		const RenderCamera camera = makeCamera(static_cast<Placement>(state.range(0)));
		auto chunk = std::make_unique<VoxelFrustumCullingChunk>();
		chunk->init(Int2(0, 0), 3, 1.0);
		bool leaves[VoxelFrustumCullingChunk::LEAF_NODE_COUNT];
		for (auto _ : state)
		{
			for (int i = 0; i < VoxelFrustumCullingChunk::LEAF_NODE_COUNT; i++)
			{
				bool isCompletelyVisible, isCompletelyInvisible;
				RendererUtils::getBBoxVisibilityInFrustum(chunk->getNodeBBox(VoxelFrustumCullingChunk::INTERNAL_NODE_COUNT + i),
					camera.worldPoint, camera.forward, camera.leftFrustumNormal, camera.rightFrustumNormal, camera.bottomFrustumNormal,
					camera.topFrustumNormal, &isCompletelyVisible, &isCompletelyInvisible);
				leaves[i] = !isCompletelyInvisible;
			}

			benchmark::DoNotOptimize(leaves);
		}
	}
}

BENCHMARK(BM_CullingTree)->Name("VoxelFrustumCulling/Tree")->ArgName("inside0_outside1_across2")->Arg(0)->Arg(1)->Arg(2);
BENCHMARK(BM_CullingBruteForce)->Name("VoxelFrustumCulling/EveryLeaf")->ArgName("inside0_outside1_across2")->Arg(0)->Arg(1)->Arg(2);
