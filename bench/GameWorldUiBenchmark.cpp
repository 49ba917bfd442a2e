#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "benchmark/benchmark.h"

#include "AllocationCounter.h"
#include "Interface/GameWorldUiState.h"
#include "Interface/GameWorldUiView.h"
#include "Rendering/RenderCamera.h"
#include "Voxels/VoxelFrustumCullingChunk.h"
#include "kit/BootedGame.h"
#include "kit/QuickStartGame.h"

namespace
{
	// A started game quick-started into the start dungeon with the game-world screen open over it, classic.
	class GameWorldBench : public TestKit::QuickStartGame
	{
	public:
		bool open()
		{
			if (!this->boot())
			{
				return false;
			}

			Game &game = *this->booted.game;
			TestKit::quickStartIntoStartDungeon(game);
			game.options.setMisc_ShowCompass(true);
			return GameWorldUI::state.contextID >= 0;
		}

		~GameWorldBench()
		{
			if (GameWorldUI::state.contextID >= 0)
			{
				GameWorldUI::destroy();
			}
		}
	};

	// The screen's own frame refresh, the player turning so that the compass moves: compass, weapon, bars, texts,
	// the status gradient and the classic cursor. The target is under 50 us.
	void BM_GameWorldUiUpdate(benchmark::State &state)
	{
		GameWorldBench bench;
		if (!bench.open())
		{
			state.SkipWithError("Couldn't open the game world.");
			return;
		}

		Player &player = bench.booted.game->player;
		GameWorldUI::update(1.0 / 60.0);
		const uint64_t allocationsBefore = AllocationCounter::getCount();
		for (auto _ : state)
		{
			player.yaw = (player.yaw >= 359.0) ? 0.0 : (player.yaw + 1.0);
			GameWorldUI::update(1.0 / 60.0);
		}

		const uint64_t allocations = AllocationCounter::getCount() - allocationsBefore;
		state.counters["allocations_per_update"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
	}

	BENCHMARK(BM_GameWorldUiUpdate)->Unit(benchmark::kMicrosecond);

	// Beside it, the UI manager's whole frame update over the same screen (which calls the screen's update): text
	// redraws, content sizes and the draw list.
	void BM_GameWorldUiManagerUpdate(benchmark::State &state)
	{
		GameWorldBench bench;
		if (!bench.open())
		{
			state.SkipWithError("Couldn't open the game world.");
			return;
		}

		Game &game = *bench.booted.game;
		const Int2 windowDims = game.window.getPixelDimensions();
		const double letterbox = game.window.getLetterboxAspectRatio();
		for (auto _ : state)
		{
			game.player.yaw = (game.player.yaw >= 359.0) ? 0.0 : (game.player.yaw + 1.0);
			game.uiManager.update(1.0 / 60.0, game.renderer, game.textureManager, windowDims, letterbox);
		}
	}

	BENCHMARK(BM_GameWorldUiManagerUpdate)->Unit(benchmark::kMicrosecond);

	// The render stage's quadtree view at profiler level 3, into the program's own renderer: the seven level textures
	// refilled from a partly visible chunk and their elements made. The target is under 0.2 ms a frame.
	void BM_GameWorldQuadtreeTextures(benchmark::State &state)
	{
		setenv("SDL_VIDEODRIVER", "dummy", 0);
		TestKit::BootedGame booted(false);
		std::string error;
		if (!booted.boot(false, &error))
		{
			state.SkipWithError("Couldn't start the game.");
			return;
		}

		Game &game = *booted.game;
		auto chunk = std::make_unique<VoxelFrustumCullingChunk>();
		chunk->init(Int2(0, 0), 3, 1.0);
		RenderCamera camera;
		camera.init(Double3(0.5, 1.5, -0.5), 0.0, 0.0, 90.0, 1.0, 1.0);
		chunk->update(camera);

		std::array<RenderElement2D, DebugVoxelVisibilityQuadtreeState::LEVEL_COUNT> elements;
		for (auto _ : state)
		{
			GameWorldUiView::updateDebugVoxelVisibilityQuadtree(game.debugQuadtreeState, *chunk, 2, 5, game.renderer);
			benchmark::DoNotOptimize(
			    GameWorldUiView::makeDebugVoxelVisibilityQuadtreeElements(game.debugQuadtreeState, Int2(1280, 720), elements));
		}
	}

	BENCHMARK(BM_GameWorldQuadtreeTextures)->Unit(benchmark::kMicrosecond);
} // namespace
