#include <vector>

#include "gtest/gtest.h"

#include "Entities/EntityChunkManager.h"
#include "Entities/EntityVisibilityChunkManager.h"
#include "Rendering/RenderCamera.h"
#include "Voxels/VoxelChunk.h"
#include "World/SpecializedChunkManager.h"
#include "kit/EntityRig.h"

namespace
{
	std::vector<EntityInstanceID> getVisibleIDs(const EntityVisibilityChunk &chunk)
	{
		std::vector<EntityInstanceID> ids;
		for (const VisibleEntityEntry &entry : chunk.visibleEntities)
		{
			ids.push_back(entry.id);
		}

		return ids;
	}

	// The camera stands at (100, 1, 32) in chunk (1, 0) looking along +x. Chunk (2, 0) lies wholly ahead,
	// chunk (0, 0) wholly behind, chunk (1, 0) across the eye, chunk (2, 1) off to the side and chunk (1, 1)
	// holds no entity.
	TEST(EntityVisibilityChunkManagerTest, ChunksKeepTheirVisibleEntitiesFarthestFirst)
	{
		TestKit::EntityRig rig;
		ASSERT_TRUE(rig.init());
		EntityDefinition def;
		def.initContainerPile(true, TestKit::makeEntityAnimation({ { "Idle", 1, 1, 0.5, 1.0 } }));
		const int defID = rig.addDefinition(std::move(def));

		SpecializedChunkManager<VoxelChunk> voxelChunks;
		const std::vector<Int2> positions = { Int2(0, 0), Int2(1, 0), Int2(2, 0), Int2(1, 1), Int2(2, 1) };
		for (const Int2 &position : positions)
		{
			voxelChunks.getChunkAtIndex(voxelChunks.spawnChunk()).init(position, 3);
			rig.addChunk(position, 3);
		}

		const auto create = [&](double x, double z)
		{
			EntityInitInfo initInfo;
			initInfo.defID = defID;
			initInfo.position = Double3(x, 0.5, z);
			initInfo.initialAnimStateIndex = 0;
			return rig.create(initInfo);
		};

		const EntityInstanceID near = create(140.0, 32.0);
		const EntityInstanceID far = create(160.0, 30.0);
		const EntityInstanceID middle = create(150.0, 34.0);
		create(10.0, 32.0);
		create(50.0, 20.0);
		const EntityInstanceID ahead = create(120.0, 33.0);
		create(70.0, 32.0);
		create(130.0, 120.0);

		RenderCamera camera;
		camera.init(Double3(100.0, 1.0, 32.0), 90.0, 0.0, 60.0, 1.6, 1.0);
		ASSERT_NEAR(camera.forward.x, 1.0, 1e-12);

		EntityVisibilityChunkManager visibility;
		const Span<const Int2> positionSpan(positions.data(), static_cast<int>(positions.size()));
		visibility.update(positionSpan, positionSpan, Span<const Int2>(), camera, 1.0, voxelChunks, *rig.entities);
		ASSERT_EQ(visibility.getChunkCount(), 5);

		const EntityVisibilityChunk &inside = visibility.getChunkAtPosition(Int2(2, 0));
		EXPECT_EQ(getVisibleIDs(inside), std::vector<EntityInstanceID>({ far, middle, near }));
		EXPECT_EQ(inside.visibleEntities[0].position, Double3(160.0, 0.5, 30.0));
		EXPECT_EQ(inside.entityWorldBBoxes.size(), 3u);
		EXPECT_EQ(inside.bbox.min, Double3(139.75, 0.5, 29.75));
		EXPECT_EQ(inside.bbox.max, Double3(160.25, 1.5, 34.25));
		EXPECT_EQ(inside.getHeight(), 3);

		EXPECT_TRUE(visibility.getChunkAtPosition(Int2(0, 0)).visibleEntities.empty());
		EXPECT_EQ(visibility.getChunkAtPosition(Int2(0, 0)).entityWorldBBoxes.size(), 2u);
		EXPECT_EQ(getVisibleIDs(visibility.getChunkAtPosition(Int2(1, 0))), std::vector<EntityInstanceID>({ ahead }));
		EXPECT_TRUE(visibility.getChunkAtPosition(Int2(2, 1)).visibleEntities.empty());
		EXPECT_TRUE(visibility.getChunkAtPosition(Int2(1, 1)).visibleEntities.empty());
		EXPECT_TRUE(visibility.getChunkAtPosition(Int2(1, 1)).entityWorldBBoxes.empty());

		// Turned round, the camera sees the chunk behind it and only the other entity of its own chunk.
		camera.init(Double3(100.0, 1.0, 32.0), 270.0, 0.0, 60.0, 1.6, 1.0);
		const std::vector<Int2> remaining = { Int2(0, 0), Int2(1, 0), Int2(1, 1), Int2(2, 1) };
		const Int2 freed[] = { Int2(2, 0) };
		visibility.update(Span<const Int2>(remaining.data(), static_cast<int>(remaining.size())), Span<const Int2>(),
		                  Span<const Int2>(freed, 1), camera, 1.0, voxelChunks, *rig.entities);
		EXPECT_EQ(visibility.getChunkCount(), 4);
		EXPECT_EQ(visibility.getChunkAtPosition(Int2(0, 0)).visibleEntities.size(), 2u);
		EXPECT_EQ(visibility.getChunkAtPosition(Int2(0, 0)).visibleEntities[0].position, Double3(10.0, 0.5, 32.0));
		EXPECT_EQ(visibility.getChunkAtPosition(Int2(1, 0)).visibleEntities.size(), 1u);
		EXPECT_NE(visibility.getChunkAtPosition(Int2(1, 0)).visibleEntities[0].id, ahead);
	}
} // namespace
