#include <random>
#include <vector>

#include "benchmark/benchmark.h"

#include "Collision/PhysicsLayers.h"
#include "Physics/BodyCreationSettings.h"
#include "Physics/StaticCompoundShapeSettings.h"
#include "Player/Player.h"
#include "Stats/PrimaryAttributes.h"
#include "kit/PhysicsWorld.h"
#include "kit/PlayerLibraries.h"

// 300 walking capsules over the static compounds of 3 x 3 chunks, set up as the game sets up its moving
// entities (sliding in X and Z, no gravity, damped, never asleep), with and without the player walking among them.
namespace
{
	constexpr int CHUNK_SIZE = 64;
	constexpr int CHUNKS_PER_SIDE = 3;
	constexpr int CAPSULE_COUNT = 300;

	// One chunk's boxes as box combining leaves them: a floor strip per voxel row and scattered wall runs.
	Physics::ShapeRef makeChunkShape(int chunkX, int chunkZ, std::mt19937 &random)
	{
		Physics::StaticCompoundShapeSettings settings;
		const float originX = static_cast<float>(chunkX * CHUNK_SIZE);
		const float originZ = static_cast<float>(chunkZ * CHUNK_SIZE);
		for (int z = 0; z < CHUNK_SIZE; z++)
		{
			settings.AddShape(Physics::Vec3(originX + (CHUNK_SIZE / 2.0f), -0.5f, originZ + z + 0.5f), Physics::Quat::sIdentity(),
				Physics::BoxShapeSettings(Physics::Vec3(CHUNK_SIZE / 2.0f, 0.5f, 0.5f), 0.02f));
		}

		std::uniform_int_distribution<int> cell(0, CHUNK_SIZE - 1);
		std::uniform_int_distribution<int> length(1, 6);
		for (int i = 0; i < 200; i++)
		{
			const int x = cell(random);
			const int z = cell(random);
			const int run = length(random);
			const bool alongX = (i % 2) == 0;
			const float halfX = alongX ? (run / 2.0f) : 0.5f;
			const float halfZ = alongX ? 0.5f : (run / 2.0f);
			settings.AddShape(Physics::Vec3(originX + x + halfX, 1.0f, originZ + z + halfZ), Physics::Quat::sIdentity(),
				Physics::BoxShapeSettings(Physics::Vec3(halfX, 1.0f, halfZ), 0.02f));
		}

		return settings.Create().Get();
	}

	struct Scene
	{
		TestKit::PhysicsWorld world;
		std::vector<Physics::BodyID> capsules;
		std::vector<Physics::Vec3> velocities;

		explicit Scene(bool withChunks)
		{
			std::mt19937 random(20);
			if (withChunks)
			{
				for (int chunkZ = 0; chunkZ < CHUNKS_PER_SIDE; chunkZ++)
				{
					for (int chunkX = 0; chunkX < CHUNKS_PER_SIDE; chunkX++)
					{
						this->world.addStatic(makeChunkShape(chunkX, chunkZ, random), PhysicsLayers::STATIC);
					}
				}
			}

			const Physics::ShapeRef capsule = TestKit::PhysicsWorld::makeCapsuleShape();
			const float capsuleHalfHeight = capsule->GetLocalBounds().GetSize().y / 2.0f;
			std::uniform_real_distribution<float> place(1.0f, (CHUNK_SIZE * CHUNKS_PER_SIDE) - 1.0f);
			std::uniform_real_distribution<float> speed(-2.0f, 2.0f);
			for (int i = 0; i < CAPSULE_COUNT; i++)
			{
				Physics::BodyCreationSettings settings(capsule, Physics::Vec3(place(random), capsuleHalfHeight, place(random)),
					Physics::Quat::sIdentity(), Physics::MotionType::Dynamic, PhysicsLayers::MOVING);
				settings.allowedDOFs = Physics::AllowedDOFs::TranslationX | Physics::AllowedDOFs::TranslationZ;
				settings.allowSleeping = false;
				settings.friction = 1.0f;
				settings.gravityFactor = 0.0f;
				settings.linearDamping = 10.0f;
				this->capsules.push_back(this->world.bodies().CreateAndAddBody(settings, Physics::Activation::Activate));
				this->velocities.push_back(Physics::Vec3(speed(random), 0.0f, speed(random)));
			}
		}

