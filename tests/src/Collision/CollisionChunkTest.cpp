#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "../World/WorldTestUtils.h"

#include "Collision/CollisionChunk.h"
#include "Collision/CollisionChunkManager.h"
#include "Collision/PhysicsLayers.h"
#include "Physics/Body.h"
#include "World/TransitionDefinition.h"
#include "debug/Debug.h"
#include "kit/VoxelCollisionWorld.h"

using WorldTest::assertionPattern;
using WorldTest::captureStderr;

namespace
{
	using Kind = TestKit::VoxelCollisionWorld::VoxelKind;
	using TestKit::VoxelCollisionWorld;

	// One box of a compound body, in the world.
	struct PlacedBox
	{
		Double3 center;
		Double3 halfExtent;
		double yRotation;

		bool operator<(const PlacedBox &other) const
		{
			return std::tie(this->center.x, this->center.y, this->center.z) < std::tie(other.center.x, other.center.y, other.center.z);
		}
	};

	std::vector<PlacedBox> getBoxes(const VoxelCollisionWorld &world, Physics::BodyID bodyID)
	{
		std::vector<PlacedBox> boxes;
		const Physics::Body *body = world.physics.system.TryGetBody(bodyID);
		if (body == nullptr)
		{
			ADD_FAILURE() << "No body " << bodyID;
			return boxes;
		}

		const Physics::ShapeRef &shape = body->GetShape();
		for (int i = 0; i < shape->GetNumSubShapes(); i++)
		{
			const Physics::Shape::SubShape &subShape = shape->GetSubShape(i);
			EXPECT_EQ(subShape.rotation.x, 0.0);
			EXPECT_EQ(subShape.rotation.z, 0.0);
			EXPECT_EQ(subShape.shape->GetConvexRadius(), 0.02f);
			const double yRotation = 2.0 * std::atan2(subShape.rotation.y, subShape.rotation.w);
			boxes.push_back(PlacedBox { subShape.position, subShape.shape->GetHalfExtent(), yRotation });
		}

		std::sort(boxes.begin(), boxes.end());
		return boxes;
	}

	// The centres of a body's boxes, sorted.
	std::vector<Double3> getCenters(const VoxelCollisionWorld &world, Physics::BodyID bodyID)
	{
		std::vector<Double3> centers;
		for (const PlacedBox &box : getBoxes(world, bodyID))
		{
			centers.push_back(box.center);
		}

		return centers;
	}

	// A unit voxel box's centre at a chunk (0, 0) voxel with ceiling scale 1.
	Double3 unitCenter(int x, int y, int z)
	{
		return Double3(x + 0.5, y + 0.5, z + 0.5);
	}

	void addTrigger(VoxelChunk &chunk, const Int3 &voxel, const std::string &sound, const std::string &text)
	{
		VoxelTriggerDefinition triggerDef;
		triggerDef.soundFilename = sound;
		triggerDef.text = text;
		chunk.addTriggerDefPosition(chunk.addTriggerDef(std::move(triggerDef)), voxel);
	}

	void addTransition(VoxelChunk &chunk, const Int3 &voxel, TransitionType type)
	{
		TransitionDefinition transitionDef;
		transitionDef.type = type;
		chunk.addTransitionDefPosition(chunk.addTransitionDef(std::move(transitionDef)), voxel);
	}

	Kind addDoor(VoxelChunk &chunk, const Int3 &voxel)
	{
		const Kind door = VoxelCollisionWorld::addKind(chunk, DovraVoxelType::Door);
		VoxelCollisionWorld::setVoxel(chunk, voxel, door);
		chunk.addDoorDefPosition(chunk.addDoorDef(VoxelDoorDefinition()), voxel);
		return door;
	}

