#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "WorldTickFixture.h"

#include "Audio/AudioManager.h"
#include "Audio/MusicLibrary.h"
#include "Entities/EntityChunkManager.h"
#include "Entities/EntityDefinition.h"
#include "Physics/BodyInterface.h"
#include "Player/Player.h"
#include "World/MapLogic.h"
#include "WorldMap/LocationDefinition.h"
#include "kit/CompleteInstallation.h"
#include "kit/FakeInputState.h"
#include "kit/QuickStartGame.h"
#include "kit/TestPatterns.h"

// The complete installation's start dungeon as the played run meets it: the player walks its corridor, and its
// creature has to be within a swing's reach, so it stands on the floor as the treasure pile and the key do, and keeps
// to it while it moves. Its stairs lead down to level 1 and back, and up out to a city.
namespace
{
	struct StandingEntity
	{
		Double3 position;
		double boxBottom = 0.0, boxTop = 0.0; // Relative to the position.
		double bodyCenterY = 0.0;
	};

	// The complete installation's start dungeon after the main menu's quick start, simulated as the game-world screen
	// leaves it.
	class StartDungeonTest : public GameSceneTest::WorldTickFixture
	{
	protected:
		TestKit::FakeInputState input;

		void SetUp() override
		{
			std::string error;
			ASSERT_TRUE(TestKit::CompleteInstallation::add(this->booted.folders.installation, &error)) << error;
			WorldTickFixture::SetUp();
			TestKit::captureStderr([this]() { TestKit::quickStartIntoStartDungeon(this->game()); });
			this->endFrame();
			this->game().inputManager.setStateSource(this->input.makeSource());
		}

		EntityChunkManager &entities() { return this->scene().entityChunkManager; }
		double getFloorTop() { return this->gameState().getActiveCeilingScale(); }

