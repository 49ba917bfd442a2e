#include <vector>

#include "benchmark/benchmark.h"

#include "Assets/TextureManager.h"
#include "Entities/EntityChunkManager.h"
#include "Entities/EntityVisibilityChunkManager.h"
#include "Rendering/RenderCamera.h"
#include "Rendering/RenderEntityManager.h"
#include "kit/EntityRig.h"

// The entity render manager's frame beside the bare cost of the matrices it writes. The rig opens a window:
// run with SDL_VIDEODRIVER=dummy where there is no display.
namespace
{
	constexpr int RENDER_ENTITY_BENCH_COUNT = 1000;

	// 1,000 visible entities of one definition in chunk (0, 0); their keyframe images are missing, so each
	// keyframe gets the stand-in texture.
	struct RenderEntityBenchScene
	{
		TestKit::EntityRig rig { 2 * RENDER_ENTITY_BENCH_COUNT };
		TextureManager textureManager;
		EntityVisibilityChunkManager visibility;
		RenderEntityManager manager;
		RenderCamera camera;
		std::vector<EntityInstanceID> ids;
		const Int2 chunkPosition = Int2(0, 0);

		bool init()
		{
			if (!this->rig.init())
			{
				return false;
			}

			EntityDefinition def;
			def.initContainerPile(true, TestKit::makeEntityAnimation({ { "Idle", 1, 1, 0.5, 1.0 } }));
			const int defID = this->rig.addDefinition(std::move(def));
			this->rig.addChunk(this->chunkPosition);
			EntityVisibilityChunk &visibilityChunk = this->visibility.getChunkAtIndex(this->visibility.spawnChunk());
			visibilityChunk.init(this->chunkPosition, 2);
			for (int i = 0; i < RENDER_ENTITY_BENCH_COUNT; i++)
			{
				EntityInitInfo initInfo;
				initInfo.defID = defID;
				initInfo.position = Double3(1.0 + ((i % 60) * 1.0), 0.0, 1.0 + ((i / 60) * 3.0));
				initInfo.initialAnimStateIndex = 0;
				const EntityInstanceID id = this->rig.create(initInfo);
				if (id < 0)
				{
					return false;
				}

				this->ids.push_back(id);
				visibilityChunk.visibleEntities.push_back(VisibleEntityEntry { id, initInfo.position });
			}

			this->camera.init(Double3(32.0, 1.0, 1.0), 0.0, 0.0, 90.0, 1.6, 1.2);
			this->manager.init(*this->rig.renderer);
			this->update(true);
			return true;
		}

		void update(bool chunkIsNew)
		{
			const Span<const Int2> positions(&this->chunkPosition, 1);
			this->manager.update(positions, chunkIsNew ? positions : Span<const Int2>(), this->camera, 30.0, *this->rig.entities,
			                     this->visibility, this->textureManager, *this->rig.renderer);
		}

		~RenderEntityBenchScene()
		{
			if (this->rig.renderer != nullptr)
			{
				this->manager.shutdown(*this->rig.renderer);
			}
		}
	};

	void RenderEntityUpdate(benchmark::State &state)
	{
		RenderEntityBenchScene scene;
		if (!scene.init())
		{
			state.SkipWithError("Couldn't build the scene.");
			return;
		}

		for (auto _ : state)
		{
			scene.update(false);
			benchmark::DoNotOptimize(scene.manager.getDrawCalls().begin());
		}

		state.SetItemsProcessed(state.iterations() * RENDER_ENTITY_BENCH_COUNT);
	}

	BENCHMARK(RenderEntityUpdate)->Unit(benchmark::kMicrosecond);

	// Only the matrices of the same entities, as the update writes them.
	void RenderEntityMatricesOnly(benchmark::State &state)
	{
		RenderEntityBenchScene scene;
		if (!scene.init())
		{
			state.SkipWithError("Couldn't build the scene.");
			return;
		}

		EntityChunkManager &entities = *scene.rig.entities;
		for (auto _ : state)
		{
			for (const EntityInstanceID id : scene.ids)
			{
				const EntityInstance &entity = entities.getEntity(id);
				entities.getTransformHeap(entity.renderTransformHeapIndex)
				    .matrices.set(entity.renderTransformIndex,
				                  RenderEntityManager::makeBillboardMatrix(entities.getPosition(entity.positionID),
				                                                           scene.camera.floatingOriginPoint, 0.5, 1.0, 30.0));
			}

			benchmark::ClobberMemory();
		}

		state.SetItemsProcessed(state.iterations() * RENDER_ENTITY_BENCH_COUNT);
	}

	BENCHMARK(RenderEntityMatricesOnly)->Unit(benchmark::kMicrosecond);
} // namespace