	void setDoorState(VoxelChunk &chunk, const Int3 &voxel, VoxelDoorAnimationInstance::StateType state)
	{
		int index = chunk.tryGetDoorAnimInstIndex(voxel.x, voxel.y, voxel.z);
		if (index < 0)
		{
			VoxelDoorAnimationInstance animInst;
			animInst.initOpening(voxel.x, voxel.y, voxel.z, 1.0);
			chunk.addDoorAnimInst(std::move(animInst));
			index = chunk.tryGetDoorAnimInstIndex(voxel.x, voxel.y, voxel.z);
		}

		chunk.getDoorAnimInst(index).stateType = state;
		chunk.setDoorAnimInstDirty(voxel.x, voxel.y, voxel.z);
	}

	// Every way a voxel can end up in a body: which body each box goes to, classified by its own voxel.
	TEST(CollisionChunkManager, NewChunkSortsItsBoxesIntoWallDoorAndSensorBodies)
	{
		VoxelCollisionWorld world;
		VoxelChunk &chunk = world.addChunk(Int2(0, 0), 3);
		const Kind wall = VoxelCollisionWorld::addKind(chunk, DovraVoxelType::Wall);
		for (const Int3 &voxel : { Int3(1, 1, 1), Int3(2, 1, 1), Int3(3, 1, 1), Int3(4, 1, 1), Int3(5, 1, 1), Int3(6, 1, 1) })
		{
			VoxelCollisionWorld::setVoxel(chunk, voxel, wall);
		}

		addTrigger(chunk, Int3(2, 1, 1), "", ""); // Neither sound nor text: an ordinary wall.
		addTrigger(chunk, Int3(3, 1, 1), "", "A text."); // Only a sensor, though its collider is on.
		addTransition(chunk, Int3(4, 1, 1), TransitionType::InteriorLevelChange); // Only a sensor.
		addTransition(chunk, Int3(5, 1, 1), TransitionType::EnterInterior); // A wall.
		addTrigger(chunk, Int3(9, 1, 9), "SOUND.VOC", ""); // In an empty voxel: a sensor filling the voxel.
		addDoor(chunk, Int3(7, 1, 1));
		VoxelCollisionWorld::setVoxel(chunk, Int3(8, 1, 1), VoxelCollisionWorld::addKindWithCollider(chunk, DovraVoxelType::Edge, true));
		VoxelCollisionWorld::setVoxel(chunk, Int3(8, 1, 2), VoxelCollisionWorld::addKindWithCollider(chunk, DovraVoxelType::Edge, false));
		VoxelCollisionWorld::setVoxel(chunk, Int3(8, 1, 3),
			VoxelCollisionWorld::addKindWithCollider(chunk, DovraVoxelType::TransparentWall, true));
		VoxelCollisionWorld::setVoxel(chunk, Int3(8, 1, 4),
			VoxelCollisionWorld::addKindWithCollider(chunk, DovraVoxelType::TransparentWall, false));

		world.update();

		const CollisionChunk &collisionChunk = world.collisionChunks.getChunkAtPosition(Int2(0, 0));
		EXPECT_EQ(collisionChunk.getHeight(), 3);
		EXPECT_EQ(getCenters(world, collisionChunk.wallCompoundBodyID),
			(std::vector<Double3> { unitCenter(1, 1, 1), unitCenter(2, 1, 1), unitCenter(5, 1, 1), unitCenter(6, 1, 1),
				unitCenter(8, 1, 1), unitCenter(8, 1, 3) }));
		EXPECT_EQ(getCenters(world, collisionChunk.doorCompoundBodyID), (std::vector<Double3> { unitCenter(7, 1, 1) }));
		EXPECT_EQ(getCenters(world, collisionChunk.sensorCompoundBodyID),
			(std::vector<Double3> { unitCenter(3, 1, 1), unitCenter(4, 1, 1), unitCenter(9, 1, 9) }));
		EXPECT_EQ(world.physics.system.GetNumBodies(), 3);

		struct Expected
		{
			Physics::BodyID bodyID;
			Physics::ObjectLayer layer;
			bool isSensor;
			bool enhancedInternalEdgeRemoval;
		};

		for (const Expected &expected : { Expected { collisionChunk.wallCompoundBodyID, PhysicsLayers::STATIC, false, true },
			Expected { collisionChunk.doorCompoundBodyID, PhysicsLayers::STATIC, false, false },
			Expected { collisionChunk.sensorCompoundBodyID, PhysicsLayers::SENSOR, true, false } })
		{
			const Physics::Body &body = *world.physics.system.TryGetBody(expected.bodyID);
			EXPECT_TRUE(body.IsStatic());
			EXPECT_TRUE(body.IsInBroadPhase());
			EXPECT_EQ(body.GetPosition(), Physics::Vec3());
			EXPECT_EQ(body.GetObjectLayer(), expected.layer);
			EXPECT_EQ(body.IsSensor(), expected.isSensor);
			EXPECT_EQ(body.GetEnhancedInternalEdgeRemoval(), expected.enhancedInternalEdgeRemoval);
			EXPECT_FLOAT_EQ(body.GetFriction(), 0.2f);
		}
	}

