#include <optional>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "Entities/EntityChunkManager.h"
#include "Entities/EntityDefinition.h"
#include "Game/FramePacer.h"
#include "Game/Game.h"
#include "Game/PhysicsContactListener.h"
#include "Physics/BodyInterface.h"
#include "Player/Player.h"
#include "kit/CompleteInstallation.h"
#include "kit/QuickStartGame.h"
#include "kit/TestPatterns.h"

// The complete installation's start dungeon as the played run meets it: its creature has to be within a swing's
// reach, so it stands on the floor as the treasure pile and the key do, and keeps to it while it moves.
namespace
{
	struct StandingEntity
	{
		Double3 position;
		double boxBottom = 0.0, boxTop = 0.0; // Relative to the position.
		double bodyCenterY = 0.0;
	};

	class StartDungeonCreatureTest : public testing::Test
	{
	protected:
		TestKit::QuickStartGame quickStartGame;
		std::optional<PhysicsContactListener> contactListener;

		void SetUp() override
		{
			std::string error;
			ASSERT_TRUE(TestKit::CompleteInstallation::add(this->quickStartGame.booted.folders.installation, &error)) << error;
			bool started = false;
			const std::string log = TestKit::captureStderr([&]() { started = this->quickStartGame.boot(&error); });
			ASSERT_TRUE(started) << error << log;

			TestKit::captureStderr([this]() { TestKit::quickStartIntoStartDungeon(this->game()); });
			this->endFrame();
			this->contactListener.emplace(this->game());
			this->game().physicsSystem.SetContactListener(&*this->contactListener);
			this->game().shouldSimulateScene = true;
		}

		void TearDown() override { this->game().physicsSystem.SetContactListener(nullptr); }

		Game &game() { return this->quickStartGame.game(); }
		EntityChunkManager &entities() { return this->game().sceneManager.entityChunkManager; }
		double getFloorTop() { return this->game().gameState.getActiveCeilingScale(); }

		// Tick stages of 1/60 s with the frame loop's sub-steps, each with its frame's clean-up.
		void tick(int count)
		{
			for (int i = 0; i < count; i++)
			{
				TestKit::captureStderr([this]() { this->game().tick(1.0 / 60.0, FramePacer::makePhysicsStepCount(1.0 / 60.0)); });
				this->endFrame();
			}
		}

		void endFrame()
		{
			SceneManager &scene = this->game().sceneManager;
			scene.chunkManager.cleanUp();
			scene.voxelChunkManager.cleanUp();
			scene.entityChunkManager.endFrame(this->game().physicsSystem, this->game().renderer);
			scene.voxelFaceCombineChunkManager.endFrame();
		}

		// The one live entity of the definition type in the active chunks.
		EntityInstanceID findOnly(EntityDefinitionType type)
		{
			std::vector<EntityInstanceID> found;
			for (const Int2 &chunk : this->game().sceneManager.chunkManager.getActiveChunkPositions())
			{
				for (const EntityInstanceID id : this->entities().getChunkEntities(chunk))
				{
					if (this->entities().getEntityDef(this->entities().getEntity(id).defID).type == type)
					{
						found.push_back(id);
					}
				}
			}

			EXPECT_EQ(found.size(), 1u) << "definition type " << static_cast<int>(type);
			return found.empty() ? -1 : found.front();
		}

		StandingEntity read(EntityInstanceID id)
		{
			const EntityInstance &entityInst = this->entities().getEntity(id);
			const BoundingBox3D &box = this->entities().getBoundingBox(entityInst.bboxID);
			StandingEntity standing;
			standing.position = this->entities().getPosition(entityInst.positionID);
			standing.boxBottom = box.min.y;
			standing.boxTop = box.max.y;
			EXPECT_NE(entityInst.physicsBodyID, Physics::INVALID_BODY_ID);
			if (entityInst.physicsBodyID != Physics::INVALID_BODY_ID)
			{
				standing.bodyCenterY = this->game().physicsSystem.GetBodyInterface().GetPosition(entityInst.physicsBodyID).y;
			}

			return standing;
		}

		// Feet on the floor's top, the box from the feet up, the body's centre half the box above the feet.
		void expectOnTheFloor(EntityInstanceID id, const char *what)
		{
			SCOPED_TRACE(what);
			const StandingEntity standing = this->read(id);
			EXPECT_DOUBLE_EQ(standing.position.y, this->getFloorTop());
			EXPECT_EQ(standing.boxBottom, 0.0);
			EXPECT_GT(standing.boxTop, 0.0);
			EXPECT_NEAR(standing.bodyCenterY, this->getFloorTop() + (standing.boxTop / 2.0), 1e-5);
		}
	};
} // namespace

TEST_F(StartDungeonCreatureTest, TheCreatureStandsOnTheFloorAsThePileAndTheKeyDo)
{
	const EntityInstanceID creature = this->findOnly(EntityDefinitionType::Enemy);
	const EntityInstanceID pile = this->findOnly(EntityDefinitionType::Container);
	const EntityInstanceID key = this->findOnly(EntityDefinitionType::Item);
	ASSERT_FALSE(this->HasFailure());

	// The level's x runs down the map's rows, its z along the columns.
	const Double3 creatureStart = this->read(creature).position;
	EXPECT_EQ(creatureStart.x, TestKit::CompleteInstallation::StartDungeonCreature.y + 0.5);
	EXPECT_EQ(creatureStart.z, TestKit::CompleteInstallation::StartDungeonCreature.x + 0.5);
	EXPECT_DOUBLE_EQ(this->getFloorTop(), 100.0 / 128.0);

	for (const int ticks : { 0, 1, 59 })
	{
		this->tick(ticks);
		const std::string after = "after " + std::to_string(ticks) + " more ticks";
		SCOPED_TRACE(after);
		this->expectOnTheFloor(creature, "creature");
		this->expectOnTheFloor(pile, "pile");
		this->expectOnTheFloor(key, "key");
	}
}

TEST_F(StartDungeonCreatureTest, AChasingCreatureKeepsToTheFloor)
{
	const EntityInstanceID creature = this->findOnly(EntityDefinitionType::Enemy);
	ASSERT_FALSE(this->HasFailure());

	// The player two voxels up the corridor from it, within the distance at which it notices and comes on.
	const Double3 start = this->read(creature).position;
	Player &player = this->game().player;
	player.setFeetPosition(Double3(start.x, this->getFloorTop(), start.z - 2.0));
	player.setPhysicsVelocity(Double3::Zero);

	this->tick(30);
	const StandingEntity moved = this->read(creature);
	EXPECT_LT(moved.position.z, start.z - 0.25);
	EXPECT_NEAR(moved.position.x, start.x, 1e-3);
	this->expectOnTheFloor(creature, "chasing");
}
