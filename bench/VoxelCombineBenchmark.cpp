#include <vector>

#include <benchmark/benchmark.h>

#include "kit/SyntheticVoxels.h"
#include "Voxels/VoxelBoxCombineChunk.h"
#include "Voxels/VoxelCombineUtils.h"
#include "Voxels/VoxelFaceCombineChunk.h"
#include "Voxels/VoxelFaceEnableChunk.h"
#include "Voxels/VoxelFaceEnableView.h"

// Box and face combining of a whole new chunk (a floor slab, and a checkerboard of two kinds where
// nothing merges) and of one dirty voxel in a long wall, which dissolves and regrows the wall's boxes
// or rectangles. Face combining runs with every face enabled (the worst case) and with the faces that
// face enabling leaves.
namespace
{
	constexpr int CHUNK_HEIGHT = 3;

	enum class Layout { Slab, Checkerboard };

	class AllFacesEnabled final : public VoxelFaceEnableView
	{
	public:
		bool isFaceEnabled(int, int, int, VoxelFacing3D) const override
		{
			return true;
		}
	};

	void buildChunk(VoxelChunk &voxelChunk, Layout layout)
	{
		TestKit::initAirVoxelChunk(voxelChunk, Int2(0, 0), CHUNK_HEIGHT);
		const TestKit::SyntheticVoxelKind a = TestKit::addVoxelKind(voxelChunk, DovraVoxelType::Wall, "A.IMG");
		const TestKit::SyntheticVoxelKind b = TestKit::addVoxelKind(voxelChunk, DovraVoxelType::Floor, "B.IMG");
		if (layout == Layout::Slab)
		{
			VoxelCombineUtils::forEachVoxel(Int3(0, 0, 0), Int3(63, 0, 63), [&](const Int3 &v) { TestKit::setVoxel(voxelChunk, v, b); });
		}
		else
		{
			VoxelCombineUtils::forEachVoxel(Int3(0, 0, 0), Int3(63, CHUNK_HEIGHT - 1, 63), [&](const Int3 &v)
			{
				TestKit::setVoxel(voxelChunk, v, (((v.x + v.y + v.z) % 2) == 0) ? a : b);
			});
		}
	}

	// A floor slab with a wall along x, three high, on it.
	void buildLongWall(VoxelChunk &voxelChunk)
	{
		buildChunk(voxelChunk, Layout::Slab);
		const TestKit::SyntheticVoxelKind wall = TestKit::addVoxelKind(voxelChunk, DovraVoxelType::Wall, "WALL.IMG");
		VoxelCombineUtils::forEachVoxel(Int3(0, 1, 32), Int3(63, 2, 32), [&](const Int3 &v) { TestKit::setVoxel(voxelChunk, v, wall); });
	}

	std::vector<Int3> copyDirtyVoxels(const VoxelChunk &voxelChunk)
	{
		const Span<const Int3> dirty = voxelChunk.getDirtyShapeDefPositions();
		return std::vector<Int3>(dirty.begin(), dirty.end());
	}

	Span<const Int3> toSpan(const std::vector<Int3> &voxels)
	{
		return Span<const Int3>(voxels.data(), static_cast<int>(voxels.size()));
	}

	void BM_BoxCombineNewChunk(benchmark::State &state)
	{
		VoxelChunk voxelChunk;
		buildChunk(voxelChunk, static_cast<Layout>(state.range(0)));
		const std::vector<Int3> dirty = copyDirtyVoxels(voxelChunk);
		VoxelBoxCombineChunk chunk;
		for (auto _ : state)
		{
			chunk.init(Int2(0, 0), CHUNK_HEIGHT);
			chunk.update(toSpan(dirty), voxelChunk);
			benchmark::DoNotOptimize(chunk.getCombinedBoxCount());
			chunk.clear();
		}

		chunk.init(Int2(0, 0), CHUNK_HEIGHT);
		chunk.update(toSpan(dirty), voxelChunk);
		state.counters["boxes"] = static_cast<double>(chunk.getCombinedBoxCount());
	}

