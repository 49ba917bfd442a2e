#include <algorithm>
#include <tuple>
#include <vector>

#include "gtest/gtest.h"

#include "Collision/CollisionChunkManager.h"
#include "Physics/Body.h"
#include "Voxels/VoxelBoxCombineChunkManager.h"
#include "Voxels/VoxelCombineUtils.h"
#include "kit/PhysicsWorld.h"
#include "kit/SyntheticVoxels.h"

namespace
{
	// Centre and half extent of each box of a body, sorted by centre.
	std::vector<std::tuple<double, double, double, double, double, double>> getBoxes(const TestKit::PhysicsWorld &world, Physics::BodyID bodyID)
	{
		std::vector<std::tuple<double, double, double, double, double, double>> boxes;
		const Physics::Body *body = world.system.TryGetBody(bodyID);
		if (body == nullptr)
		{
			ADD_FAILURE() << "No body " << bodyID;
			return boxes;
		}

		const Physics::ShapeRef &shape = body->GetShape();
		for (int i = 0; i < shape->GetNumSubShapes(); i++)
		{
			const Physics::Shape::SubShape &subShape = shape->GetSubShape(i);
			const Physics::Vec3 halfExtent = subShape.shape->GetHalfExtent();
			boxes.emplace_back(subShape.position.x, subShape.position.y, subShape.position.z, halfExtent.x, halfExtent.y, halfExtent.z);
		}

		std::sort(boxes.begin(), boxes.end());
		return boxes;
	}
}

// Collision built from the box combiner's boxes: a wall row split by its triggered voxels becomes two solid
// boxes and one sensor box, and a floor slab one box.
TEST(CollisionFromCombinedBoxes, WallsTriggersAndFloorsBecomeWholeBoxes)
{
	TestKit::PhysicsWorld world;
	SpecializedChunkManager<VoxelChunk> voxelChunks;
	VoxelChunk &voxelChunk = voxelChunks.getChunkAtIndex(voxelChunks.spawnChunk());
	TestKit::initAirVoxelChunk(voxelChunk, Int2(0, 0), 3);
	const TestKit::SyntheticVoxelKind wall = TestKit::addVoxelKind(voxelChunk, DovraVoxelType::Wall);
	const TestKit::SyntheticVoxelKind floor = TestKit::addVoxelKind(voxelChunk, DovraVoxelType::Floor);
	VoxelCombineUtils::forEachVoxel(Int3(0, 0, 0), Int3(63, 0, 63), [&](const Int3 &v) { TestKit::setVoxel(voxelChunk, v, floor); });
	VoxelCombineUtils::forEachVoxel(Int3(0, 1, 5), Int3(5, 1, 5), [&](const Int3 &v) { TestKit::setVoxel(voxelChunk, v, wall); });
	for (const int x : { 2, 3 })
	{
		VoxelTriggerDefinition triggerDef;
		triggerDef.text = "A text.";
		voxelChunk.addTriggerDefPosition(voxelChunk.addTriggerDef(std::move(triggerDef)), Int3(x, 1, 5));
	}

	const Int2 position(0, 0);
	const Span<const Int2> positions(&position, 1);
	VoxelBoxCombineChunkManager boxCombine;
	CollisionChunkManager collisionChunks;
	boxCombine.update(positions, Span<const Int2>(), positions, voxelChunks);
	collisionChunks.update(1.0 / 60.0, positions, positions, Span<const Int2>(), 1.0, voxelChunks, boxCombine, world.system);

	using Box = std::tuple<double, double, double, double, double, double>;
	const CollisionChunk &collisionChunk = collisionChunks.getChunkAtPosition(position);
	EXPECT_EQ(getBoxes(world, collisionChunk.wallCompoundBodyID), (std::vector<Box>
	{
		Box(1.0, 1.5, 5.5, 1.0, 0.5, 0.5),
		Box(5.0, 1.5, 5.5, 1.0, 0.5, 0.5),
		Box(32.0, 0.5, 32.0, 32.0, 0.5, 32.0)
	}));
	EXPECT_EQ(getBoxes(world, collisionChunk.sensorCompoundBodyID), (std::vector<Box> { Box(3.0, 1.5, 5.5, 1.0, 0.5, 0.5) }));

	collisionChunks.recycleAllChunks(world.bodies());
}
