#include <cmath>
#include <limits>
#include <random>
#include <string>

#define GLM_ENABLE_EXPERIMENTAL
#include "glm/glm.hpp"
#include "glm/gtx/intersect.hpp"
#include "gtest/gtest.h"

#include "Collision/Physics.h"
#include "Entities/EntityChunkManager.h"
#include "Math/Constants.h"
#include "Physics/RayCast.h"
#include "Physics/RayCastResult.h"
#include "World/MeshUtils.h"
#include "debug/Debug.h"
#include "kit/EntityRig.h"
#include "kit/VoxelCollisionWorld.h"

namespace
{
	using Kind = TestKit::VoxelCollisionWorld::VoxelKind;
	using TestKit::VoxelCollisionWorld;

	constexpr double CEILING_SCALE = 1.25;
	constexpr int HEIGHT = 4;

	CoordDouble3 toCoord(const Double3 &worldPoint)
	{
		const Int2 chunk(static_cast<int>(std::floor(worldPoint.x / 64.0)), static_cast<int>(std::floor(worldPoint.z / 64.0)));
		return CoordDouble3(chunk, Double3(worldPoint.x - (chunk.x * 64.0), worldPoint.y, worldPoint.z - (chunk.y * 64.0)));
	}

	bool castGame(const VoxelCollisionWorld &world, const EntityRayCastView &entities, const Double3 &worldStart, const Double3 &direction,
		const Double3 &cameraForward, RayCastHit &hit)
	{
		return Physics::rayCast(toCoord(worldStart), direction, world.ceilingScale, cameraForward, true, world.voxelChunks, entities,
			world.collisionChunks, hit);
	}

	// An entity definition whose one state shows a sprite of the size from every side.
	EntityDefinition makeSpriteDef(double width, double height, int listCount = 1)
	{
		EntityDefinition def;
		def.initContainerPile(true, TestKit::makeEntityAnimation({ { "Idle", listCount, 1, width, height } }));
		return def;
	}

	EntityInitInfo makeSpriteInitInfo(int defID, const Double3 &position)
	{
		EntityInitInfo initInfo;
		initInfo.defID = defID;
		initInfo.position = position;
		initInfo.initialAnimStateIndex = 0;
		return initInfo;
	}