	void BM_BoxCombineDirtyVoxelInLongWall(benchmark::State &state)
	{
		VoxelChunk voxelChunk;
		buildLongWall(voxelChunk);
		VoxelBoxCombineChunk chunk;
		chunk.init(Int2(0, 0), CHUNK_HEIGHT);
		chunk.update(voxelChunk.getDirtyShapeDefPositions(), voxelChunk);
		const Int3 voxel(40, 1, 32);
		for (auto _ : state)
		{
			chunk.update(Span<const Int3>(&voxel, 1), voxelChunk);
			benchmark::DoNotOptimize(chunk.getCombinedBoxCount());
		}
	}

	void BM_FaceCombineNewChunk(benchmark::State &state)
	{
		VoxelChunk voxelChunk;
		buildChunk(voxelChunk, static_cast<Layout>(state.range(0)));
		const std::vector<Int3> dirty = copyDirtyVoxels(voxelChunk);
		const AllFacesEnabled faces;
		VoxelFaceCombineChunk chunk;
		for (auto _ : state)
		{
			chunk.init(Int2(0, 0), CHUNK_HEIGHT);
			chunk.update(toSpan(dirty), voxelChunk, faces);
			benchmark::DoNotOptimize(chunk.getCombinedFaceCount());
			chunk.clear();
		}

		chunk.init(Int2(0, 0), CHUNK_HEIGHT);
		chunk.update(toSpan(dirty), voxelChunk, faces);
		state.counters["faces"] = static_cast<double>(chunk.getCombinedFaceCount());
	}

	void BM_FaceCombineNewChunkAfterFaceEnabling(benchmark::State &state)
	{
		VoxelChunk voxelChunk;
		buildChunk(voxelChunk, static_cast<Layout>(state.range(0)));
		const std::vector<Int3> dirty = copyDirtyVoxels(voxelChunk);
		VoxelFaceEnableChunk faceEnableChunk;
		faceEnableChunk.init(Int2(0, 0), CHUNK_HEIGHT);
		faceEnableChunk.update(toSpan(dirty), voxelChunk);
		VoxelFaceCombineChunk chunk;
		for (auto _ : state)
		{
			chunk.init(Int2(0, 0), CHUNK_HEIGHT);
			chunk.update(toSpan(dirty), voxelChunk, faceEnableChunk);
			benchmark::DoNotOptimize(chunk.getCombinedFaceCount());
			chunk.clear();
		}

		chunk.init(Int2(0, 0), CHUNK_HEIGHT);
		chunk.update(toSpan(dirty), voxelChunk, faceEnableChunk);
		state.counters["faces"] = static_cast<double>(chunk.getCombinedFaceCount());
	}

	void BM_FaceCombineDirtyVoxelInLongWall(benchmark::State &state)
	{
		VoxelChunk voxelChunk;
		buildLongWall(voxelChunk);
		const AllFacesEnabled faces;
		VoxelFaceCombineChunk chunk;
		chunk.init(Int2(0, 0), CHUNK_HEIGHT);
		chunk.update(voxelChunk.getDirtyShapeDefPositions(), voxelChunk, faces);
		const Int3 voxel(40, 1, 32);
		for (auto _ : state)
		{
			chunk.update(Span<const Int3>(&voxel, 1), voxelChunk, faces);
			chunk.clearFreedResultIDs();
			benchmark::DoNotOptimize(chunk.getCombinedFaceCount());
		}
	}
}

BENCHMARK(BM_BoxCombineNewChunk)->Name("VoxelBoxCombine/NewChunk")->ArgName("slab0_checkerboard1")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BoxCombineDirtyVoxelInLongWall)->Name("VoxelBoxCombine/DirtyVoxelInLongWall")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FaceCombineNewChunk)->Name("VoxelFaceCombine/NewChunk")->ArgName("slab0_checkerboard1")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FaceCombineNewChunkAfterFaceEnabling)->Name("VoxelFaceCombine/NewChunkAfterFaceEnabling")->ArgName("slab0_checkerboard1")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FaceCombineDirtyVoxelInLongWall)->Name("VoxelFaceCombine/DirtyVoxelInLongWall")->Unit(benchmark::kMicrosecond);