	TEST(CollisionChunkManager, BoxesAreSizedByScaleTypeAndCeilingScaleAndPlacedAtTheirVoxelRun)
	{
		struct Case
		{
			const char *name;
			Int2 chunk;
			VoxelBoxShapeDefinition shapeBox;
			VoxelShapeScaleType scaleType;
			double ceilingScale;
			Int3 min, max;
			PlacedBox expected;
		};

		const Case cases[] =
		{
			{ "wall run along X", Int2(2, -1), { 1.0, 1.0, 1.0, 0.0, 0.0 }, VoxelShapeScaleType::ScaledFromMin, 1.5,
				Int3(4, 1, 7), Int3(6, 1, 7), { Double3(128.0 + 5.5, 2.25, -64.0 + 7.5), Double3(1.5, 0.75, 0.5), 0.0 } },
			// Height over several rows: (y1 - y0) * s plus the scaled top minus the scaled offset.
			{ "platform over rows", Int2(0, 0), { 1.0, 0.5, 1.0, 0.25, 0.0 }, VoxelShapeScaleType::ScaledFromMin, 2.0,
				Int3(3, 1, 3), Int3(3, 2, 4), { Double3(3.5, 2.5 + 1.5, 4.0), Double3(0.5, 1.5, 1.0), 0.0 } },
			{ "unscaled", Int2(0, 0), { 1.0, 0.5, 1.0, 0.25, 0.0 }, VoxelShapeScaleType::UnscaledFromMin, 2.0,
				Int3(3, 1, 3), Int3(3, 1, 3), { Double3(3.5, 2.5, 3.5), Double3(0.5, 0.25, 0.5), 0.0 } },
			{ "hanging from the ceiling", Int2(0, 0), { 1.0, 1.0, 1.0, 0.0, 0.0 }, VoxelShapeScaleType::UnscaledFromMax, 2.0,
				Int3(3, 1, 3), Int3(3, 1, 3), { Double3(3.5, 2.0 + 1.21875 + 0.390625, 3.5), Double3(0.5, 0.390625, 0.5), 0.0 } },
			// A narrower shape keeps the centre of its voxel run.
			{ "thin and turned", Int2(-1, 0), { 0.5, 1.0, 0.25, 0.0, 0.3 }, VoxelShapeScaleType::ScaledFromMin, 1.0,
				Int3(10, 0, 20), Int3(11, 0, 20), { Double3(-64.0 + 11.0, 0.5, 20.5), Double3(0.5, 0.5, 0.125), 0.3 } },
		};

		for (const Case &testCase : cases)
		{
			SCOPED_TRACE(testCase.name);
			VoxelCollisionWorld world(testCase.ceilingScale);
			world.makeBoxesFromVoxels = false;
			VoxelChunk &chunk = world.addChunk(testCase.chunk, 4);
			const Kind kind = VoxelCollisionWorld::addKind(chunk, DovraVoxelType::Raised, testCase.shapeBox, testCase.scaleType);
			for (int z = testCase.min.z; z <= testCase.max.z; z++)
			{
				for (int y = testCase.min.y; y <= testCase.max.y; y++)
				{
					for (int x = testCase.min.x; x <= testCase.max.x; x++)
					{
						VoxelCollisionWorld::setVoxel(chunk, Int3(x, y, z), kind);
					}
				}
			}

			world.combinedBoxes.setBoxes(testCase.chunk, { VoxelBoxCombineResult { testCase.min, testCase.max } });
			world.update();

			const CollisionChunk &collisionChunk = world.collisionChunks.getChunkAtPosition(testCase.chunk);
			const std::vector<PlacedBox> boxes = getBoxes(world, collisionChunk.wallCompoundBodyID);
			ASSERT_EQ(boxes.size(), 1u);
			for (int axis = 0; axis < 3; axis++)
			{
				const double *actualCenter = &boxes[0].center.x;
				const double *expectedCenter = &testCase.expected.center.x;
				const double *actualHalf = &boxes[0].halfExtent.x;
				const double *expectedHalf = &testCase.expected.halfExtent.x;
				EXPECT_NEAR(actualCenter[axis], expectedCenter[axis], 1e-12) << "axis " << axis;
				EXPECT_NEAR(actualHalf[axis], expectedHalf[axis], 1e-12) << "axis " << axis;
			}

			EXPECT_NEAR(boxes[0].yRotation, testCase.expected.yRotation, 1e-12);
			EXPECT_EQ(collisionChunk.doorCompoundBodyID, Physics::INVALID_BODY_ID);
			EXPECT_EQ(collisionChunk.sensorCompoundBodyID, Physics::INVALID_BODY_ID);
		}
	}

