#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "benchmark/benchmark.h"

#include "kit/GameFolder.h"
#include "kit/ImgWriter.h"
#include "kit/SyntheticVoxelMap.h"
#include "kit/VoxelRenderScene.h"

#include "Assets/TextureManager.h"
#include "Rendering/Renderer.h"
#include "Rendering/Window.h"

// The voxel render manager's part of a frame (following the chunk window, updating the chunks' draw calls,
// uploading changed matrices and gathering the visible draws) on a synthetic city drawn by the software backend,
// standing still and crossing a chunk border every frame, beside a memcpy of the matrices such a frame uploads.
// The voxel chunk managers' own work of the frame is not timed.
namespace
{
	constexpr int CITY_CHUNKS = 10; // Per side: the widest window and one more column to cross into.
	constexpr int CITY_SIZE = CITY_CHUNKS * 64;
	constexpr int CELL_SIZE = 16; // A street around a two-storey building.

	// Streets around buildings of two wall kinds, each building with a door and a diagonal corner.
	std::unique_ptr<TestKit::SyntheticVoxelMap> makeCity()
	{
		auto city = std::make_unique<TestKit::SyntheticVoxelMap>(CITY_SIZE, 4, CITY_SIZE);
		const int wallA = city->addSet(DovraVoxelType::Wall, { TextureAsset("WALLA.IMG") });
		const int wallB = city->addSet(DovraVoxelType::Wall, { TextureAsset("WALLB.IMG") });
		const int door = city->addSet(DovraVoxelType::Door, { TextureAsset("DOOR.IMG") }, { FragmentShaderType::AlphaTested });
		const int diagonal = city->addSet(DovraVoxelType::Diagonal, { TextureAsset("DIAG.IMG") });
		const int doorDef = city->addDoorDef(DovraDoorType::Swinging);
		city->fill(Int3(0, 0, 0), Int3(CITY_SIZE - 1, 0, CITY_SIZE - 1), TestKit::SyntheticVoxelMap::FLOOR_SET);
		for (int cellZ = 0; cellZ < CITY_SIZE; cellZ += CELL_SIZE)
		{
			for (int cellX = 0; cellX < CITY_SIZE; cellX += CELL_SIZE)
			{
				const int wall = (((cellX + cellZ) / CELL_SIZE) % 2 == 0) ? wallA : wallB;
				const Int3 min(cellX + 3, 1, cellZ + 3), max(cellX + 12, 2, cellZ + 12);
				city->fill(min, Int3(max.x, max.y, min.z), wall);
				city->fill(Int3(min.x, min.y, max.z), max, wall);
				city->fill(min, Int3(min.x, max.y, max.z), wall);
				city->fill(Int3(max.x, min.y, min.z), max, wall);
				city->setDoor(Int3(cellX + 7, 1, cellZ + 3), door, doorDef);
				city->set(Int3(max.x, 1, max.z), diagonal);
			}
		}

		return city;
	}

	struct CityFrames
	{
		TestKit::GameFolder folder;
		Window window;
		Renderer renderer;
		TextureManager textureManager;
		TestKit::VoxelRenderScene scene;
		std::unique_ptr<TestKit::SyntheticVoxelMap> city;
		bool isReady;

		explicit CityFrames(int chunkDistance) : scene(chunkDistance), city(makeCity()), isReady(false)
		{
			setenv("SDL_VIDEODRIVER", "dummy", 0);
			const char *textures[] = { TestKit::SyntheticVoxelMap::FLOOR_TEXTURE,
				                       TestKit::SyntheticVoxelMap::FLOOR_REPLACEMENT_WALL_TEXTURE,
				                       "WALLA.IMG",
				                       "WALLB.IMG",
				                       "DOOR.IMG",
				                       "DIAG.IMG" };
			for (int i = 0; i < static_cast<int>(std::size(textures)); i++)
			{
				TestKit::ImgWriter::Image image;
				image.width = 64;
				image.height = 64;
				image.pixels.assign(64 * 64, static_cast<uint8_t>(16 + (i * 16)));
				this->folder.writeFile(textures[i], TestKit::ImgWriter::write(image));
			}

			if (!this->window.init(320, 200, 0, 0, true, RenderBackendType::Sdl2DSoft3D) ||
			    !this->renderer.init(
			        &this->window, RenderBackendType::Sdl2DSoft3D, []() { return 1.0; }, 0, DitheringMode::None, false, "data/"))
			{
				return;
			}

			this->scene.init(this->renderer);
			this->frame(this->getEye(0));
			this->isReady = true;
		}