	// Far from the origin, where single precision would lose the agreement: walls (joined along X), doors,
	// low and hanging boxes and thin turned pillars, every box inside its own voxel.
	TEST(RayCastTest, VoxelWalkAgreesWithThePhysicsWorldOnRandomRays)
	{
		VoxelCollisionWorld world(CEILING_SCALE);
		world.joinRunsAlongX = true;
		const EntityChunkManager noEntities;
		std::mt19937 random(112);
		std::uniform_real_distribution<double> unit(0.0, 1.0);
		const Int2 chunks[] = { Int2(15, -3), Int2(16, -3), Int2(15, -2), Int2(16, -2) };
		for (const Int2 &position : chunks)
		{
			VoxelChunk &chunk = world.addChunk(position, HEIGHT);
			const Kind kinds[] =
			{
				VoxelCollisionWorld::addKind(chunk, DovraVoxelType::Wall),
				VoxelCollisionWorld::addKind(chunk, DovraVoxelType::Raised, { 1.0, 0.375, 1.0, 0.125, 0.0 }),
				VoxelCollisionWorld::addKind(chunk, DovraVoxelType::Raised, { 1.0, 0.5, 1.0, 0.25, 0.0 }, VoxelShapeScaleType::UnscaledFromMin),
				VoxelCollisionWorld::addKind(chunk, DovraVoxelType::Wall, { 1.0, 1.0, 1.0, 0.0, 0.0 }, VoxelShapeScaleType::UnscaledFromMax),
				VoxelCollisionWorld::addKind(chunk, DovraVoxelType::Wall, { 0.5, 1.0, 0.3, 0.0, 0.7 }),
				VoxelCollisionWorld::addKind(chunk, DovraVoxelType::Wall, { 0.6, 0.8, 0.4, 0.1, -1.9 }),
			};

			const Kind door = VoxelCollisionWorld::addKind(chunk, DovraVoxelType::Door);
			for (int z = 0; z < 64; z++)
			{
				for (int y = 0; y < HEIGHT; y++)
				{
					for (int x = 0; x < 64; x++)
					{
						const double roll = unit(random);
						if (roll < 0.04)
						{
							// Runs of one kind, so that joined boxes appear.
							const Kind &kind = kinds[static_cast<int>(unit(random) * 6.0)];
							const int length = 1 + static_cast<int>(unit(random) * 4.0);
							for (int i = 0; (i < length) && ((x + i) < 64); i++)
							{
								VoxelCollisionWorld::setVoxel(chunk, Int3(x + i, y, z), kind);
							}

							x += length;
						}
						else if (roll < 0.045)
						{
							VoxelCollisionWorld::setVoxel(chunk, Int3(x, y, z), door);
							chunk.addDoorDefPosition(chunk.addDoorDef(VoxelDoorDefinition()), Int3(x, y, z));
						}
					}
				}
			}
		}

		world.update();

		int hitCount = 0;
		int missCount = 0;
		double largestDifference = 0.0;
		constexpr double RAY_LENGTH = 400.0;
		for (int i = 0; i < 3000; i++)
		{
			// A start in an empty voxel of the loaded square.
			Double3 start;
			while (true)
			{
				start = Double3((15.0 * 64.0) + (unit(random) * 128.0), unit(random) * HEIGHT * CEILING_SCALE,
					(-3.0 * 64.0) + (unit(random) * 128.0));
				const Int3 worldVoxel(static_cast<int>(std::floor(start.x)), static_cast<int>(std::floor(start.y / CEILING_SCALE)),
					static_cast<int>(std::floor(start.z)));
				const VoxelChunk &chunk = world.getChunk(Int2(static_cast<int>(std::floor(worldVoxel.x / 64.0)),
					static_cast<int>(std::floor(worldVoxel.z / 64.0))));
				if (chunk.getShapeDefID(worldVoxel.x & 63, worldVoxel.y, worldVoxel.z & 63) == 0)
				{
					break;
				}
			}

			const Double3 direction = Double3(unit(random) - 0.5, unit(random) - 0.5, unit(random) - 0.5).normalized();
			RayCastHit hit;
			const bool isGameHit = castGame(world, noEntities, start, direction, Double3(0.0, 0.0, 1.0), hit);

			Physics::RayCastResult result;
			const bool isPhysicsHit = world.physics.system.CastRay(Physics::RayCast { start, direction * RAY_LENGTH }, result);
			ASSERT_EQ(isGameHit, isPhysicsHit) << "ray " << i;
			if (!isGameHit)
			{
				EXPECT_EQ(hit.t, std::numeric_limits<double>::infinity());
				missCount++;
				continue;
			}

			hitCount++;
			const double physicsT = result.fraction * RAY_LENGTH;
			largestDifference = std::max(largestDifference, std::abs(hit.t - physicsT));
			ASSERT_NEAR(hit.t, physicsT, 1e-6) << "ray " << i;
			EXPECT_EQ(hit.type, RayCastHitType::Voxel);

			// The hit point lies in the reported voxel.
			const Int3 worldVoxel = VoxelUtils::coordToWorldVoxel(hit.voxelHit.voxel);
			EXPECT_GE(hit.point.x, worldVoxel.x - 1e-9);
			EXPECT_LE(hit.point.x, worldVoxel.x + 1.0 + 1e-9);
			EXPECT_GE(hit.point.z, worldVoxel.z - 1e-9);
			EXPECT_LE(hit.point.z, worldVoxel.z + 1.0 + 1e-9);
			EXPECT_GE(hit.point.y, (worldVoxel.y * CEILING_SCALE) - 1e-9);
			EXPECT_LE(hit.point.y, ((worldVoxel.y + 1) * CEILING_SCALE) + 1e-9);
		}

		EXPECT_GT(hitCount, 500);
		EXPECT_GT(missCount, 10);
		RecordProperty("largestDifference", std::to_string(largestDifference));
	}

