#include <cmath>
#include <numbers>

#include "gtest/gtest.h"

#include "Collision/PhysicsLayers.h"
#include "Physics/BoxShapeSettings.h"
#include "Physics/Character.h"
#include "Physics/PhysicsSystem.h"
#include "kit/PhysicsWorld.h"

// The rigid character as the player uses it: a capsule without gravity of its own, given the game's gravity
// while it isn't standing and stopped while it is.
namespace
{
	using Physics::BodyID;
	using Physics::GroundState;
	using Physics::Vec3;
	using TestKit::PhysicsWorld;

	constexpr double FEET_BELOW_CENTER = 0.23828125;
	constexpr double FRAME_SECONDS = 1.0 / 60.0;

	std::unique_ptr<Physics::Character> makeCharacter(PhysicsWorld &world, const Vec3 &position, Physics::ObjectLayer layer,
	                                                  const Physics::Plane &supportingVolume = Physics::Plane(Vec3(0.0, 1.0, 0.0), -1.0e10))
	{
		Physics::CharacterSettings settings;
		settings.supportingVolume = supportingVolume;
		settings.shape = PhysicsWorld::makeCapsuleShape();
		settings.maxSlopeAngle = std::numbers::pi_v<float> / 4.0f;
		settings.layer = layer;
		settings.mass = 1.0f;
		settings.friction = 0.3f;
		settings.gravityFactor = 0.0f;
		auto character = std::make_unique<Physics::Character>(settings, position, Physics::Quat::sIdentity(), 0, &world.system);
		character->AddToPhysicsSystem(Physics::Activation::Activate);
		return character;
	}

	// Standing as the player counts it: on a solid body whose normal is nearly straight up.
	bool isStanding(const Physics::Character &character, const PhysicsWorld &world)
	{
		const Physics::Body *ground = world.system.TryGetBody(character.GetGroundBodyID());
		return character.IsSupported() && (ground != nullptr) && !ground->IsSensor() && (character.GetGroundNormal().y >= 0.95);
	}

	// One frame of the game around the step, with the frame loop's 240 sub-steps a second: gravity while not
	// standing, the walking velocity (a stop by default) while standing.
	void runFrame(Physics::Character &character, PhysicsWorld &world, const Vec3 &walkingVelocity = Vec3(),
	              double frameSeconds = FRAME_SECONDS)
	{
		const Vec3 velocity = character.GetLinearVelocity();
		character.SetLinearVelocity(isStanding(character, world) ? walkingVelocity
		                                                         : Vec3(velocity.x, velocity.y - (9.81 * frameSeconds), velocity.z));
		world.system.Update(static_cast<float>(frameSeconds), static_cast<int>(std::lround(frameSeconds * 240.0)));
		character.PostSimulation(0.00001f);
	}

	// The distance Bullet's ray test finds straight down from the capsule centre, the character taken out
	// of the world so that the ray doesn't start inside it.
	double getFloorDistanceBelow(Physics::Character &character, PhysicsWorld &world)
	{
		character.RemoveFromPhysicsSystem();
		Physics::RayCastResult result;
		const double length = 2.0;
		const bool hit = world.system.CastRay(Physics::RayCast { character.GetPosition(), Vec3(0.0, -length, 0.0) }, result);
		character.AddToPhysicsSystem(Physics::Activation::Activate);
		return hit ? (result.fraction * length) : INFINITY;
	}
} // namespace

