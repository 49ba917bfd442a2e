#include <array>
#include <cmath>
#include <numbers>
#include <random>
#include <set>

#include "gtest/gtest.h"

#include "Collision/PhysicsLayers.h"
#include "Collision/PhysicsUtils.h"
#include "Physics/Body.h"
#include "Physics/BodyActivationListener.h"
#include "Physics/BoxShapeSettings.h"
#include "Physics/CapsuleShapeSettings.h"
#include "Physics/PhysicsSystem.h"
#include "Physics/StaticCompoundShapeSettings.h"
#include "debug/Debug.h"
#include "kit/PhysicsWorld.h"

namespace
{
	using Physics::Activation;
	using Physics::BodyID;
	using Physics::MotionType;
	using Physics::Vec3;
	using TestKit::PhysicsWorld;

	constexpr float CAPSULE_HALF_HEIGHT = 0.2f + 0.038281247f;

	Physics::ShapeRef makeBox(const Vec3 &halfExtent)
	{
		const Physics::ShapeResult result = Physics::BoxShapeSettings(halfExtent, 0.02f).Create();
		EXPECT_TRUE(result.IsValid()) << result.GetError();
		return result.Get();
	}

	class RecordingActivationListener : public Physics::BodyActivationListener
	{
	public:
		std::vector<BodyID> activated;
		std::vector<BodyID> deactivated;

		void OnBodyActivated(const BodyID &bodyID, uint64_t) override { this->activated.push_back(bodyID); }
		void OnBodyDeactivated(const BodyID &bodyID, uint64_t) override { this->deactivated.push_back(bodyID); }
	};

	TEST(PhysicsSystemTest, CapsuleFallsOntoCompoundFloorAndRestsOnTheBoxBelowIt)
	{
		PhysicsWorld world;
		TestKit::RecordingContactListener listener;
		world.system.SetContactListener(&listener);
		const BodyID floorID = world.addStatic(PhysicsWorld::makeVoxelFloorShape(0, 0, 3, 3, 0.0f), PhysicsLayers::STATIC);
		const BodyID capsuleID = world.addDynamic(PhysicsWorld::makeCapsuleShape(), Vec3(1.5f, 2.0f, 2.5f), PhysicsLayers::MOVING);

		world.runFrames(180);

		const Vec3 position = world.bodies().GetPosition(capsuleID);
		EXPECT_NEAR(position.x, 1.5f, 1e-3f);
		EXPECT_NEAR(position.y, CAPSULE_HALF_HEIGHT, 0.01f);
		EXPECT_NEAR(position.z, 2.5f, 1e-3f);
		EXPECT_NEAR(world.bodies().GetLinearVelocity(capsuleID).length(), 0.0f, 0.05f);

		// The first contact is with the box right under the capsule, named by its centre.
		ASSERT_FALSE(listener.added.empty());
		const TestKit::RecordingContactListener::Added &first = listener.added.front();
		EXPECT_EQ(first.bodyID1, floorID);
		EXPECT_EQ(first.bodyID2, capsuleID);
		EXPECT_EQ(first.manifold.subShapeID1, 2 * 4 + 1);
		EXPECT_EQ(first.subShapeCenter1, Vec3(1.5f, -0.5f, 2.5f));
		EXPECT_EQ(first.manifold.subShapeID2, Physics::EMPTY_SUB_SHAPE_ID);
		EXPECT_GT(first.manifold.worldSpaceNormal.y, 0.99f); // From the floor up to the capsule.
	}