	// Sprites face the viewer: one in front of a wall's box in the same voxel wins, one behind the first solid
	// voxel is never reached, one reaching into a neighbouring chunk is found from there, and one whose state
	// shows no keyframe is never hit.
	TEST(RayCastTest, EntitySpritesAreHitWhereTheirBoundsReach)
	{
		struct Case
		{
			const char *name;
			Double3 entityPosition;
			double width;
			Double3 cameraForward;
			bool expectEntity;
			double expectedT;
			int listCount = 1;
		};

		// The ray runs along +Z in column x = 64 (chunk 1) from z = 2.5, y = 0.5; a thin wall stands at
		// the far side of voxel (64, 0, 10).
		const Case cases[] =
		{
			{ "in front of the wall in its voxel", Double3(64.5, 0.0, 10.2), 0.6, Double3(0.0, 0.0, 1.0), true, 7.7 },
			{ "behind the wall", Double3(64.5, 0.0, 12.5), 0.6, Double3(0.0, 0.0, 1.0), false, 0.0 },
			{ "from the neighbouring chunk", Double3(63.8, 0.0, 6.5), 1.6, Double3(0.0, 0.0, 1.0), true, 4.0 },
			{ "not reaching the ray's column", Double3(63.8, 0.0, 6.5), 0.2, Double3(0.0, 0.0, 1.0), false, 0.0 },
			{ "viewer looking straight down", Double3(64.5, 0.0, 6.5), 0.6, Double3(0.0, -1.0, 0.0), true, 4.0 },
			{ "a state without view angles", Double3(64.5, 0.0, 6.5), 0.6, Double3(0.0, 0.0, 1.0), false, 0.0, 0 },
		};

		for (const Case &testCase : cases)
		{
			SCOPED_TRACE(testCase.name);
			VoxelCollisionWorld world;
			world.addChunk(Int2(0, 0), 2);
			VoxelChunk &chunk = world.addChunk(Int2(1, 0), 2);
			VoxelCollisionWorld::setVoxel(chunk, Int3(0, 0, 10), VoxelCollisionWorld::addKind(chunk, DovraVoxelType::Wall, { 1.0, 1.0, 0.2, 0.0, 0.0 }));
			world.update();

			TestKit::EntityRig rig;
			ASSERT_TRUE(rig.init());
			rig.addChunk(Int2(0, 0));
			rig.addChunk(Int2(1, 0));
			const int defID = rig.addDefinition(makeSpriteDef(testCase.width, 1.0, testCase.listCount));
			const EntityInstanceID id = rig.create(makeSpriteInitInfo(defID, testCase.entityPosition));
			ASSERT_GE(id, 0);

			RayCastHit hit;
			ASSERT_TRUE(Physics::rayCast(CoordDouble3(Int2(1, 0), Double3(0.5, 0.5, 2.5)), Double3(0.0, 0.0, 1.0), 1.0,
				testCase.cameraForward, true, world.voxelChunks, *rig.entities, world.collisionChunks, hit));
			if (testCase.expectEntity)
			{
				EXPECT_EQ(hit.type, RayCastHitType::Entity);
				EXPECT_EQ(hit.entityHit.id, id);
				EXPECT_NEAR(hit.t, testCase.expectedT, 1e-12);
				EXPECT_EQ(hit.voxelHit.facing, RayCastHit::NO_FACING);
				EXPECT_EQ(hit.voxelHit.voxel, CoordInt3());
			}
			else
			{
				EXPECT_EQ(hit.type, RayCastHitType::Voxel);
				EXPECT_EQ(hit.voxelHit.voxel, CoordInt3(Int2(1, 0), Int3(0, 0, 10)));
				EXPECT_EQ(hit.voxelHit.facing, VoxelFacing3D::NegativeZ);
				EXPECT_NEAR(hit.t, 7.9, 1e-12);
			}
		}
	}

