#include <optional>
#include <random>
#include <string>
#include <vector>

#include "benchmark/benchmark.h"

#include "Assets/TextureManager.h"
#include "Entities/EntityChunkManager.h"
#include "Entities/EntityFrameListener.h"
#include "Entities/EntityFramePlayer.h"
#include "Math/Random.h"
#include "Voxels/DovraVoxelType.h"
#include "World/MapSubDefinition.h"
#include "kit/EntityRig.h"
#include "kit/VoxelCollisionWorld.h"

// The entities' pre-physics step of a frame in a busy city (no chunk coming or going): 30 citizens, 300 enemies and
// 2,000 decorations over 3 x 3 floored chunks around the player, beside the animation updates alone. The rig opens a window: run with
// SDL_VIDEODRIVER=dummy where there is no display.
namespace
{
	constexpr int CHUNKS_PER_SIDE = 3;
	constexpr int CITIZEN_COUNT = 30;
	constexpr int ENEMY_COUNT = 300;
	constexpr int DECORATION_COUNT = 2000;
	constexpr int ENTITY_COUNT = CITIZEN_COUNT + ENEMY_COUNT + DECORATION_COUNT;
	constexpr double FRAME_SECONDS = 1.0 / 60.0;

	class SilentFrameListener : public EntityFrameListener
	{
	public:
		int count = 0;

		void playSoundAt(const std::string &, const Double3 &) override { this->count++; }
		void onPlayerHitByEntity(EntityInstanceID) override { this->count++; }
	};

	struct BehaviorScene
	{
		TestKit::EntityRig rig { ENTITY_COUNT + 100 };
		TestKit::VoxelCollisionWorld voxels;
		EntityFramePlayer player { Double3(96.0, 0.0, 96.0), Double3(0.5, 0.0, 0.0), false };
		Random random { 7 };
		SilentFrameListener listener;
		std::vector<Int2> activeChunkPositions;
		MapSubDefinition mapSubDef;
		EntityGenInfo genInfo;
		TextureManager textureManager;

		BehaviorScene()
		{
			if (!this->rig.init())
			{
				return;
			}

			for (int chunkZ = 0; chunkZ < CHUNKS_PER_SIDE; chunkZ++)
			{
				for (int chunkX = 0; chunkX < CHUNKS_PER_SIDE; chunkX++)
				{
					VoxelChunk &chunk = this->voxels.addChunk(Int2(chunkX, chunkZ), 2);
					const auto floor = TestKit::VoxelCollisionWorld::addKind(chunk, DovraVoxelType::Floor);
					for (int z = 0; z < Chunk::DEPTH; z++)
					{
						for (int x = 0; x < Chunk::WIDTH; x++)
						{
							TestKit::VoxelCollisionWorld::setVoxel(chunk, Int3(x, 0, z), floor);
						}
					}

					this->rig.addChunk(Int2(chunkX, chunkZ), 2);
					this->activeChunkPositions.push_back(Int2(chunkX, chunkZ));
				}
			}

			EntityDefinition citizen, enemy, decoration;
			citizen.initCitizen(true, 0, TestKit::makeEntityAnimation({ { "Idle" }, { "Walk", 1, 4 } }));
			enemy.initEnemyCreature(
			    0,
			    TestKit::makeEntityAnimation(
			        { { "Idle" }, { "Walk", 1, 4 }, { "Attack", 1, 4, 0.5, 1.0, 1.0, false }, { "Death", 1, 2, 0.5, 1.0, 1.0, false } }));
			decoration.initDecoration(0, 1.0, true, false, false, false, false, 0, TestKit::makeEntityAnimation({ { "Idle", 1, 4 } }));
			const int citizenDefID = this->rig.addDefinition(std::move(citizen));
			const int enemyDefID = this->rig.addDefinition(std::move(enemy));
			const int decorationDefID = this->rig.addDefinition(std::move(decoration));

			std::mt19937 placement(2330);
			std::uniform_real_distribution<double> coordinate(0.5, (64.0 * CHUNKS_PER_SIDE) - 0.5);
			const auto place = [&](int defID, int count, bool isMoving, bool isCreature)
			{
				for (int i = 0; i < count; i++)
				{
					EntityInitInfo initInfo;
					initInfo.defID = defID;
					initInfo.position = Double3(coordinate(placement), 0.0, coordinate(placement));
					initInfo.initialAnimStateIndex = 0;
					initInfo.canBeKilled = isMoving;
					initInfo.isCreature = isCreature;
					if (isMoving)
					{
						initInfo.direction = Double3(1.0, 0.0, 0.0);
					}

					if (defID == citizenDefID)
					{
						initInfo.citizenDirectionIndex = static_cast<int8_t>(i % 4);
					}

					this->rig.create(initInfo);
				}
			};

			place(citizenDefID, CITIZEN_COUNT, true, false);
			place(enemyDefID, ENEMY_COUNT, true, true);
			place(decorationDefID, DECORATION_COUNT, false, false);
		}
	};

	void EntityPrePhysicsStepFrame(benchmark::State &state)
	{
		BehaviorScene scene;
		if (scene.rig.renderer == nullptr)
		{
			state.SkipWithError("No renderer.");
			return;
		}

		EntityChunkManager &entities = *scene.rig.entities;
		for (auto _ : state)
		{
			entities.updatePrePhysicsStep(FRAME_SECONDS, makeSpan(scene.activeChunkPositions), Span<const Int2>(), Span<const Int2>(),
			                              scene.player, nullptr, nullptr, scene.mapSubDef, Span<const LevelDefinition>(),
			                              Span<const int>(), Span<const LevelInfoDefinition>(), scene.genInfo, std::nullopt, 1.0,
			                              scene.voxels.voxelChunks, scene.random, scene.rig.physics.system, scene.listener,
			                              scene.textureManager, *scene.rig.renderer);
			benchmark::DoNotOptimize(scene.listener.count);
		}

		state.SetItemsProcessed(state.iterations() * ENTITY_COUNT);
	}

	// The baseline: the same number of animation instances advanced, nothing else.
	void EntityAnimationsAlone(benchmark::State &state)
	{
		std::vector<EntityAnimationInstance> animInsts(ENTITY_COUNT);
		for (EntityAnimationInstance &animInst : animInsts)
		{
			animInst.addState(1.0, true);
			animInst.addState(0.5, true);
			animInst.setStateIndex(0);
		}

		for (auto _ : state)
		{
			for (EntityAnimationInstance &animInst : animInsts)
			{
				animInst.update(FRAME_SECONDS);
			}

			benchmark::DoNotOptimize(animInsts.data());
		}

		state.SetItemsProcessed(state.iterations() * ENTITY_COUNT);
	}
} // namespace

BENCHMARK(EntityPrePhysicsStepFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(EntityAnimationsAlone)->Unit(benchmark::kMicrosecond);