// Floors tilted about X: standing happens only on the level one, always exactly on the floor, while the
// character's own state separates gentle slopes from steep ones at 45 degrees.
TEST(CharacterTest, StandsOnlyOnLevelFloorsAndExactlyOnThem)
{
	struct Case
	{
		double degrees;
		bool stands;
		GroundState slopeState; // While touching the slope.
	};

	const Case cases[] = { { 0.0, true, GroundState::OnGround },
		                   { 30.0, false, GroundState::OnGround },
		                   { 45.0, false, GroundState::OnGround },
		                   { 60.0, false, GroundState::OnSteepGround } };

	for (const Case &c : cases)
	{
		SCOPED_TRACE(c.degrees);
		PhysicsWorld world;
		const double radians = c.degrees * std::numbers::pi / 180.0;
		Physics::BodyCreationSettings floorSettings(Physics::BoxShapeSettings(Vec3(6.0, 0.5, 6.0), 0.02f).Create().Get(),
		                                            Vec3(0.0, -0.5, 0.0), Physics::Quat::sRotation(Vec3(1.0, 0.0, 0.0), radians),
		                                            Physics::MotionType::Static, PhysicsLayers::STATIC);
		const BodyID floorID = world.bodies().CreateAndAddBody(floorSettings, Physics::Activation::Activate);
		auto character = makeCharacter(world, Vec3(0.0, 1.5, 0.0), PhysicsLayers::MOVING);

		int standingFrames = 0;
		int touchingFrames = 0;
		for (int frame = 0; frame < 90; frame++)
		{
			runFrame(*character, world);
			if (character->GetGroundState() != GroundState::InAir)
			{
				touchingFrames++;
				EXPECT_EQ(character->GetGroundBodyID(), floorID);
				if (c.degrees != 45.0)
				{
					EXPECT_EQ(character->GetGroundState(), c.slopeState) << frame;
				}

				EXPECT_NEAR(character->GetGroundNormal().y, std::cos(radians), 1e-3) << frame;
			}

			if (isStanding(*character, world))
			{
				standingFrames++;
				EXPECT_NEAR(getFloorDistanceBelow(*character, world), FEET_BELOW_CENTER, 1e-5) << frame;
			}
		}

		EXPECT_GT(touchingFrames, 30);
		EXPECT_EQ(standingFrames > 0, c.stands);
		if (c.stands)
		{
			EXPECT_EQ(character->GetLinearVelocity(), Vec3());
			EXPECT_NEAR(character->GetPosition().y, FEET_BELOW_CENTER, 1e-5);
		}
		else
		{
			// Slid down the slope: the floor's normal leans towards +z.
			EXPECT_GT(character->GetPosition().z, 0.1);
		}
	}
}

// A sensor is ground only when nothing solid is touched, and then never a standing place: the character
// falls through it, and on a floor inside it the floor is the ground.
TEST(CharacterTest, SensorsNeverCountAsStandingGround)
{
	for (const bool withFloor : { false, true })
	{
		SCOPED_TRACE(withFloor);
		PhysicsWorld world;
		const BodyID sensorID = world.addStatic(PhysicsWorld::makeVoxelFloorShape(-1, -1, 1, 1, 1.0f), PhysicsLayers::SENSOR, true);
		const BodyID floorID = withFloor ? world.addStatic(PhysicsWorld::makeVoxelFloorShape(-1, -1, 1, 1, 0.0f), PhysicsLayers::STATIC)
		                                 : Physics::INVALID_BODY_ID;
		auto character = makeCharacter(world, Vec3(0.5, 1.5, 0.5), PhysicsLayers::MOVING);

		bool touchedSensorAlone = false;
		for (int frame = 0; frame < 60; frame++)
		{
			runFrame(*character, world);
			touchedSensorAlone |= character->GetGroundBodyID() == sensorID;
		}

		if (withFloor)
		{
			EXPECT_EQ(character->GetGroundBodyID(), floorID);
			EXPECT_TRUE(isStanding(*character, world));
			EXPECT_NEAR(character->GetPosition().y, FEET_BELOW_CENTER, 1e-5);
		}
		else
		{
			EXPECT_TRUE(touchedSensorAlone);
			EXPECT_LT(character->GetPosition().y, -1.0);
			EXPECT_EQ(character->GetGroundState(), GroundState::InAir);
		}
	}
}

