#include <cmath>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "benchmark/benchmark.h"

#include "Assets/TextureManager.h"
#include "Collision/PhysicsLayers.h"
#include "Entities/EntityChunkManager.h"
#include "Entities/EntityVisibilityChunkManager.h"
#include "Physics/BodyCreationSettings.h"
#include "Physics/CapsuleShapeSettings.h"
#include "Rendering/RenderCamera.h"
#include "Rendering/RendererUtils.h"
#include "Voxels/VoxelChunk.h"
#include "World/LevelDefinition.h"
#include "World/LevelInfoDefinition.h"
#include "World/SpecializedChunkManager.h"
#include "kit/EntityRig.h"
#include "kit/LevelLayerKit.h"

// Entity creation and visibility as the game runs them each time a chunk comes into range and each frame. The
// rig opens a window: run with SDL_VIDEODRIVER=dummy where there is no display.
namespace
{
	constexpr int PLACEMENT_COUNT = 500;
	constexpr int VISIBLE_CHUNKS_PER_SIDE = 3;
	constexpr int VISIBLE_ENTITY_COUNT = 2000;

	// A level of one chunk with 500 placements of ten decorations (each a 0.5 x 1 sprite, so each gets a body).
	struct PlacementScene
	{
		TestKit::EntityRig rig { 2 * PLACEMENT_COUNT };
		TextureManager textureManager;
		LevelDefinition levelDef;
		LevelInfoDefinition levelInfoDef;
		VoxelChunk voxelChunk;
		EntityGenInfo genInfo;

		PlacementScene()
		{
			if (!this->rig.init())
			{
				return;
			}

			TestKit::initShippedMeshLibrary();
			this->levelInfoDef.init(1.0);
			this->levelDef.init(64, 3, 64);
			std::mt19937 random(500);
			std::uniform_real_distribution<double> coordinate(0.0, 64.0);
			for (int i = 0; i < 10; i++)
			{
				EntityDefinition def;
				def.initDecoration(i, 1.0, true, false, false, false, false, 0,
				                   TestKit::makeEntityAnimation({ { "Idle", 1, 1, 0.5, 1.0 } }));
				this->levelInfoDef.addEntityDef(std::move(def));
			}

			for (int i = 0; i < PLACEMENT_COUNT; i++)
			{
				this->levelDef.addEntity(i % 10, Double2(coordinate(random), coordinate(random)));
			}

			this->voxelChunk.init(Int2(0, 0), 3);
			this->voxelChunk.addShapeDef(VoxelShapeDefinition());
			this->voxelChunk.addTraitsDef(VoxelTraitsDefinition());
		}
	};

	void EntityPlacementsWithBodies(benchmark::State &state)
	{
		PlacementScene scene;
		if (scene.rig.renderer == nullptr)
		{
			state.SkipWithError("No renderer.");
			return;
		}

		EntityChunkManager &entities = *scene.rig.entities;
		for (auto _ : state)
		{
			EntityChunk &chunk = scene.rig.addChunk(Int2(0, 0), 3);
			entities.populateChunkEntities(chunk, scene.voxelChunk, scene.levelDef, scene.levelInfoDef, Int2(0, 0), scene.genInfo,
			                               std::nullopt, scene.rig.random, scene.rig.entityDefLibrary, scene.rig.physics.system,
			                               scene.textureManager, *scene.rig.renderer);
			benchmark::DoNotOptimize(chunk.entityIDs.data());

			state.PauseTiming();
			entities.recycleAllChunks(scene.rig.physics.system, *scene.rig.renderer);
			state.ResumeTiming();
		}

		state.SetItemsProcessed(state.iterations() * PLACEMENT_COUNT);
	}

	// The physics part alone: the same capsules made and added through the adapter.
	void AdapterCapsuleBodies(benchmark::State &state)
	{
		TestKit::PhysicsWorld world(2 * PLACEMENT_COUNT);
		Physics::BodyInterface &bodies = world.bodies();
		std::vector<Physics::BodyID> ids;
		ids.reserve(PLACEMENT_COUNT);
		for (auto _ : state)
		{
			for (int i = 0; i < PLACEMENT_COUNT; i++)
			{
				Physics::CapsuleShapeSettings settings(0.3f, 0.2f);
				const Physics::ShapeRef shape = settings.Create().Get();
				const Physics::BodyCreationSettings bodySettings(shape, Physics::Vec3(i % 64, 1.5, i / 8), Physics::Quat::sIdentity(),
				                                                 Physics::MotionType::Static, PhysicsLayers::MOVING);
				ids.push_back(bodies.CreateAndAddBody(bodySettings, Physics::Activation::Activate));
			}

			state.PauseTiming();
			for (const Physics::BodyID id : ids)
			{
				bodies.DestroyBody(id);
			}

			ids.clear();
			state.ResumeTiming();
		}

		state.SetItemsProcessed(state.iterations() * PLACEMENT_COUNT);
	}