	TEST(CollisionChunkManager, ChunkWithoutBoxesGetsNoBodies)
	{
		VoxelCollisionWorld world;
		VoxelChunk &chunk = world.addChunk(Int2(0, 0), 3);
		// A transparent wall without a collider has a box but belongs to no body.
		VoxelCollisionWorld::setVoxel(chunk, Int3(1, 1, 1),
			VoxelCollisionWorld::addKindWithCollider(chunk, DovraVoxelType::TransparentWall, false));
		world.addChunk(Int2(1, 0), 3);
		world.update();

		for (const Int2 &position : { Int2(0, 0), Int2(1, 0) })
		{
			const CollisionChunk &collisionChunk = world.collisionChunks.getChunkAtPosition(position);
			EXPECT_EQ(collisionChunk.wallCompoundBodyID, Physics::INVALID_BODY_ID);
			EXPECT_EQ(collisionChunk.doorCompoundBodyID, Physics::INVALID_BODY_ID);
			EXPECT_EQ(collisionChunk.sensorCompoundBodyID, Physics::INVALID_BODY_ID);
		}

		EXPECT_EQ(world.physics.system.GetNumBodies(), 0);
	}

	TEST(CollisionChunkManager, ShapeChangesRebuildWallsAndSensorsAndDoorMovesRebuildDoors)
	{
		VoxelCollisionWorld world;
		VoxelChunk &chunk = world.addChunk(Int2(0, 0), 3);
		const Kind wall = VoxelCollisionWorld::addKind(chunk, DovraVoxelType::Wall);
		VoxelCollisionWorld::setVoxel(chunk, Int3(1, 1, 1), wall);
		VoxelCollisionWorld::setVoxel(chunk, Int3(2, 1, 1), wall);
		addTrigger(chunk, Int3(5, 1, 5), "", "Text.");
		const Int3 doorVoxel(4, 1, 1);
		addDoor(chunk, doorVoxel);
		world.update();

		const CollisionChunk &collisionChunk = world.collisionChunks.getChunkAtPosition(Int2(0, 0));
		auto getShape = [&](Physics::BodyID bodyID) { return world.physics.system.TryGetBody(bodyID)->GetShape(); };
		const Physics::BodyID doorBodyID = collisionChunk.doorCompoundBodyID;
		const Physics::ShapeRef doorShape = getShape(doorBodyID);

		// A wall voxel removed and one added: the wall body is made anew from all boxes; the door stays.
		VoxelCollisionWorld::setVoxel(chunk, Int3(1, 1, 1), Kind { 0, 0 });
		VoxelCollisionWorld::setVoxel(chunk, Int3(3, 1, 3), wall);
		world.update();
		EXPECT_EQ(getCenters(world, collisionChunk.wallCompoundBodyID), (std::vector<Double3> { unitCenter(2, 1, 1), unitCenter(3, 1, 3) }));
		EXPECT_EQ(getCenters(world, collisionChunk.sensorCompoundBodyID), (std::vector<Double3> { unitCenter(5, 1, 5) }));
		EXPECT_EQ(collisionChunk.doorCompoundBodyID, doorBodyID);
		EXPECT_EQ(getShape(doorBodyID), doorShape);

		// The door opening: out of the door body, and being a door, not in the wall body either. Walls stay.
		const Physics::BodyID wallBodyID = collisionChunk.wallCompoundBodyID;
		const Physics::ShapeRef wallShape = getShape(wallBodyID);
		for (const VoxelDoorAnimationInstance::StateType state : { VoxelDoorAnimationInstance::StateType::Opening,
			VoxelDoorAnimationInstance::StateType::Open, VoxelDoorAnimationInstance::StateType::Closing })
		{
			setDoorState(chunk, doorVoxel, state);
			world.update();
			EXPECT_EQ(collisionChunk.doorCompoundBodyID, Physics::INVALID_BODY_ID);
			EXPECT_FALSE(world.collisionChunks.getChunkAtPosition(Int2(0, 0)).isColliderEnabled(doorVoxel.x, doorVoxel.y, doorVoxel.z));
			EXPECT_EQ(collisionChunk.wallCompoundBodyID, wallBodyID);
			EXPECT_EQ(getShape(wallBodyID), wallShape);
		}

		EXPECT_EQ(world.physics.system.GetNumBodies(), 2);

		// Shut again in the frame the animation reaches Closed.
		setDoorState(chunk, doorVoxel, VoxelDoorAnimationInstance::StateType::Closed);
		world.update();
		EXPECT_EQ(getCenters(world, collisionChunk.doorCompoundBodyID), (std::vector<Double3> { unitCenter(4, 1, 1) }));
		EXPECT_TRUE(collisionChunk.isColliderEnabled(doorVoxel.x, doorVoxel.y, doorVoxel.z));
		EXPECT_EQ(world.physics.system.GetNumBodies(), 3);
	}