		// What entity behaviour does before each step: every walker is given its velocity again.
		void walk()
		{
			for (size_t i = 0; i < this->capsules.size(); i++)
			{
				this->world.bodies().SetLinearVelocity(this->capsules[i], this->velocities[i]);
			}
		}
	};

	// One game frame: 1/60 s in 4 sub-steps.
	void BM_PhysicsFrame300CapsulesOver9Chunks(benchmark::State &state)
	{
		Scene scene(true);
		TestKit::RecordingContactListener listener;
		scene.world.system.SetContactListener(&listener);
		for (auto _ : state)
		{
			scene.walk();
			scene.world.system.Update(1.0f / 60.0f, 4);
			listener.added.clear();
			listener.removed.clear();
		}

		state.counters["sub-steps"] = benchmark::Counter(static_cast<double>(state.iterations() * 4), benchmark::Counter::kIsRate);
	}

	// The player standing in the middle chunk's first voxel row, walking along it every frame.
	class PlayerInScene
	{
	private:
		Player &player;
	public:
		PlayerInScene(Player &player, Scene &scene)
			: player(player)
		{
			TestKit::fillPlayerLibraries();
			PrimaryAttributes attributes;
			attributes.get(PrimaryAttributes::SPEED).maxValue = 50;
			attributes.get(PrimaryAttributes::STRENGTH).maxValue = 50;
			player.init("Bench", true, 0, 0, 0, attributes, 10.0, 10.0, 10.0, 0, false, scene.world.system);
			player.setFeetPosition(Double3(CHUNK_SIZE * 1.5, 0.0, CHUNK_SIZE + 0.5));
		}

		PlayerInScene(const PlayerInScene&) = delete;
		~PlayerInScene() { this->player.freePhysics(); }
		PlayerInScene &operator=(const PlayerInScene&) = delete;

		void walk() { this->player.setPhysicsVelocity(Double3(2.0, 0.0, 0.0)); }
	};

	void BM_PhysicsFrame300CapsulesOver9ChunksWithPlayer(benchmark::State &state)
	{
		Scene scene(true);
		TestKit::RecordingContactListener listener;
		scene.world.system.SetContactListener(&listener);
		Player player;
		PlayerInScene playerInScene(player, scene);
		for (auto _ : state)
		{
			scene.walk();
			playerInScene.walk();
			scene.world.system.Update(1.0f / 60.0f, 4);
			player.physicsCharacter->PostSimulation(Player::GROUND_MAX_SEPARATION);
			listener.added.clear();
			listener.removed.clear();
		}
	}

	// The player's ground search after a step: one contact test of its capsule against the chunks and capsules.
	void BM_PlayerPostSimulation300CapsulesOver9Chunks(benchmark::State &state)
	{
		Scene scene(true);
		Player player;
		PlayerInScene playerInScene(player, scene);
		scene.world.system.Update(1.0f / 60.0f, 4);
		for (auto _ : state)
		{
			player.physicsCharacter->PostSimulation(Player::GROUND_MAX_SEPARATION);
			benchmark::DoNotOptimize(player.physicsCharacter->GetGroundBodyID());
		}

		if (player.physicsCharacter->GetGroundState() != Physics::GroundState::OnGround)
		{
			state.SkipWithError("The player doesn't stand on the floor.");
		}
	}

	// The contact search of one sub-step alone (broad phase, narrow phase against the compounds and the
	// contact report), without solving or moving: a step of zero length.
	void BM_PhysicsContactSearch300CapsulesOver9Chunks(benchmark::State &state)
	{
		Scene scene(state.range(0) != 0);
		TestKit::RecordingContactListener listener;
		scene.world.system.SetContactListener(&listener);
		for (auto _ : state)
		{
			scene.world.system.Update(0.0f, 1);
			listener.added.clear();
			listener.removed.clear();
		}
	}
}

BENCHMARK(BM_PhysicsFrame300CapsulesOver9Chunks)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsFrame300CapsulesOver9ChunksWithPlayer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayerPostSimulation300CapsulesOver9Chunks)->Unit(benchmark::kMicrosecond);
// Argument 0: the capsules alone, the baseline for what the chunk compounds add.
BENCHMARK(BM_PhysicsContactSearch300CapsulesOver9Chunks)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