	// A body crossing a box at constant speed: a sensor reports the crossing once and lets it through, a solid
	// box stops it.
	TEST(PhysicsSystemTest, SensorReportsOneContactAndDoesNotStopTheBody)
	{
		struct Case
		{
			bool isSensor;
			bool passesThrough;
		};

		for (const Case &c : { Case { true, true }, Case { false, false } })
		{
			SCOPED_TRACE(c.isSensor);
			PhysicsWorld world;
			TestKit::RecordingContactListener listener;
			world.system.SetContactListener(&listener);

			Physics::StaticCompoundShapeSettings compound;
			compound.AddShape(Vec3(0.5f, 0.5f, 0.5f), Physics::Quat::sIdentity(), Physics::BoxShapeSettings(Vec3(0.5f, 0.5f, 0.5f), 0.02f));
			const Physics::ObjectLayer layer = c.isSensor ? PhysicsLayers::SENSOR : PhysicsLayers::STATIC;
			const BodyID boxID = world.addStatic(compound.Create().Get(), layer, c.isSensor);
			const BodyID movingID = world.addDynamic(PhysicsWorld::makeCapsuleShape(), Vec3(-2.0f, 0.5f, 0.5f), PhysicsLayers::MOVING, 0.0f);
			world.bodies().SetLinearVelocity(movingID, Vec3(2.0f, 0.0f, 0.0f));

			world.runFrames(180);

			const float x = world.bodies().GetPosition(movingID).x;
			EXPECT_EQ(listener.countAdded(boxID, movingID), 1);
			if (c.passesThrough)
			{
				EXPECT_NEAR(x, 4.0f, 1e-3f);
				EXPECT_EQ(world.bodies().GetLinearVelocity(movingID), Vec3(2.0f, 0.0f, 0.0f));
				EXPECT_EQ(listener.countRemoved(boxID, movingID), 1);
				EXPECT_EQ(listener.added.front().subShapeCenter1, Vec3(0.5f, 0.5f, 0.5f));
			}
			else
			{
				EXPECT_LT(x, -0.15f);
			}
		}
	}

	TEST(PhysicsSystemTest, BodyLimitRefusesOneMoreBodyUntilOneIsDestroyed)
	{
		PhysicsWorld world(PhysicsUtils::MAX_BODIES);
		const Physics::ShapeRef box = makeBox(Vec3(0.5f, 0.5f, 0.5f));
		const Physics::BodyCreationSettings settings(box, Vec3(), Physics::Quat::sIdentity(), MotionType::Static, PhysicsLayers::STATIC);

		BodyID lastID = Physics::INVALID_BODY_ID;
		for (int i = 0; i < PhysicsUtils::MAX_BODIES; i++)
		{
			lastID = world.bodies().CreateBody(settings);
			ASSERT_NE(lastID, Physics::INVALID_BODY_ID) << i;
		}

		EXPECT_EQ(lastID, PhysicsUtils::MAX_BODIES - 1);
		EXPECT_EQ(world.system.GetNumBodies(), 250000);
		EXPECT_EQ(world.bodies().CreateBody(settings), Physics::INVALID_BODY_ID);
		EXPECT_EQ(world.bodies().CreateAndAddBody(settings, Activation::Activate), Physics::INVALID_BODY_ID);

		world.bodies().DestroyBody(1234);
		EXPECT_EQ(world.system.TryGetBody(1234), nullptr);
		EXPECT_EQ(world.bodies().CreateBody(settings), 1234);
		EXPECT_EQ(world.bodies().CreateBody(settings), Physics::INVALID_BODY_ID);
	}

	// Velocity after one frame of 1/60 s for the game's damping and gravity laws:
	// each sub-step v = (v + g * gravityFactor * dt) * max(0, 1 - damping * dt).
	TEST(PhysicsSystemTest, DampingAndGravityFactorFollowTheGameLaws)
	{
		struct Case
		{
			float damping;
			float gravityFactor;
			int steps;
			float expectedX;
			float expectedY;
		};

		const float f = 1.0f - (10.0f / 240.0f);
		const Case cases[] = {
			{ 0.0f, 0.0f, 4, 1.0f, 0.0f },
			{ 10.0f, 0.0f, 4, f * f * f * f, 0.0f },
			{ 120.0f, 0.0f, 1, 0.0f, 0.0f }, // 1 - 120/60 is negative: the velocity stops.
			{ 0.0f, 0.02f, 4, 1.0f, -9.81f * 0.02f / 60.0f },
			{ 0.0f, 1.0f, 1, 1.0f, -9.81f / 60.0f },
		};

		for (const Case &c : cases)
		{
			SCOPED_TRACE(testing::Message() << c.damping << " " << c.gravityFactor << " " << c.steps);
			PhysicsWorld world;
			Physics::BodyCreationSettings settings(PhysicsWorld::makeCapsuleShape(), Vec3(), Physics::Quat::sIdentity(), MotionType::Dynamic,
				PhysicsLayers::MOVING);
			settings.linearDamping = c.damping;
			settings.gravityFactor = c.gravityFactor;
			settings.linearVelocity = Vec3(1.0f, 0.0f, 0.0f);
			const BodyID bodyID = world.bodies().CreateAndAddBody(settings, Activation::Activate);

			world.system.Update(1.0f / 60.0f, c.steps);

			const Vec3 v = world.bodies().GetLinearVelocity(bodyID);
			EXPECT_NEAR(v.x, c.expectedX, 1e-5f);
			EXPECT_NEAR(v.y, c.expectedY, 1e-5f);
		}
	}

