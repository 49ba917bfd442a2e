#include "gtest/gtest.h"

#include "Collision/PhysicsBroadPhaseLayerInterface.h"
#include "Collision/PhysicsLayers.h"
#include "Collision/PhysicsObjectLayerPairFilter.h"
#include "Collision/PhysicsObjectVsBroadPhaseLayerFilter.h"
#include "Collision/PhysicsUtils.h"
#include "debug/Debug.h"
#include "kit/PhysicsWorld.h"

namespace
{
	using Physics::BodyID;
	using Physics::Vec3;

	// Row: the searching body's layer; column: the other body's layer.
	constexpr bool LAYER_TABLE[4][4] = {
		{ false, true, false, false },
		{ true, true, true, false },
		{ true, true, true, false },
		{ false, false, true, false },
	};

	TEST(PhysicsLayersTest, BothFiltersFollowTheOneTable)
	{
		const PhysicsObjectLayerPairFilter pairFilter;
		const PhysicsObjectVsBroadPhaseLayerFilter broadPhaseFilter;
		const PhysicsBroadPhaseLayerInterface layerInterface;
		for (int layer1 = 0; layer1 < 4; layer1++)
		{
			for (int layer2 = 0; layer2 < 4; layer2++)
			{
				SCOPED_TRACE(testing::Message() << layer1 << " " << layer2);
				EXPECT_EQ(pairFilter.ShouldCollide(layer1, layer2), LAYER_TABLE[layer1][layer2]);
				EXPECT_EQ(broadPhaseFilter.ShouldCollide(layer1, layerInterface.GetBroadPhaseLayer(layer2)), LAYER_TABLE[layer1][layer2]);
			}
		}

		EXPECT_EQ(layerInterface.GetNumBroadPhaseLayers(), 4);
		EXPECT_FALSE(pairFilter.ShouldCollide(PhysicsLayers::STATIC, PhysicsLayers::SENSOR));
		EXPECT_TRUE(pairFilter.ShouldCollide(PhysicsLayers::SENSOR, PhysicsLayers::STATIC));
		EXPECT_FALSE(pairFilter.ShouldCollide(PhysicsLayers::GHOST, PhysicsLayers::MOVING));
		EXPECT_TRUE(pairFilter.ShouldCollide(PhysicsLayers::GHOST, PhysicsLayers::SENSOR));
	}

	TEST(PhysicsLayersTest, LayersOutsideTheTableAreFatal)
	{
		Debug::setMessageBoxEnabled(false);
		const PhysicsObjectLayerPairFilter pairFilter;
		const PhysicsObjectVsBroadPhaseLayerFilter broadPhaseFilter;
		const PhysicsBroadPhaseLayerInterface layerInterface;
		EXPECT_EXIT(layerInterface.GetBroadPhaseLayer(4), testing::ExitedWithCode(1), "Index '4' out of bounds\\.");
		EXPECT_EXIT(pairFilter.ShouldCollide(4, 1), testing::ExitedWithCode(1),
			"\\[Collision/PhysicsLayerTable\\.cpp\\([0-9]+\\)\\] Assertion failed: Unhandled return: 4");
		EXPECT_EXIT(broadPhaseFilter.ShouldCollide(9, 0), testing::ExitedWithCode(1), "Assertion failed: Unhandled return: 9");
	}

	TEST(PhysicsLayersTest, JobThreadCountFromPlatformThreads)
	{
		const int expected[][2] = { { 0, 1 }, { 1, 1 }, { 2, 1 }, { 3, 1 }, { 4, 2 }, { 5, 2 }, { 6, 3 }, { 8, 3 }, { 64, 3 } };
		for (const auto &pair : expected)
		{
			EXPECT_EQ(PhysicsUtils::getJobThreadCount(pair[0]), pair[1]) << pair[0];
		}
	}

	bool touchesAfterOneFrame(Physics::MotionType otherMotionType, Physics::ObjectLayer searchingLayer, Physics::ObjectLayer otherLayer)
	{
		TestKit::PhysicsWorld world;
		TestKit::RecordingContactListener listener;
		world.system.SetContactListener(&listener);
		const Physics::ShapeRef capsule = TestKit::PhysicsWorld::makeCapsuleShape();
		const BodyID searchingID = world.addDynamic(capsule, Vec3(0.0f, 0.0f, 0.0f), searchingLayer, 0.0f);
		const Physics::BodyCreationSettings settings(capsule, Vec3(0.1f, 0.0f, 0.0f), Physics::Quat::sIdentity(), otherMotionType, otherLayer);
		const BodyID otherID = world.bodies().CreateAndAddBody(settings, Physics::Activation::Activate);
		world.runFrames(1);
		return listener.countAdded(searchingID, otherID) > 0;
	}

	// Two overlapping bodies of every pair of layers. Against a static body only the moving body's row
	// counts; between two moving bodies either one may find the other.
	TEST(PhysicsLayersTest, LayerTableDecidesWhichBodiesTouchPairByPair)
	{
		constexpr bool MOVING_PAIRS[4][4] = {
			{ false, true, true, false },
			{ true, true, true, false },
			{ true, true, true, true },
			{ false, false, true, false },
		};

		for (int layer1 = 0; layer1 < 4; layer1++)
		{
			for (int layer2 = 0; layer2 < 4; layer2++)
			{
				SCOPED_TRACE(testing::Message() << layer1 << " " << layer2);
				EXPECT_EQ(touchesAfterOneFrame(Physics::MotionType::Static, layer1, layer2), LAYER_TABLE[layer1][layer2]);
				EXPECT_EQ(touchesAfterOneFrame(Physics::MotionType::Dynamic, layer1, layer2), MOVING_PAIRS[layer1][layer2]);
			}
		}
	}
}