		~CityFrames() { this->scene.shutdown(this->renderer); }

		// Near the middle of the city, in the chunk left or right of a border.
		Double3 getEye(int side) const
		{
			const double border = (CITY_CHUNKS / 2) * 64.0;
			return Double3(border - 0.5 + side, 1.5, border + 20.5);
		}

		void frame(const Double3 &eye) { this->scene.frame(this->city->map, 0, eye, 0.0, 0.0, this->textureManager, this->renderer); }

		// The matrices that a frame rebuilding every transform uploads.
		int64_t getUploadedByteCount()
		{
			int64_t byteCount = 0;
			const RenderVoxelChunkManager &manager = this->scene.sceneManager.renderVoxelChunkManager;
			for (int i = 0; i < manager.getChunkCount(); i++)
			{
				byteCount += manager.getChunkAtIndex(i).transformHeapUsedCount * static_cast<int64_t>(sizeof(Matrix4d));
			}

			return byteCount;
		}
	};

	void runFrames(benchmark::State &state, bool crossBorder)
	{
		CityFrames frames(static_cast<int>(state.range(0)));
		if (!frames.isReady)
		{
			state.SkipWithError("No window or renderer.");
			return;
		}

		int side = 0;
		int64_t drawCallCount = 0;
		for (auto _ : state)
		{
			state.PauseTiming();
			side = crossBorder ? (1 - side) : side;
			frames.scene.tick(frames.city->map, 0, frames.getEye(side), 0.0, 0.0);
			state.ResumeTiming();

			frames.scene.render(frames.city->map, 0, frames.textureManager, frames.renderer);
			drawCallCount = frames.scene.sceneManager.renderVoxelChunkManager.getDrawCalls().getCount();

			state.PauseTiming();
			frames.scene.endFrame();
			state.ResumeTiming();
		}

		state.counters["draw_calls"] = static_cast<double>(drawCallCount);
		state.counters["uploaded_kib_when_rebuilt"] = static_cast<double>(frames.getUploadedByteCount()) / 1024.0;
	}

	void BM_VoxelRenderStanding(benchmark::State &state)
	{
		runFrames(state, false);
	}

	void BM_VoxelRenderCrossing(benchmark::State &state)
	{
		runFrames(state, true);
	}

	// Copying every matrix that a frame which crosses a border uploads.
	void BM_VoxelRenderUploadMemcpyBaseline(benchmark::State &state)
	{
		int64_t byteCount = 0;
		{
			CityFrames frames(static_cast<int>(state.range(0)));
			byteCount = frames.getUploadedByteCount();
		}

		std::vector<std::byte> source(static_cast<size_t>(byteCount), std::byte { 1 });
		std::vector<std::byte> destination(source.size());
		for (auto _ : state)
		{
			std::memcpy(destination.data(), source.data(), source.size());
			benchmark::ClobberMemory();
		}

		state.SetBytesProcessed(state.iterations() * byteCount);
	}
} // namespace

BENCHMARK(BM_VoxelRenderStanding)
    ->Name("RenderVoxelChunkManager/Standing")
    ->ArgName("chunk_distance")
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VoxelRenderCrossing)
    ->Name("RenderVoxelChunkManager/Crossing")
    ->ArgName("chunk_distance")
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VoxelRenderUploadMemcpyBaseline)
    ->Name("RenderVoxelChunkManager/UploadMemcpy")
    ->ArgName("chunk_distance")
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond);