		// Tick stages of 1/60 s with the frame loop's sub-steps, each with its frame's clean-up.
		void tickFrames(int count)
		{
			for (int i = 0; i < count; i++)
			{
				this->tick();
			}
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

		// Stands the player at the middle of the voxel (column, row) facing the yaw, lets it settle on the floor, then
		// holds W until a map or level change is queued or the seconds have passed; the log the ticks wrote.
		std::string walkIntoAChange(double column, double row, double yaw, double seconds = 10.0)
		{
			Player &player = this->game().player;
			this->placePlayer(row + 0.5, column + 0.5);
			player.yaw = yaw;
			player.updateCameraFrame();
			this->input.keysDown.clear();
			std::string log;
			for (int frame = 0; frame < 30; frame++)
			{
				log += this->tick();
			}

			EXPECT_FALSE(this->gameState().hasPendingSceneChange()) << "before walking\n" << log;
			this->input.keysDown = { SDL_SCANCODE_W };
			for (int frame = 0; (frame < static_cast<int>(seconds * 60.0)) && !this->gameState().hasPendingSceneChange(); frame++)
			{
				log += this->tick();
			}

			this->input.keysDown.clear();
			return log;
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

TEST_F(StartDungeonTest, TheCreatureStandsOnTheFloorAsThePileAndTheKeyDo)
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
		this->tickFrames(ticks);
		const std::string after = "after " + std::to_string(ticks) + " more ticks";
		SCOPED_TRACE(after);
		this->expectOnTheFloor(creature, "creature");
		this->expectOnTheFloor(pile, "pile");
		this->expectOnTheFloor(key, "key");
	}
}

TEST_F(StartDungeonTest, AChasingCreatureKeepsToTheFloor)
{
	const EntityInstanceID creature = this->findOnly(EntityDefinitionType::Enemy);
	ASSERT_FALSE(this->HasFailure());

	// The player two voxels up the corridor from it, within the distance at which it notices and comes on.
	const Double3 start = this->read(creature).position;
	Player &player = this->game().player;
	player.setFeetPosition(Double3(start.x, this->getFloorTop(), start.z - 2.0));
	player.setPhysicsVelocity(Double3::Zero);

	this->tickFrames(30);
	const StandingEntity moved = this->read(creature);
	EXPECT_LT(moved.position.z, start.z - 0.25);
	EXPECT_NEAR(moved.position.x, start.x, 1e-3);
	this->expectOnTheFloor(creature, "chasing");
}

// W held walks the corridor from the start through the opened door, over the treasure pile, the key and the trigger
// up to the locked door, standing on the floor every frame, at the frame lengths the frame loop makes; released, the
// player stops at once.
TEST_F(StartDungeonTest, WalkingTheCorridorStandsEveryFrameAndStopsOnRelease)
{
	using namespace TestKit::CompleteInstallation;
	const double floorTop = this->getFloorTop();
	Player &player = this->game().player;
	const double lockedDoorZ = StartDungeonLockedDoor.x;
	for (const double dt : { 1.0 / 60.0, 1.0 / 15.0 })
	{
		SCOPED_TRACE(dt);
		MapLogic::DoorOpening opening; // The door shuts again a while after the player has gone through.
		ASSERT_TRUE(MapLogic::openDoor(this->chunkAt(Int2::Zero), Int3(StartDungeonDoor.y, 1, StartDungeonDoor.x), floorTop, false,
		                               -1, false, false, &opening));
		this->placePlayer(StartDungeonStart.y + 0.5, StartDungeonStart.x + 0.5);
		player.yaw = 0.0; // Along the columns.
		player.updateCameraFrame();
		this->input.keysDown.clear();
		this->tickFrames(30);
		ASSERT_TRUE(player.groundState.onGround);

		this->input.keysDown = { SDL_SCANCODE_W };
		int frames = 0, airFrames = 0;
		while ((frames < static_cast<int>(20.0 / dt)) && (player.getFeetPosition().z < (lockedDoorZ - 0.5)))
		{
			this->tick(dt);
			frames++;
			airFrames += player.groundState.onGround ? 0 : 1;
		}

		const Double3 walked = player.getFeetPosition();
		EXPECT_GE(walked.z, lockedDoorZ - 0.5);
		EXPECT_EQ(airFrames, 0) << "of " << frames;
		EXPECT_NEAR(walked.y, floorTop, 1e-4);

		this->input.keysDown.clear();
		this->tick(dt);
		const Double3 stopped = player.getFeetPosition();
		EXPECT_EQ(player.getPhysicsVelocity(), Double3::Zero);
		this->tickFrames(10);
		EXPECT_EQ(player.getFeetPosition(), stopped);
	}
}

// The stairs down at the corridor's end lead to level 1, where the player stands beside its stairs up, facing away
// from them and staying put; walking into those leads back to level 0 beside the stairs down.
TEST_F(StartDungeonTest, TheStairsDownLeadToLevelOneWhoseStairsUpLeadBack)
{
	using namespace TestKit::CompleteInstallation;
	const Player &player = this->game().player;
	const Int2 &stairs = StartDungeonStairsDown; // Level 1's stairs up are there too.
	const struct
	{
		const char *name;
		int fromLevel, toLevel;
	} steps[] = { { "down", 0, 1 }, { "up", 1, 0 } };

	for (const auto &step : steps)
	{
		SCOPED_TRACE(step.name);
		ASSERT_EQ(this->gameState().getActiveLevelIndex(), step.fromLevel);
		std::string log = this->walkIntoAChange(stairs.x - 1, stairs.y, 0.0);
		ASSERT_TRUE(this->gameState().hasPendingLevelIndexChange()) << "feet at z " << player.getFeetPosition().z << "\n" << log;
		EXPECT_EQ(this->gameState().getNextLevelIndex(), step.toLevel);
		log += this->apply();
		this->endFrame();
		ASSERT_EQ(this->gameState().getActiveLevelIndex(), step.toLevel);

		// In the voxel before the stairs, turned away from them.
		const Double3 arrived = player.getFeetPosition();
		EXPECT_DOUBLE_EQ(arrived.x, stairs.y + 0.5);
		EXPECT_DOUBLE_EQ(arrived.z, stairs.x - 0.5);
		EXPECT_NEAR(player.yaw, 180.0, 1e-6);
		for (int frame = 0; frame < 60; frame++)
		{
			log += this->tick();
		}

		EXPECT_FALSE(this->gameState().hasPendingSceneChange());
		EXPECT_TRUE(player.groundState.onGround);
		EXPECT_NEAR(player.getFeetPosition().z, arrived.z, 1e-3);
		EXPECT_EQ(log.find("Error"), std::string::npos) << log;
	}
}

// The stairs up beside the start point lead out of the start dungeon into a city of the province of the player's race,
// with the exterior's music; the keys stay behind.
TEST_F(StartDungeonTest, TheStairsUpLeadOutToACityOfThePlayersProvince)
{
	using namespace TestKit::CompleteInstallation;
	Player &player = this->game().player;
	player.keyInventory[0] = 1;
	std::string log = this->walkIntoAChange(StartDungeonStart.x, StartDungeonStart.y, 180.0);
	ASSERT_TRUE(this->gameState().hasPendingMapDefChange()) << "feet at z " << player.getFeetPosition().z << "\n" << log;
	log += this->apply();
	this->endFrame();
	EXPECT_EQ(this->gameState().getActiveMapDef().getMapType(), MapType::City);
	EXPECT_EQ(this->gameState().getProvinceIndex(), player.raceID);
	EXPECT_EQ(this->gameState().getLocationDefinition().getType(), LocationDefinitionType::City);
	EXPECT_EQ(player.keyInventory[0], -1);

	// One of the weather's pieces, which play outside by day.
	const std::string &music = this->game().audioManager.getCurrentMusicFilename();
	const MusicLibrary &musicLibrary = MusicLibrary::getInstance();
	bool isWeatherMusic = false;
	for (int i = 0; i < musicLibrary.getMusicDefinitionCount(MusicType::Weather); i++)
	{
		isWeatherMusic = isWeatherMusic || (musicLibrary.getMusicDefinition(MusicType::Weather, i)->filename == music);
	}

	EXPECT_TRUE(isWeatherMusic) << music;

	for (int frame = 0; frame < 60; frame++)
	{
		log += this->tick();
	}

	EXPECT_TRUE(player.groundState.onGround);
	EXPECT_EQ(log.find("Error"), std::string::npos) << log;
}