	TEST(PhysicsSystemTest, GravityFactorCanChangeAfterCreation)
	{
		PhysicsWorld world;
		const BodyID bodyID = world.addDynamic(PhysicsWorld::makeCapsuleShape(), Vec3(), PhysicsLayers::MOVING, 0.0f);
		world.bodies().SetGravityFactor(bodyID, 0.5f);
		world.system.SetGravity(Vec3(0.0f, -2.0f, 0.0f));
		world.runFrames(60);
		EXPECT_NEAR(world.bodies().GetLinearVelocity(bodyID).y, -1.0f, 1e-4f);
		EXPECT_EQ(world.bodies().GetGravityFactor(bodyID), 0.5f);
	}

	TEST(PhysicsSystemTest, KinematicBodyMovesByItsVelocityAndPushesDynamicBodies)
	{
		PhysicsWorld world;
		Physics::BodyCreationSettings settings(makeBox(Vec3(0.5f, 0.5f, 0.5f)), Vec3(0.0f, 0.0f, 0.0f), Physics::Quat::sIdentity(),
			MotionType::Kinematic, PhysicsLayers::MOVING);
		const BodyID kinematicID = world.bodies().CreateAndAddBody(settings, Activation::Activate);
		world.bodies().SetLinearVelocity(kinematicID, Vec3(1.0f, 0.0f, 0.0f));
		const BodyID pushedID = world.addDynamic(PhysicsWorld::makeCapsuleShape(), Vec3(1.5f, 0.0f, 0.0f), PhysicsLayers::MOVING, 0.0f);

		world.runFrames(120);

		const Vec3 kinematicPosition = world.bodies().GetPosition(kinematicID);
		EXPECT_NEAR(kinematicPosition.x, 2.0f, 1e-4f);
		EXPECT_NEAR(kinematicPosition.y, 0.0f, 1e-6f); // Gravity doesn't move it.
		EXPECT_EQ(world.bodies().GetLinearVelocity(kinematicID), Vec3(1.0f, 0.0f, 0.0f));
		EXPECT_GT(world.bodies().GetPosition(pushedID).x, 2.5f); // In front of the box, not inside it.
	}

	TEST(PhysicsSystemTest, TranslationLockedToXAndZKeepsHeightAndDropsVerticalVelocity)
	{
		PhysicsWorld world;
		Physics::BodyCreationSettings settings(PhysicsWorld::makeCapsuleShape(), Vec3(0.0f, 3.0f, 0.0f), Physics::Quat::sIdentity(),
			MotionType::Dynamic, PhysicsLayers::MOVING);
		settings.allowedDOFs = Physics::AllowedDOFs::TranslationX | Physics::AllowedDOFs::TranslationZ;
		settings.linearDamping = 0.0f;
		const BodyID bodyID = world.bodies().CreateAndAddBody(settings, Activation::Activate);
		world.bodies().SetLinearVelocity(bodyID, Vec3(1.0f, 5.0f, -1.0f));
		EXPECT_EQ(world.bodies().GetLinearVelocity(bodyID), Vec3(1.0f, 0.0f, -1.0f));

		world.runFrames(60);

		const Vec3 position = world.bodies().GetPosition(bodyID);
		EXPECT_NEAR(position.x, 1.0f, 1e-4f);
		EXPECT_FLOAT_EQ(position.y, 3.0f);
		EXPECT_NEAR(position.z, -1.0f, 1e-4f);
	}