	TEST(CollisionChunkManager, FreedChunksAndSceneChangesDestroyTheirBodies)
	{
		VoxelCollisionWorld world;
		for (const Int2 &position : { Int2(0, 0), Int2(1, 0), Int2(0, 1) })
		{
			VoxelChunk &chunk = world.addChunk(position, 3);
			VoxelCollisionWorld::setVoxel(chunk, Int3(1, 1, 1), VoxelCollisionWorld::addKind(chunk, DovraVoxelType::Wall));
			addDoor(chunk, Int3(2, 1, 1));
		}

		world.update();
		EXPECT_EQ(world.physics.system.GetNumBodies(), 6);
		const Physics::BodyID leavingWallID = world.collisionChunks.getChunkAtPosition(Int2(1, 0)).wallCompoundBodyID;

		world.removeChunk(Int2(1, 0));
		world.update();
		EXPECT_EQ(world.collisionChunks.getChunkCount(), 2);
		EXPECT_EQ(world.collisionChunks.tryGetChunkIndex(Int2(1, 0)), -1);
		EXPECT_EQ(world.collisionChunks.getPooledChunkCount(), 0);
		EXPECT_EQ(world.physics.system.GetNumBodies(), 4);
		EXPECT_EQ(world.physics.system.TryGetBody(leavingWallID), nullptr);

		// A chunk that comes back gets fresh bodies.
		VoxelChunk &chunk = world.addChunk(Int2(1, 0), 3);
		VoxelCollisionWorld::setVoxel(chunk, Int3(9, 1, 9), VoxelCollisionWorld::addKind(chunk, DovraVoxelType::Wall));
		world.update();
		EXPECT_EQ(getCenters(world, world.collisionChunks.getChunkAtPosition(Int2(1, 0)).wallCompoundBodyID),
			(std::vector<Double3> { Double3(64.0 + 9.5, 1.5, 9.5) }));
		EXPECT_EQ(world.physics.system.GetNumBodies(), 5);

		world.collisionChunks.recycleAllChunks(world.physics.bodies());
		EXPECT_EQ(world.collisionChunks.getChunkCount(), 0);
		EXPECT_EQ(world.physics.system.GetNumBodies(), 0);
	}

