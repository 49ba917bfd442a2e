#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "gtest/gtest.h"

#include "Collision/Physics.h"
#include "Physics/RayCast.h"
#include "Physics/RayCastResult.h"
#include "World/MeshUtils.h"
#include "debug/Debug.h"
#include "kit/VoxelCollisionWorld.h"

namespace
{
	using Kind = TestKit::VoxelCollisionWorld::VoxelKind;
	using TestKit::VoxelCollisionWorld;

	constexpr double CEILING_SCALE = 1.25;
	constexpr int HEIGHT = 4;

	bool castGame(const VoxelCollisionWorld &world, const Double3 &worldStart, const Double3 &direction, RayCastHit &hit)
	{
		const Int2 chunk(static_cast<int>(std::floor(worldStart.x / 64.0)), static_cast<int>(std::floor(worldStart.z / 64.0)));
		const CoordDouble3 start(chunk, Double3(worldStart.x - (chunk.x * 64.0), worldStart.y, worldStart.z - (chunk.y * 64.0)));
		return Physics::rayCast(start, direction, world.ceilingScale, Double3(0.0, 0.0, 1.0), true, world.voxelChunks, world.entities,
			world.collisionChunks, hit);
	}

	// Far from the origin, where single precision would lose the agreement: walls (joined along X), doors,
	// low and hanging boxes and thin turned pillars, every box inside its own voxel.
	TEST(RayCastTest, VoxelWalkAgreesWithThePhysicsWorldOnRandomRays)
	{
		VoxelCollisionWorld world(CEILING_SCALE);
		world.joinRunsAlongX = true;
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
			const bool isGameHit = castGame(world, start, direction, hit);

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
	// voxel is never reached, and one reaching into a neighbouring chunk is found from there.
	TEST(RayCastTest, EntitySpritesAreHitWhereTheirBoundsReach)
	{
		struct Case
		{
			const char *name;
			Double3 entityPosition;
			double halfWidth;
			Double3 cameraForward;
			bool expectEntity;
			double expectedT;
		};

		// The ray runs along +Z in column x = 64 (chunk 1) from z = 2.5, y = 0.5; a thin wall stands at
		// the far side of voxel (64, 0, 10).
		const Case cases[] =
		{
			{ "in front of the wall in its voxel", Double3(64.5, 0.0, 10.2), 0.3, Double3(0.0, 0.0, 1.0), true, 7.7 },
			{ "behind the wall", Double3(64.5, 0.0, 12.5), 0.3, Double3(0.0, 0.0, 1.0), false, 0.0 },
			{ "from the neighbouring chunk", Double3(63.8, 0.0, 6.5), 0.5, Double3(0.0, 0.0, 1.0), true, 4.0 },
			{ "not reaching the ray's column", Double3(63.8, 0.0, 6.5), 0.1, Double3(0.0, 0.0, 1.0), false, 0.0 },
			{ "viewer looking straight down", Double3(64.5, 0.0, 6.5), 0.3, Double3(0.0, -1.0, 0.0), true, 4.0 },
		};

		for (const Case &testCase : cases)
		{
			SCOPED_TRACE(testCase.name);
			VoxelCollisionWorld world;
			world.addChunk(Int2(0, 0), 2);
			VoxelChunk &chunk = world.addChunk(Int2(1, 0), 2);
			VoxelCollisionWorld::setVoxel(chunk, Int3(0, 0, 10), VoxelCollisionWorld::addKind(chunk, DovraVoxelType::Wall, { 1.0, 1.0, 0.2, 0.0, 0.0 }));
			world.update();
			const EntityInstanceID id = world.entities.add({ testCase.entityPosition, { testCase.halfWidth, 1.0, testCase.halfWidth }, 3,
				Double2(1.6, 1.0) });

			RayCastHit hit;
			ASSERT_TRUE(Physics::rayCast(CoordDouble3(Int2(1, 0), Double3(0.5, 0.5, 2.5)), Double3(0.0, 0.0, 1.0), 1.0,
				testCase.cameraForward, true, world.voxelChunks, world.entities, world.collisionChunks, hit));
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
}