	TEST(PhysicsSystemTest, RestingBodySleepsUnlessSleepingIsSwitchedOff)
	{
		PhysicsWorld world;
		RecordingActivationListener activations;
		world.system.SetBodyActivationListener(&activations);
		world.addStatic(PhysicsWorld::makeVoxelFloorShape(0, 0, 3, 3, 0.0f), PhysicsLayers::STATIC);

		BodyID bodyIDs[2];
		for (int i = 0; i < 2; i++)
		{
			Physics::BodyCreationSettings settings(PhysicsWorld::makeCapsuleShape(), Vec3(1.0f + (2.0f * i), CAPSULE_HALF_HEIGHT, 1.0f),
				Physics::Quat::sIdentity(), MotionType::Dynamic, PhysicsLayers::MOVING);
			settings.allowSleeping = (i == 0);
			bodyIDs[i] = world.bodies().CreateAndAddBody(settings, Activation::Activate);
		}

		EXPECT_EQ(activations.activated, (std::vector<BodyID> { bodyIDs[0], bodyIDs[1] }));
		world.runFrames(300);

		EXPECT_FALSE(world.bodies().IsActive(bodyIDs[0]));
		EXPECT_TRUE(world.bodies().IsActive(bodyIDs[1]));
		EXPECT_EQ(activations.deactivated, std::vector<BodyID> { bodyIDs[0] });
	}

	// A layer change takes effect at once: the ghost layer only meets sensors.
	TEST(PhysicsSystemTest, ObjectLayerChangeDecidesWhetherABodyLandsOrFallsThrough)
	{
		PhysicsWorld world;
		world.addStatic(PhysicsWorld::makeVoxelFloorShape(0, 0, 3, 3, 0.0f), PhysicsLayers::STATIC);
		const BodyID landing = world.addDynamic(PhysicsWorld::makeCapsuleShape(), Vec3(1.5f, 1.0f, 1.5f), PhysicsLayers::GHOST);
		const BodyID sinking = world.addDynamic(PhysicsWorld::makeCapsuleShape(), Vec3(2.5f, 1.0f, 2.5f), PhysicsLayers::MOVING);
		world.runFrames(1);
		world.bodies().SetObjectLayer(landing, PhysicsLayers::MOVING);
		world.runFrames(60);
		EXPECT_NEAR(world.bodies().GetPosition(landing).y, CAPSULE_HALF_HEIGHT, 0.01f);
		EXPECT_NEAR(world.bodies().GetPosition(sinking).y, CAPSULE_HALF_HEIGHT, 0.01f);

		world.bodies().SetObjectLayer(sinking, PhysicsLayers::GHOST);
		EXPECT_EQ(world.bodies().GetObjectLayer(sinking), PhysicsLayers::GHOST);
		world.runFrames(60);
		EXPECT_LT(world.bodies().GetPosition(sinking).y, -1.0f);
		EXPECT_NEAR(world.bodies().GetPosition(landing).y, CAPSULE_HALF_HEIGHT, 0.01f);
	}

	// A projectile is made kinematic, given its velocity, then made dynamic: it keeps the velocity, and a
	// body made dynamic from static starts meeting the floor.
	TEST(PhysicsSystemTest, MotionTypeChangeKeepsVelocityAndMeetsBodiesAnew)
	{
		PhysicsWorld world;
		world.addStatic(PhysicsWorld::makeVoxelFloorShape(0, 0, 3, 3, 0.0f), PhysicsLayers::STATIC);
		Physics::BodyCreationSettings settings(PhysicsWorld::makeCapsuleShape(), Vec3(1.5f, 1.0f, 1.5f), Physics::Quat::sIdentity(),
			MotionType::Kinematic, PhysicsLayers::SENSOR);
		settings.isSensor = true;
		settings.gravityFactor = 0.0f;
		settings.linearDamping = 0.0f;
		const BodyID projectile = world.bodies().CreateAndAddBody(settings, Activation::Activate);
		world.bodies().SetLinearVelocity(projectile, Vec3(0.0f, 0.0f, 3.0f));
		world.bodies().SetMotionType(projectile, MotionType::Dynamic, Activation::Activate);
		EXPECT_EQ(world.bodies().GetMotionType(projectile), MotionType::Dynamic);
		EXPECT_EQ(world.bodies().GetLinearVelocity(projectile), Vec3(0.0f, 0.0f, 3.0f));

		settings.motionType = MotionType::Static;
		settings.isSensor = false;
		settings.objectLayer = PhysicsLayers::MOVING;
		settings.position = Vec3(2.5f, 1.0f, 2.5f);
		settings.allowedDOFs = Physics::AllowedDOFs::TranslationY;
		settings.gravityFactor = 1.0f;
		const BodyID dropped = world.bodies().CreateAndAddBody(settings, Activation::Activate);
		world.runFrames(10);
		EXPECT_EQ(world.bodies().GetPosition(dropped).y, 1.0f);
		world.bodies().SetMotionType(dropped, MotionType::Dynamic, Activation::Activate);
		world.runFrames(60);

		EXPECT_NEAR(world.bodies().GetPosition(projectile).z, 1.5f + (3.0f * 70.0f / 60.0f), 0.01f);
		EXPECT_NEAR(world.bodies().GetPosition(dropped).y, CAPSULE_HALF_HEIGHT, 0.01f);
	}