	TEST(CollisionChunkManager, BodyLimitLeavesTheCategoryWithoutABody)
	{
		VoxelCollisionWorld world(1.0, 1);
		VoxelChunk &chunk = world.addChunk(Int2(0, 0), 3);
		VoxelCollisionWorld::setVoxel(chunk, Int3(1, 1, 1), VoxelCollisionWorld::addKind(chunk, DovraVoxelType::Wall));
		addDoor(chunk, Int3(2, 1, 1));
		const std::string log = captureStderr([&]() { world.update(); });

		const CollisionChunk &collisionChunk = world.collisionChunks.getChunkAtPosition(Int2(0, 0));
		EXPECT_NE(collisionChunk.wallCompoundBodyID, Physics::INVALID_BODY_ID);
		EXPECT_EQ(collisionChunk.doorCompoundBodyID, Physics::INVALID_BODY_ID);
		EXPECT_NE(log.find("Couldn't create door body for chunk (0, 0)."), std::string::npos) << log;
	}

	// The player walks against walls but passes through a sensor voxel, which only reports the contact.
	TEST(CollisionChunkManager, BodiesStopMovingBodiesAndSensorsOnlyReportThem)
	{
		TestKit::RecordingContactListener listener; // Outlives the world, which reports removed contacts when it goes.
		VoxelCollisionWorld world;
		world.physics.system.SetContactListener(&listener);
		VoxelChunk &chunk = world.addChunk(Int2(0, 0), 3);
		const Kind floor = VoxelCollisionWorld::addKind(chunk, DovraVoxelType::Floor);
		for (int z = 0; z < 6; z++)
		{
			for (int x = 0; x < 6; x++)
			{
				VoxelCollisionWorld::setVoxel(chunk, Int3(x, 0, z), floor);
			}
		}

		addTrigger(chunk, Int3(2, 1, 2), "SOUND.VOC", "");
		world.update();

		const CollisionChunk &collisionChunk = world.collisionChunks.getChunkAtPosition(Int2(0, 0));
		const Physics::BodyID capsuleID = world.physics.addDynamic(TestKit::PhysicsWorld::makeCapsuleShape(), Physics::Vec3(2.5, 2.5, 2.5),
			PhysicsLayers::MOVING);
		world.physics.runFrames(120);

		EXPECT_NEAR(world.physics.bodies().GetPosition(capsuleID).y, 1.0 + 0.2 + 0.038281247, 0.01);
		EXPECT_EQ(listener.countAdded(collisionChunk.sensorCompoundBodyID, capsuleID), 1);
		EXPECT_GE(listener.countAdded(collisionChunk.wallCompoundBodyID, capsuleID), 1);
	}