// The ghost layer meets only sensors: the floor under a ghost is no ground and doesn't hold it.
TEST(CharacterTest, GhostLayerFindsOnlySensors)
{
	PhysicsWorld world;
	world.addStatic(PhysicsWorld::makeVoxelFloorShape(-1, -1, 1, 1, 0.0f), PhysicsLayers::STATIC);
	const BodyID sensorID = world.addStatic(PhysicsWorld::makeVoxelFloorShape(-1, -1, 1, 1, -2.0f), PhysicsLayers::SENSOR, true);
	auto character = makeCharacter(world, Vec3(0.5, FEET_BELOW_CENTER, 0.5), PhysicsLayers::GHOST);

	character->PostSimulation(0.00001f);
	EXPECT_EQ(character->GetGroundState(), GroundState::InAir);

	character->SetPosition(Vec3(0.5, -2.0 + FEET_BELOW_CENTER, 0.5), Physics::Activation::Activate);
	character->PostSimulation(0.00001f);
	EXPECT_EQ(character->GetGroundBodyID(), sensorID);

	// Back on the moving layer the floor is found again.
	character->SetLayer(PhysicsLayers::MOVING);
	character->SetPosition(Vec3(0.5, FEET_BELOW_CENTER, 0.5), Physics::Activation::Activate);
	character->PostSimulation(0.00001f);
	EXPECT_EQ(character->GetGroundState(), GroundState::OnGround);
	EXPECT_EQ(character->GetGroundSubShapeID(), 4); // The middle box of the 3 x 3.
}

// Only contacts behind the supporting volume's plane (in the character's space) hold it up.
TEST(CharacterTest, ContactsOutsideTheSupportingVolumeDontSupport)
{
	for (const double planeHeight : { -0.1, -0.3 })
	{
		SCOPED_TRACE(planeHeight);
		PhysicsWorld world;
		world.addStatic(PhysicsWorld::makeVoxelFloorShape(-1, -1, 1, 1, 0.0f), PhysicsLayers::STATIC);
		const Physics::Plane supportingVolume(Vec3(0.0, 1.0, 0.0), -planeHeight);
		auto character = makeCharacter(world, Vec3(0.5, FEET_BELOW_CENTER, 0.5), PhysicsLayers::MOVING, supportingVolume);
		character->PostSimulation(0.00001f);

		// The floor touches the capsule 0.238 below its centre: behind a plane at -0.1, in front of one at -0.3.
		EXPECT_EQ(character->GetGroundState(), (planeHeight > -FEET_BELOW_CENTER) ? GroundState::OnGround : GroundState::NotSupported);
		EXPECT_EQ(character->IsSupported(), planeHeight > -FEET_BELOW_CENTER);
	}
}

// Walking over a floor of voxel boxes as the player walks: every frame after the landing stands, across the
// boxes' seams too, at any frame length the frame loop makes.
TEST(CharacterTest, WalkingOverVoxelFloorStandsEveryFrame)
{
	for (const double frameSeconds : { 1.0 / 60.0, 1.0 / 30.0, 1.0 / 15.0 })
	{
		SCOPED_TRACE(frameSeconds);
		PhysicsWorld world;
		world.addStatic(PhysicsWorld::makeVoxelFloorShape(0, 0, 15, 15, 1.0f), PhysicsLayers::STATIC);
		auto character = makeCharacter(world, Vec3(2.5, 1.3, 2.5), PhysicsLayers::MOVING);
		int standingFrames = 0, walkingFrames = 0;
		for (int frame = 0; frame < static_cast<int>(2.0 / frameSeconds); frame++)
		{
			const bool walking = frame >= static_cast<int>(0.5 / frameSeconds);
			runFrame(*character, world, walking ? Vec3(0.0, 0.0, 2.0) : Vec3(), frameSeconds);
			if (walking)
			{
				walkingFrames++;
				standingFrames += isStanding(*character, world) ? 1 : 0;
			}
		}

		EXPECT_EQ(standingFrames, walkingFrames);
		EXPECT_GT(character->GetPosition().z, 4.0);
		EXPECT_NEAR(character->GetPosition().y, 1.0 + FEET_BELOW_CENTER, 0.01);
	}
}