	// A frame of zero length still gets one sub-step that looks for contacts, and nothing moves.
	TEST(PhysicsSystemTest, ZeroStepsStillFindContacts)
	{
		PhysicsWorld world;
		TestKit::RecordingContactListener listener;
		world.system.SetContactListener(&listener);
		const BodyID sensorID = world.addStatic(PhysicsWorld::makeVoxelFloorShape(0, 0, 0, 0, 1.0f), PhysicsLayers::SENSOR, true);
		const BodyID bodyID = world.addDynamic(PhysicsWorld::makeCapsuleShape(), Vec3(0.5f, 0.5f, 0.5f), PhysicsLayers::MOVING);

		world.system.Update(0.0f, 0);
		EXPECT_EQ(listener.countAdded(sensorID, bodyID), 1);
		EXPECT_EQ(world.bodies().GetPosition(bodyID), Vec3(0.5f, 0.5f, 0.5f));

		world.system.Update(1.0f / 60.0f, 0);
		EXPECT_EQ(listener.persistedCount, 1);
		EXPECT_NEAR(world.bodies().GetLinearVelocity(bodyID).y, -9.81f / 60.0f, 1e-5f);
	}

	TEST(PhysicsSystemTest, RemovingABodyReportsItsContactsRemoved)
	{
		PhysicsWorld world;
		TestKit::RecordingContactListener listener;
		world.system.SetContactListener(&listener);
		const BodyID floorID = world.addStatic(PhysicsWorld::makeVoxelFloorShape(0, 0, 1, 0, 0.0f), PhysicsLayers::STATIC);
		const BodyID bodyID = world.addDynamic(PhysicsWorld::makeCapsuleShape(), Vec3(1.0f, CAPSULE_HALF_HEIGHT, 0.5f), PhysicsLayers::MOVING);
		world.runFrames(2);
		const int touchingCount = listener.countAdded(floorID, bodyID);
		ASSERT_EQ(touchingCount, 2); // Standing on the seam between two boxes.
		EXPECT_EQ(listener.countRemoved(floorID, bodyID), 0);

		world.bodies().RemoveBody(bodyID);
		EXPECT_EQ(listener.countRemoved(floorID, bodyID), touchingCount);
		EXPECT_FALSE(world.bodies().IsAdded(bodyID));
		world.runFrames(1);
		EXPECT_EQ(listener.countRemoved(floorID, bodyID), touchingCount);

		world.bodies().DestroyBody(bodyID);
		EXPECT_EQ(world.system.GetNumBodies(), 1);
	}