	TEST(CollisionChunkManager, CollidersFollowTraitsAndDoorStates)
	{
		struct Case
		{
			const char *name;
			DovraVoxelType type;
			bool collides; // For transparent walls and edges.
			int doorState; // -1: no door animation.
			bool expected;
		};

		const Case cases[] =
		{
			{ "air", DovraVoxelType::None, false, -1, false },
			{ "wall", DovraVoxelType::Wall, false, -1, true },
			{ "floor", DovraVoxelType::Floor, false, -1, true },
			{ "chasm", DovraVoxelType::Chasm, false, -1, true },
			{ "glass", DovraVoxelType::TransparentWall, true, -1, true },
			{ "glass without collider", DovraVoxelType::TransparentWall, false, -1, false },
			{ "edge", DovraVoxelType::Edge, true, -1, true },
			{ "edge without collider", DovraVoxelType::Edge, false, -1, false },
			{ "door", DovraVoxelType::Door, false, -1, true },
			{ "closed door", DovraVoxelType::Door, false, 0, true },
			{ "opening door", DovraVoxelType::Door, false, 1, false },
			{ "open door", DovraVoxelType::Door, false, 2, false },
			{ "closing door", DovraVoxelType::Door, false, 3, false },
		};

		for (const Case &testCase : cases)
		{
			SCOPED_TRACE(testCase.name);
			VoxelChunk voxelChunk;
			voxelChunk.init(Int2(0, 0), 2);
			voxelChunk.addShapeDef(VoxelShapeDefinition());
			voxelChunk.addTraitsDef(VoxelTraitsDefinition());
			const bool hasColliderFlag = (testCase.type == DovraVoxelType::TransparentWall) || (testCase.type == DovraVoxelType::Edge);
			const Kind kind = hasColliderFlag ? VoxelCollisionWorld::addKindWithCollider(voxelChunk, testCase.type, testCase.collides) :
				VoxelCollisionWorld::addKind(voxelChunk, testCase.type);
			VoxelCollisionWorld::setVoxel(voxelChunk, Int3(63, 1, 63), kind);
			if (testCase.doorState >= 0)
			{
				setDoorState(voxelChunk, Int3(63, 1, 63), static_cast<VoxelDoorAnimationInstance::StateType>(testCase.doorState));
			}

			CollisionChunk collisionChunk;
			collisionChunk.init(Int2(0, 0), 2);
			CollisionChunkManager::populateChunkShapeDefs(collisionChunk, voxelChunk);
			CollisionChunkManager::populateChunkEnabledColliders(collisionChunk, voxelChunk);
			EXPECT_EQ(collisionChunk.isColliderEnabled(63, 1, 63), testCase.expected);
			EXPECT_FALSE(collisionChunk.isColliderEnabled(0, 0, 0));
		}
	}

	TEST(CollisionChunkManager, ShapeMappingsLastForTheChunkAndOnlyNewShapesAreAppended)
	{
		VoxelChunk voxelChunk;
		voxelChunk.init(Int2(0, 0), 2);
		voxelChunk.addShapeDef(VoxelShapeDefinition());
		voxelChunk.addTraitsDef(VoxelTraitsDefinition());
		const Kind wall = VoxelCollisionWorld::addKind(voxelChunk, DovraVoxelType::Wall);
		const Kind platform = VoxelCollisionWorld::addKind(voxelChunk, DovraVoxelType::Raised, { 1.0, 0.25, 0.75, 0.5, 0.1 });
		VoxelCollisionWorld::setVoxel(voxelChunk, Int3(5, 1, 0), platform);
		VoxelCollisionWorld::setVoxel(voxelChunk, Int3(6, 1, 0), wall);
		VoxelCollisionWorld::setVoxel(voxelChunk, Int3(7, 1, 0), platform);

		CollisionChunk collisionChunk;
		collisionChunk.init(Int2(0, 0), 2);
		EXPECT_EQ(collisionChunk.getCollisionShapeDefCount(), 1);
		EXPECT_EQ(collisionChunk.getCollisionShapeDef(0).type, CollisionShapeType::None);
		CollisionChunkManager::populateChunkShapeDefs(collisionChunk, voxelChunk);

		// Shapes in the order first met: z outer, x inner.
		ASSERT_EQ(collisionChunk.getCollisionShapeDefCount(), 3);
		EXPECT_EQ(collisionChunk.getCollisionShapeDefID(5, 1, 0), 1);
		EXPECT_EQ(collisionChunk.getCollisionShapeDefID(6, 1, 0), 2);
		EXPECT_EQ(collisionChunk.getCollisionShapeDefID(7, 1, 0), 1);
		EXPECT_EQ(collisionChunk.getCollisionShapeDefID(0, 0, 0), 0);
		const CollisionShapeDefinition &platformDef = collisionChunk.getCollisionShapeDef(1);
		EXPECT_EQ(platformDef.type, CollisionShapeType::Box);
		EXPECT_EQ(platformDef.box.width, 1.0);
		EXPECT_EQ(platformDef.box.height, 0.25);
		EXPECT_EQ(platformDef.box.depth, 0.75);
		EXPECT_EQ(platformDef.box.yOffset, 0.5);
		EXPECT_EQ(platformDef.box.yRotation, 0.1);

		VoxelCollisionWorld::setVoxel(voxelChunk, Int3(5, 1, 0), wall);
		VoxelCollisionWorld::setVoxel(voxelChunk, Int3(7, 1, 0), Kind { 0, 0 });
		CollisionChunkManager::populateChunkShapeDefs(collisionChunk, voxelChunk);
		EXPECT_EQ(collisionChunk.getCollisionShapeDefCount(), 3);
		EXPECT_EQ(collisionChunk.getCollisionShapeDefID(5, 1, 0), 2);
		EXPECT_EQ(collisionChunk.getCollisionShapeDefID(7, 1, 0), 0);

		const Kind pillar = VoxelCollisionWorld::addKind(voxelChunk, DovraVoxelType::Wall, { 0.5, 1.0, 0.5, 0.0, 0.0 });
		VoxelCollisionWorld::setVoxel(voxelChunk, Int3(63, 0, 63), pillar);
		CollisionChunkManager::populateChunkShapeDefs(collisionChunk, voxelChunk);
		EXPECT_EQ(collisionChunk.getCollisionShapeDefCount(), 4);
		EXPECT_EQ(collisionChunk.getCollisionShapeDefID(63, 0, 63), 3);

		collisionChunk.clear();
		EXPECT_EQ(collisionChunk.getCollisionShapeDefCount(), 0);
		EXPECT_FALSE(collisionChunk.isInitialized());
	}

