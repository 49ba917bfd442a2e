#include <cstdint>
#include <optional>

#include "benchmark/benchmark.h"

#include "Entities/EntityDefinitionLibrary.h"
#include "Game/FramePacer.h"
#include "Game/Game.h"
#include "Game/PhysicsContactListener.h"
#include "Interface/MainMenuUiMVC.h"
#include "Player/CombatReactionsRecorder.h"
#include "kit/QuickStartGame.h"

namespace
{
	constexpr int WORLD_ENTITY_COUNT = 200;
	constexpr double FRAME_SECONDS = 1.0 / 60.0;

	// The kit's synthetic city entered as the quick start enters it, with the frame loop's physics world and
	// contact listener, enemies added around the player until the scene holds 200 entities, and the world simulated.
	struct WorldBench : TestKit::QuickStartGame
	{
		std::optional<PhysicsContactListener> contactListener;
		std::optional<CombatReactionsRecorder> reactions; // Where the game-world screen's reactions would be.

		bool boot(int chunkDistance)
		{
			if (!this->QuickStartGame::boot())
			{
				return false;
			}

			Game &game = *this->booted.game;
			this->contactListener.emplace(game);
			game.physicsSystem.SetContactListener(&*this->contactListener);
			this->reactions.emplace(game.audioManager);
			game.setGameWorldReactions(&*this->reactions);
			game.options.setMisc_ChunkDistance(chunkDistance);
			game.random.init(1);
			MainMenuUiController::onQuickStartButtonSelected(game, MainMenuUiModel::TestType_City, 0, MainMenuUiModel::RandomCity,
			                                                 std::nullopt, DovraWeatherType::Clear, MapType::City,
			                                                 []() { return std::optional<uint32_t>(77); });
			if (!game.gameState.hasPendingSceneChange())
			{
				return false;
			}

			game.gameState.applyPendingSceneChange(game, game.physicsSystem, 0.0);
			this->endFrame();
			game.shouldSimulateScene = true;
			return this->addEnemies();
		}

		~WorldBench()
		{
			if (this->booted.game != nullptr)
			{
				this->booted.game->physicsSystem.SetContactListener(nullptr);
				this->booted.game->setGameWorldReactions(nullptr);
			}
		}

		// Enemies on a grid around the player, 1.5 voxels apart, up to the entity count.
		bool addEnemies()
		{
			Game &game = *this->booted.game;
			const EntityDefinitionLibrary &library = EntityDefinitionLibrary::getInstance();
			int enemyDefID = -1;
			for (int i = 0; (i < library.getDefinitionCount()) && (enemyDefID < 0); i++)
			{
				enemyDefID = (library.getDefinition(i).type == EntityDefinitionType::Enemy) ? i : -1;
			}

			if (enemyDefID < 0)
			{
				return false;
			}

			// The render manager draws only definitions whose materials a population loaded.
			game.sceneManager.renderEntityManager.loadMaterialsForEntity(enemyDefID, game.textureManager, game.renderer);
			EntityChunkManager &entities = game.sceneManager.entityChunkManager;
			const Double3 feet = game.player.getFeetPosition();
			for (int i = 0; entities.getEntityCount() < WORLD_ENTITY_COUNT; i++)
			{
				EntityInitInfo initInfo;
				initInfo.defID = enemyDefID;
				initInfo.position = Double3(feet.x - 10.0 + ((i % 14) * 1.5), feet.y, feet.z - 10.0 + ((i / 14) * 1.5));
				initInfo.initialAnimStateIndex = 0;
				initInfo.canBeKilled = true;
				initInfo.direction = Double3(1.0, 0.0, 0.0);
				initInfo.level = 1;
				if (entities.createEntity(initInfo, game.random, game.physicsSystem, game.renderer) < 0)
				{
					return false;
				}
			}

			return true;
		}

		// The frame loop's clean-up after the tick.
		void endFrame()
		{
			Game &game = *this->booted.game;
			SceneManager &scene = game.sceneManager;
			scene.chunkManager.cleanUp();
			scene.voxelChunkManager.cleanUp();
			scene.entityChunkManager.endFrame(game.physicsSystem, game.renderer);
			scene.voxelFaceCombineChunkManager.endFrame();
		}
	};

	// The world part of the tick stage per frame at ChunkDistance 1, 2 (the default) and 4: the player standing in the
	// city among 200 entities, the enemies chasing it. The frame's clean-up is left out of the time.
	void BM_WorldTick(benchmark::State &state)
	{
		WorldBench bench;
		if (!bench.boot(static_cast<int>(state.range(0))))
		{
			state.SkipWithError("Couldn't start the game.");
			return;
		}

		Game &game = *bench.booted.game;
		const int physicsStepCount = FramePacer::makePhysicsStepCount(FRAME_SECONDS);
		for (auto _ : state)
		{
			game.tick(FRAME_SECONDS, physicsStepCount);
			state.PauseTiming();
			bench.endFrame();
			state.ResumeTiming();
		}

		state.counters["chunks"] = game.sceneManager.voxelChunkManager.getChunkCount();
		state.counters["entities"] = game.sceneManager.entityChunkManager.getEntityCount();
	}

	BENCHMARK(BM_WorldTick)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

	// The voxel tick alone in the same scene, for comparison.
	void BM_WorldTickVoxelsOnly(benchmark::State &state)
	{
		WorldBench bench;
		if (!bench.boot(static_cast<int>(state.range(0))))
		{
			state.SkipWithError("Couldn't start the game.");
			return;
		}

		Game &game = *bench.booted.game;
		for (auto _ : state)
		{
			game.gameState.tickVoxels(FRAME_SECONDS, game);
			state.PauseTiming();
			bench.endFrame();
			state.ResumeTiming();
		}
	}

	BENCHMARK(BM_WorldTickVoxelsOnly)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);
} // namespace