	// A listener may take bodies out of the world while contacts are reported (a projectile that hits).
	TEST(PhysicsSystemTest, ListenerMayDestroyABodyWhileContactsAreReported)
	{
		class DestroyingListener : public TestKit::RecordingContactListener
		{
		public:
			Physics::BodyInterface *bodies = nullptr;
			BodyID victimID = Physics::INVALID_BODY_ID;

			void OnContactAdded(const Physics::Body &body1, const Physics::Body &body2, const Physics::ContactManifold &manifold) override
			{
				RecordingContactListener::OnContactAdded(body1, body2, manifold);
				if ((body1.GetID() == this->victimID) || (body2.GetID() == this->victimID))
				{
					this->bodies->DestroyBody(this->victimID);
				}
			}
		};

		PhysicsWorld world;
		DestroyingListener listener;
		listener.bodies = &world.bodies();
		world.system.SetContactListener(&listener);
		const BodyID floorID = world.addStatic(PhysicsWorld::makeVoxelFloorShape(0, 0, 1, 0, 0.0f), PhysicsLayers::STATIC);
		listener.victimID = world.addDynamic(PhysicsWorld::makeCapsuleShape(), Vec3(1.0f, CAPSULE_HALF_HEIGHT, 0.5f), PhysicsLayers::MOVING);
		const BodyID survivorID = world.addDynamic(PhysicsWorld::makeCapsuleShape(), Vec3(0.5f, CAPSULE_HALF_HEIGHT, 0.3f), PhysicsLayers::MOVING);

		world.runFrames(3);

		EXPECT_EQ(listener.countAdded(floorID, listener.victimID), 1); // The second box's contact comes after the destruction.
		EXPECT_EQ(listener.countRemoved(floorID, listener.victimID), 2);
		EXPECT_EQ(world.system.TryGetBody(listener.victimID), nullptr);
		EXPECT_EQ(listener.countAdded(floorID, survivorID), 1);
		EXPECT_NEAR(world.bodies().GetPosition(survivorID).y, CAPSULE_HALF_HEIGHT, 0.01f);
	}

	TEST(PhysicsSystemTest, UnknownBodyIDIsFatal)
	{
		Debug::setMessageBoxEnabled(false);
		PhysicsWorld world;
		EXPECT_EXIT(world.bodies().GetPosition(7), testing::ExitedWithCode(1), "Invalid body ID 7\\.");
		EXPECT_EXIT(world.bodies().DestroyBody(Physics::INVALID_BODY_ID), testing::ExitedWithCode(1), "Invalid body ID -1\\.");
	}

	TEST(PhysicsShapeTest, LocalBoundsOfBoxCapsuleAndTurnedCompound)
	{
		const Physics::ShapeRef box = makeBox(Vec3(1.0f, 0.5f, 0.25f));
		EXPECT_EQ(box->GetLocalBounds().max, Vec3(1.0f, 0.5f, 0.25f));
		EXPECT_EQ(box->GetLocalBounds().min, Vec3(-1.0f, -0.5f, -0.25f));

		const Physics::ShapeRef capsule = PhysicsWorld::makeCapsuleShape();
		EXPECT_FLOAT_EQ(capsule->GetLocalBounds().GetSize().y, 0.4765625f); // The player's height.
		EXPECT_FLOAT_EQ(capsule->GetLocalBounds().GetSize().x, 0.4f);

		Physics::StaticCompoundShapeSettings settings;
		settings.AddShape(Vec3(10.0f, 0.0f, 0.0f), Physics::Quat::sRotation(Vec3(0.0f, 1.0f, 0.0f), std::numbers::pi_v<float> / 2.0f), box);
		settings.AddShape(Vec3(0.0f, 2.0f, 0.0f), Physics::Quat::sIdentity(), capsule);
		const Physics::ShapeRef compound = settings.Create().Get();
		const Physics::AABox bounds = compound->GetLocalBounds();
		EXPECT_NEAR(bounds.min.x, -0.2f, 1e-6f);
		EXPECT_NEAR(bounds.max.x, 10.25f, 1e-6f);
		EXPECT_NEAR(bounds.min.y, -0.5f, 1e-6f);
		EXPECT_NEAR(bounds.max.y, 2.0f + 0.238281247f, 1e-6f);
		EXPECT_NEAR(bounds.min.z, -1.0f, 1e-6f);
		EXPECT_NEAR(bounds.max.z, 1.0f, 1e-6f);
		EXPECT_EQ(compound->GetNumSubShapes(), 2);
		EXPECT_EQ(compound->GetSubShapeCenter(0), Vec3(10.0f, 0.0f, 0.0f));
		EXPECT_EQ(compound->GetSubShapeCenter(Physics::EMPTY_SUB_SHAPE_ID), Vec3());
		EXPECT_FLOAT_EQ(compound->GetMass(), box->GetMass() + capsule->GetMass());
	}