	// 2,000 entities over 3 x 3 chunks around a camera in the middle chunk.
	struct VisibilityScene
	{
		TestKit::EntityRig rig { VISIBLE_ENTITY_COUNT + 100 };
		SpecializedChunkManager<VoxelChunk> voxelChunks;
		std::vector<Int2> positions;
		RenderCamera camera;

		VisibilityScene()
		{
			if (!this->rig.init())
			{
				return;
			}

			EntityDefinition def;
			def.initContainerPile(true, TestKit::makeEntityAnimation({ { "Idle", 1, 1, 0.5, 1.0 } }));
			const int defID = this->rig.addDefinition(std::move(def));
			for (int z = 0; z < VISIBLE_CHUNKS_PER_SIDE; z++)
			{
				for (int x = 0; x < VISIBLE_CHUNKS_PER_SIDE; x++)
				{
					const Int2 position(x, z);
					this->voxelChunks.getChunkAtIndex(this->voxelChunks.spawnChunk()).init(position, 3);
					this->rig.addChunk(position, 3);
					this->positions.push_back(position);
				}
			}

			std::mt19937 random(2000);
			std::uniform_real_distribution<double> coordinate(0.0, 64.0 * VISIBLE_CHUNKS_PER_SIDE);
			EntityInitInfo initInfo;
			initInfo.defID = defID;
			initInfo.initialAnimStateIndex = 0;
			for (int i = 0; i < VISIBLE_ENTITY_COUNT; i++)
			{
				initInfo.position = Double3(coordinate(random), 0.0, coordinate(random));
				this->rig.create(initInfo);
			}

			this->camera.init(Double3(96.0, 1.0, 96.0), 30.0, 0.0, 60.0, 1.6, 1.0);
		}

		Span<const Int2> getPositions() const { return Span<const Int2>(this->positions.data(), static_cast<int>(this->positions.size())); }
	};

	void EntityVisibility(benchmark::State &state)
	{
		VisibilityScene scene;
		if (scene.rig.renderer == nullptr)
		{
			state.SkipWithError("No renderer.");
			return;
		}

		EntityVisibilityChunkManager visibility;
		visibility.update(scene.getPositions(), scene.getPositions(), Span<const Int2>(), scene.camera, 1.0, scene.voxelChunks,
		                  *scene.rig.entities);
		for (auto _ : state)
		{
			visibility.update(scene.getPositions(), Span<const Int2>(), Span<const Int2>(), scene.camera, 1.0, scene.voxelChunks,
			                  *scene.rig.entities);
			benchmark::DoNotOptimize(visibility.getChunkAtIndex(0).visibleEntities.data());
		}

		state.SetItemsProcessed(state.iterations() * VISIBLE_ENTITY_COUNT);
	}

	// The same boxes each tested against the frustum, without chunk boxes or sorting.
	void EntityVisibilityEveryBox(benchmark::State &state)
	{
		VisibilityScene scene;
		if (scene.rig.renderer == nullptr)
		{
			state.SkipWithError("No renderer.");
			return;
		}

		const EntityChunkManager &entities = *scene.rig.entities;
		const RenderCamera &camera = scene.camera;
		for (auto _ : state)
		{
			int visibleCount = 0;
			for (int i = 0; i < entities.getChunkCount(); i++)
			{
				for (const EntityInstanceID id : entities.getChunkAtIndex(i).entityIDs)
				{
					const EntityInstance &entity = entities.getEntity(id);
					const Double3 &position = entities.getPosition(entity.positionID);
					const BoundingBox3D &localBox = entities.getBoundingBox(entity.bboxID);
					BoundingBox3D box;
					box.init(position + localBox.min, position + localBox.max);
					bool isVisible, isInvisible;
					RendererUtils::getBBoxVisibilityInFrustum(box, camera.worldPoint, camera.forward, camera.leftFrustumNormal,
					                                          camera.rightFrustumNormal, camera.bottomFrustumNormal,
					                                          camera.topFrustumNormal, &isVisible, &isInvisible);
					visibleCount += isInvisible ? 0 : 1;
				}
			}

			benchmark::DoNotOptimize(visibleCount);
		}

		state.SetItemsProcessed(state.iterations() * VISIBLE_ENTITY_COUNT);
	}
} // namespace

// Target: 500 placements in under 5 ms, beside the bodies alone.
BENCHMARK(EntityPlacementsWithBodies)->Unit(benchmark::kMillisecond);
BENCHMARK(AdapterCapsuleBodies)->Unit(benchmark::kMillisecond);

// Target: under 0.5 ms for 2,000 entities in 9 chunks, beside testing every box.
BENCHMARK(EntityVisibility)->Unit(benchmark::kMicrosecond);
BENCHMARK(EntityVisibilityEveryBox)->Unit(benchmark::kMicrosecond);
