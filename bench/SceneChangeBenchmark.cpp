#include <cstdint>
#include <optional>

#include "benchmark/benchmark.h"

#include "Game/Game.h"
#include "Game/RenderStageUtils.h"
#include "Interface/MainMenuUiMVC.h"
#include "kit/QuickStartGame.h"

namespace
{
	// A game started over the kit's quick-start places with the frame loop's physics world, entering the kit's
	// synthetic city (128 x 128 voxels of city blocks) as the quick start queues it.
	struct SceneBench : TestKit::QuickStartGame
	{
		bool boot(int chunkDistance)
		{
			if (!this->QuickStartGame::boot())
			{
				return false;
			}

			this->booted.game->options.setMisc_ChunkDistance(chunkDistance);
			return true;
		}

		bool queueCity()
		{
			Game &game = *this->booted.game;
			game.random.init(1);
			MainMenuUiController::onQuickStartButtonSelected(game, MainMenuUiModel::TestType_City, 0, MainMenuUiModel::RandomCity,
			                                                 std::nullopt, DovraWeatherType::Clear, MapType::City,
			                                                 []() { return std::optional<uint32_t>(77); });
			return game.gameState.hasPendingSceneChange();
		}

		void applySceneChange()
		{
			Game &game = *this->booted.game;
			game.gameState.applyPendingSceneChange(game, game.physicsSystem, 0.0);
		}

		// The frame's clean-up of the chunk lists, as the frame loop runs it after the scene change's frame.
		void endFrame()
		{
			SceneManager &scene = this->booted.game->sceneManager;
			scene.chunkManager.cleanUp();
			scene.voxelChunkManager.cleanUp();
			scene.voxelFaceCombineChunkManager.endFrame();
		}
	};

	// Applying a queued change into the city at ChunkDistance 1, 2 (the default) and 4: the player placed, the old
	// scene thrown away and the new window's chunks, entities, bodies and render data made. The quick start's
	// queueing (the game state, the player and the map build) is left out of the time. One change comes first
	// untimed: the game's first scene allocates every chunk's memory, later ones reuse the chunks of the scene
	// before.
	void BM_SceneChangeIntoCity(benchmark::State &state)
	{
		SceneBench bench;
		if (!bench.boot(static_cast<int>(state.range(0))) || !bench.queueCity())
		{
			state.SkipWithError("Couldn't start the game.");
			return;
		}

		bench.applySceneChange();

		for (auto _ : state)
		{
			state.PauseTiming();
			const bool queued = bench.queueCity();
			state.ResumeTiming();
			if (!queued)
			{
				state.SkipWithError("The quick start queued no city.");
				break;
			}

			bench.applySceneChange();
		}

		state.counters["chunks"] = bench.booted.game->sceneManager.voxelChunkManager.getChunkCount();
	}

	BENCHMARK(BM_SceneChangeIntoCity)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

	// The visibility and rendering ticks of one frame in the city at the default distance, the camera turning
	// 1 degree a frame, so that visibility changes as it does while the player looks around.
	void BM_SceneVisibilityAndRenderingTicks(benchmark::State &state)
	{
		SceneBench bench;
		if (!bench.boot(2) || !bench.queueCity())
		{
			state.SkipWithError("Couldn't start the game.");
			return;
		}

		bench.applySceneChange();
		bench.endFrame();
		Game &game = *bench.booted.game;
		const Double3 eye = game.player.getEyePosition();
		for (auto _ : state)
		{
			game.player.yaw = (game.player.yaw >= 359.0) ? 0.0 : (game.player.yaw + 1.0);
			const RenderCamera camera = RenderStageUtils::makeSceneCamera(eye, game.player.yaw, 0.0, game.options, game.window);
			game.gameState.tickVisibility(camera, game);
			game.gameState.tickRendering(1.0 / 60.0, camera, false, game);
		}
	}

	BENCHMARK(BM_SceneVisibilityAndRenderingTicks)->Unit(benchmark::kMillisecond);
} // namespace