	TEST(PhysicsShapeTest, ThinBoxKeepsItsExtentAndAConvexRadiusThatFits)
	{
		const Physics::ShapeRef thin = makeBox(Vec3(0.5f, 0.01f, 0.5f));
		EXPECT_FLOAT_EQ(thin->GetConvexRadius(), 0.01f);
		EXPECT_EQ(thin->GetLocalBounds().max, Vec3(0.5f, 0.01f, 0.5f));
		EXPECT_FLOAT_EQ(makeBox(Vec3(0.5f, 0.5f, 0.5f))->GetConvexRadius(), 0.02f);
	}

	TEST(PhysicsShapeTest, InvalidSettingsAreRefusedWithAReason)
	{
		EXPECT_EQ(Physics::BoxShapeSettings(Vec3(0.5f, 0.0f, 0.5f)).Create().GetError(), "Invalid box half extent.");
		EXPECT_EQ(Physics::BoxShapeSettings(Vec3(0.5f, NAN, 0.5f)).Create().GetError(), "Invalid box half extent.");
		EXPECT_EQ(Physics::BoxShapeSettings(Vec3(0.5f, 0.5f, 0.5f), -0.1f).Create().GetError(), "Invalid convex radius.");
		EXPECT_EQ(Physics::CapsuleShapeSettings(0.1f, 0.0f).Create().GetError(), "Invalid capsule radius.");
		EXPECT_EQ(Physics::CapsuleShapeSettings(-0.1f, 0.2f).Create().GetError(), "Invalid capsule height.");
		EXPECT_TRUE(Physics::CapsuleShapeSettings(0.0f, 0.2f).Create().IsValid()); // A sphere.
		EXPECT_EQ(Physics::StaticCompoundShapeSettings().Create().GetError(), "Compound shape needs at least one sub-shape.");

		Physics::StaticCompoundShapeSettings withBadPart;
		withBadPart.AddShape(Vec3(), Physics::Quat::sIdentity(), Physics::BoxShapeSettings(Vec3(1.0f, 1.0f, 1.0f)));
		withBadPart.AddShape(Vec3(), Physics::Quat::sIdentity(), Physics::CapsuleShapeSettings(0.1f, -1.0f));
		const Physics::ShapeResult result = withBadPart.Create();
		EXPECT_TRUE(result.HasError());
		EXPECT_EQ(result.GetError(), "Invalid capsule radius.");
	}
}

namespace
{
	// Distance along a unit-free ray (origin + direction * t, t in [0, 1]) into an axis-aligned box; -1 for a miss.
	double rayBoxFraction(const double origin[3], const double direction[3], const double boxMin[3], const double boxMax[3])
	{
		double enter = 0.0;
		double exit = 1.0;
		for (int i = 0; i < 3; i++)
		{
			if (direction[i] == 0.0)
			{
				if ((origin[i] < boxMin[i]) || (origin[i] > boxMax[i]))
				{
					return -1.0;
				}

				continue;
			}

			double a = (boxMin[i] - origin[i]) / direction[i];
			double b = (boxMax[i] - origin[i]) / direction[i];
			if (a > b)
			{
				std::swap(a, b);
			}

			enter = std::max(enter, a);
			exit = std::min(exit, b);
		}

		return (enter <= exit) ? enter : -1.0;
	}