	TEST(CollisionChunkManager, BrokenInvariantsAreFatal)
	{
		Debug::setMessageBoxEnabled(false);

		// A new chunk position without its voxel chunk.
		EXPECT_EXIT(
			{
				TestKit::PhysicsWorld physics;
				SpecializedChunkManager<VoxelChunk> voxelChunks;
				TestKit::CombinedBoxes boxes;
				CollisionChunkManager manager;
				const Int2 position(3, 4);
				manager.update(0.0, Span<const Int2>(&position, 1), Span<const Int2>(&position, 1), Span<const Int2>(), 1.0, voxelChunks,
					boxes, physics.system);
			},
			testing::ExitedWithCode(1), "Chunk \\(3, 4\\) not found\\.(.|\n)*Index '-1' out of bounds\\.");

		// Recycling a chunk whose bodies still exist.
		EXPECT_EXIT(
			{
				CollisionChunk chunk;
				chunk.init(Int2(0, 0), 1);
				chunk.doorCompoundBodyID = 5;
				chunk.clear();
			},
			testing::ExitedWithCode(1), assertionPattern("this->doorCompoundBodyID == Physics::INVALID_BODY_ID"));

		EXPECT_EXIT(CollisionShapeDefinition().initBox(1.0, 0.0, 1.0, 0.0, 0.0), testing::ExitedWithCode(1),
			assertionPattern("height > 0.0"));

		// A voxel shape kind collision has no shape for.
		EXPECT_EXIT(
			{
				VoxelChunk voxelChunk;
				voxelChunk.init(Int2(0, 0), 1);
				voxelChunk.addShapeDef(VoxelShapeDefinition());
				VoxelShapeDefinition shapeDef;
				shapeDef.type = static_cast<VoxelShapeType>(4);
				voxelChunk.setShapeDefID(0, 0, 0, voxelChunk.addShapeDef(std::move(shapeDef)));
				CollisionChunk chunk;
				chunk.init(Int2(0, 0), 1);
				CollisionChunkManager::populateChunkShapeDefs(chunk, voxelChunk);
			},
			testing::ExitedWithCode(1), "Not implemented: 4\n");
	}
}