	// Rays from random eyes at random points of a sprite facing the viewer meet it where GLM's ray-plane
	// intersection puts the billboard plane; rays at points just outside the sprite miss it.
	TEST(RayCastTest, SpriteHitsAgreeWithGlmOnRandomRays)
	{
		VoxelCollisionWorld world;
		world.addChunk(Int2(0, 0), 4);
		world.update();

		TestKit::EntityRig rig;
		ASSERT_TRUE(rig.init());
		rig.addChunk(Int2(0, 0), 4);
		constexpr double WIDTH = 0.9;
		constexpr double HEIGHT = 1.3;
		const Double3 entityPosition(32.3, 0.4, 40.7);
		const int defID = rig.addDefinition(makeSpriteDef(WIDTH, HEIGHT));
		const EntityInstanceID id = rig.create(makeSpriteInitInfo(defID, entityPosition));
		ASSERT_GE(id, 0);

		std::mt19937 random(38);
		std::uniform_real_distribution<double> unit(0.0, 1.0);
		int hitCount = 0;
		double largestDifference = 0.0;
		for (int i = 0; i < 1000; i++)
		{
			// An eye a few units off, looking at the entity; the sprite turns to face back along that view.
			const double angle = unit(random) * 2.0 * Constants::PI;
			const double distance = 1.5 + (unit(random) * 8.0);
			const Double3 eye(entityPosition.x + (std::cos(angle) * distance), 0.2 + (unit(random) * 3.5),
				entityPosition.z + (std::sin(angle) * distance));
			const Double3 forward = Double3(entityPosition.x - eye.x, 0.0, entityPosition.z - eye.z).normalized();
			const Double3 planeNormal(-forward.x, 0.0, -forward.z);
			const Double3 planeRight = Double3(-planeNormal.z, 0.0, planeNormal.x).normalized();

			// Inside the sprite by a margin, or outside it by one.
			const bool isInside = (i % 4) != 0;
			double u = (unit(random) - 0.5) * 0.98;
			double v = 0.01 + (unit(random) * 0.98);
			if (!isInside)
			{
				u = (u < 0.0) ? (u - 0.52) : (u + 0.52);
			}

			const Double3 target = entityPosition + (planeRight * (u * WIDTH)) + (Double3(0.0, 1.0, 0.0) * (v * HEIGHT));
			const Double3 direction = (target - eye).normalized();

			RayCastHit hit;
			const bool isHit = castGame(world, *rig.entities, eye, direction, forward, hit);
			if (!isInside)
			{
				EXPECT_FALSE(isHit && (hit.type == RayCastHitType::Entity)) << "ray " << i;
				continue;
			}

			ASSERT_TRUE(isHit) << "ray " << i;
			ASSERT_EQ(hit.type, RayCastHitType::Entity) << "ray " << i;
			EXPECT_EQ(hit.entityHit.id, id);

			double glmDistance = 0.0;
			ASSERT_TRUE(glm::intersectRayPlane(glm::dvec3(eye.x, eye.y, eye.z), glm::dvec3(direction.x, direction.y, direction.z),
				glm::dvec3(entityPosition.x, entityPosition.y, entityPosition.z), glm::dvec3(planeNormal.x, planeNormal.y, planeNormal.z),
				glmDistance)) << "ray " << i;
			largestDifference = std::max(largestDifference, std::abs(hit.t - glmDistance));
			EXPECT_NEAR(hit.t, glmDistance, 1e-9) << "ray " << i;
			hitCount++;
		}

		EXPECT_EQ(hitCount, 750);
		RecordProperty("largestDifference", std::to_string(largestDifference));
	}
}