	// Random rays through a compound of scattered voxel boxes: the first hit is the nearest box face, exactly
	// (to single precision), not the box rounded by its convex radius.
	TEST(PhysicsRayCastTest, RandomRaysMeetTheNearestBoxOfACompound)
	{
		PhysicsWorld world;
		std::mt19937 random(112);
		std::uniform_int_distribution<int> cell(0, 7);
		Physics::StaticCompoundShapeSettings settings;
		std::vector<std::array<int, 3>> voxels;
		for (int i = 0; i < 40; i++)
		{
			const std::array<int, 3> voxel = { cell(random), cell(random) % 3, cell(random) };
			voxels.push_back(voxel);
			settings.AddShape(Vec3(voxel[0] + 0.5f, voxel[1] + 0.5f, voxel[2] + 0.5f), Physics::Quat::sIdentity(),
				Physics::BoxShapeSettings(Vec3(0.5f, 0.5f, 0.5f), 0.02f));
		}

		const BodyID compoundID = world.addStatic(settings.Create().Get(), PhysicsLayers::STATIC);
		std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
		std::uniform_real_distribution<float> inside(0.0f, 8.0f);
		int hitCount = 0;
		for (int i = 0; i < 500; i++)
		{
			const Vec3 origin(inside(random), 1.5f + unit(random), inside(random));
			const Vec3 direction = Vec3(unit(random), unit(random), unit(random)) * 12.0f;
			const double o[3] = { origin.x, origin.y, origin.z };
			const double d[3] = { direction.x, direction.y, direction.z };
			double expected = 2.0;
			int expectedVoxel = -1;
			for (size_t v = 0; v < voxels.size(); v++)
			{
				const double boxMin[3] = { double(voxels[v][0]), double(voxels[v][1]), double(voxels[v][2]) };
				const double boxMax[3] = { boxMin[0] + 1.0, boxMin[1] + 1.0, boxMin[2] + 1.0 };
				const double fraction = rayBoxFraction(o, d, boxMin, boxMax);
				if ((fraction >= 0.0) && (fraction < expected))
				{
					expected = fraction;
					expectedVoxel = static_cast<int>(v);
				}
			}

			SCOPED_TRACE(i);
			Physics::RayCastResult result;
			const bool isHit = world.system.CastRay(Physics::RayCast { origin, direction }, result);
			ASSERT_EQ(isHit, expectedVoxel >= 0);
			if (isHit)
			{
				hitCount++;
				EXPECT_EQ(result.bodyID, compoundID);
				EXPECT_NEAR(result.fraction * direction.length(), expected * direction.length(), 2e-5);
				const Vec3 center = world.system.TryGetBody(compoundID)->GetSubShapeCenter(result.subShapeID);
				const Vec3 point = origin + (direction * result.fraction);
				EXPECT_LE(std::abs(point.x - center.x), 0.5f + 1e-4f);
				EXPECT_LE(std::abs(point.y - center.y), 0.5f + 1e-4f);
				EXPECT_LE(std::abs(point.z - center.z), 0.5f + 1e-4f);
			}
		}

		EXPECT_GT(hitCount, 100);
	}

	TEST(PhysicsRayCastTest, RayMeetsCapsulesSensorsAndStartsInsideAtZero)
	{
		PhysicsWorld world;
		const BodyID capsuleID = world.addDynamic(PhysicsWorld::makeCapsuleShape(), Vec3(5.0f, 0.0f, -2.0f), PhysicsLayers::MOVING, 0.0f);
		const BodyID sensorID = world.addStatic(PhysicsWorld::makeVoxelFloorShape(2, 0, 2, 0, 1.0f), PhysicsLayers::SENSOR, true);

		Physics::RayCastResult result;
		ASSERT_TRUE(world.system.CastRay(Physics::RayCast { Vec3(0.0f, 0.5f, 0.5f), Vec3(10.0f, 0.0f, 0.0f) }, result));
		EXPECT_EQ(result.bodyID, sensorID);
		EXPECT_FLOAT_EQ(result.fraction, 0.2f);
		EXPECT_EQ(result.subShapeID, 0);

		ASSERT_TRUE(world.system.CastRay(Physics::RayCast { Vec3(0.0f, 0.0f, -2.0f), Vec3(10.0f, 0.0f, 0.0f) }, result));
		EXPECT_EQ(result.bodyID, capsuleID);
		EXPECT_NEAR(result.fraction, 0.48f, 1e-4f);
		EXPECT_EQ(result.subShapeID, Physics::EMPTY_SUB_SHAPE_ID);

		ASSERT_TRUE(world.system.CastRay(Physics::RayCast { Vec3(2.5f, 0.5f, 0.5f), Vec3(0.0f, 5.0f, 0.0f) }, result));
		EXPECT_EQ(result.bodyID, sensorID);
		EXPECT_EQ(result.fraction, 0.0f);

		const Physics::RayCastResult untouched = result;
		EXPECT_FALSE(world.system.CastRay(Physics::RayCast { Vec3(0.0f, 3.0f, 0.0f), Vec3(10.0f, 0.0f, 0.0f) }, result));
		EXPECT_FALSE(world.system.CastRay(Physics::RayCast { Vec3(0.0f, 0.0f, -2.0f), Vec3(4.0f, 0.0f, 0.0f) }, result));
		EXPECT_EQ(result.bodyID, untouched.bodyID);
		EXPECT_EQ(result.fraction, untouched.fraction);
	}
}
