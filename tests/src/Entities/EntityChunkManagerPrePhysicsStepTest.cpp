#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "gtest/gtest.h"

#include "Assets/TextureManager.h"
#include "Entities/EntityChunkManager.h"
#include "Entities/EntityFrameListener.h"
#include "Physics/PhysicsSystem.h"
#include "Voxels/VoxelFadeAnimationInstance.h"
#include "World/LevelDefinition.h"
#include "World/LevelInfoDefinition.h"
#include "World/MapSubDefinition.h"
#include "kit/EntityRig.h"
#include "kit/VoxelCollisionWorld.h"

namespace
{
	class SilentFrameListener : public EntityFrameListener
	{
	public:
		void playSoundAt(const std::string &, const Double3 &) override {}
		void onPlayerHitByEntity(EntityInstanceID) override {}
	};

	EntityDefinition makeDecoration(int yOffset)
	{
		EntityDefinition def;
		def.initDecoration(yOffset, 1.0, false, false, false, false, false, 0,
		                   TestKit::makeEntityAnimation({ { "Idle", 1, 1, 0.5, 1.0 } }));
		return def;
	}

	// Two levels with their level infos (level 0 uses info 1, level 1 info 0, so that a mix-up shows) over
	// voxel chunks of air three voxels high, stepped as the game's entity tick steps them.
	class EntityChunkManagerPrePhysicsStepTest : public testing::Test
	{
	protected:
		TestKit::EntityRig rig;
		TestKit::VoxelCollisionWorld voxels;
		TextureManager textureManager;
		SilentFrameListener listener;
		Buffer<LevelDefinition> levelDefs;
		Buffer<LevelInfoDefinition> levelInfoDefs;
		Buffer<int> levelInfoMappings;
		MapSubDefinition mapSubDef;
		EntityGenInfo genInfo;
		EntityFramePlayer player { Double3(0.5, 1.0, 0.5), Double3::Zero, true };

		void SetUp() override
		{
			ASSERT_TRUE(this->rig.init());
			this->levelDefs.init(2);
			this->levelInfoDefs.init(2);
			this->levelInfoMappings.init(2);
			this->levelInfoMappings.set(0, 1);
			this->levelInfoMappings.set(1, 0);
			this->levelInfoDefs.get(0).init(1.0);
			this->levelInfoDefs.get(1).init(2.0);
			this->mapSubDef.type = MapType::Interior;
		}

		EntityChunkManager &entities() { return *this->rig.entities; }

		// A decoration standing on the floor of the level's info at the level voxel.
		void place(int levelIndex, const Double2 &position, int yOffset = 0)
		{
			LevelInfoDefinition &levelInfoDef = this->levelInfoDefs.get(this->levelInfoMappings.get(levelIndex));
			this->levelDefs.get(levelIndex).addEntity(levelInfoDef.addEntityDef(makeDecoration(yOffset)), position);
		}

		void addVoxelChunks(const std::vector<Int2> &positions)
		{
			for (const Int2 &position : positions)
			{
				this->voxels.addChunk(position, 3);
			}
		}

		void step(const std::vector<Int2> &active, const std::vector<Int2> &added, const std::vector<Int2> &freed,
		          double ceilingScale = 1.0)
		{
			const int activeLevelIndex = 1;
			this->entities().updatePrePhysicsStep(
			    0.0, makeSpan(active), makeSpan(added), makeSpan(freed), this->player, &this->levelDefs.get(activeLevelIndex),
			    &this->levelInfoDefs.get(this->levelInfoMappings.get(activeLevelIndex)), this->mapSubDef, this->levelDefs,
			    this->levelInfoMappings, this->levelInfoDefs, this->genInfo, std::nullopt, ceilingScale, this->voxels.voxelChunks,
			    this->rig.random, this->rig.physics.system, this->listener, this->textureManager, *this->rig.renderer);
		}

		const EntityChunk &getChunk(const Int2 &position) { return this->entities().getChunkAtPosition(position); }

		const Double3 &getPosition(EntityInstanceID id) { return this->entities().getPosition(this->entities().getEntity(id).positionID); }
	};

	const std::vector<Int2> WINDOW = { Int2(-1, -1), Int2(0, -1), Int2(1, -1), Int2(-1, 0), Int2(0, 0),
		                               Int2(1, 0),   Int2(-1, 1), Int2(0, 1),  Int2(1, 1) };
} // namespace

// An interior's entities come only into the chunks its level reaches (a level 70 x 40 reaches chunks (0, 0) and
// (1, 0)); every new chunk still gets its entity chunk. A chunk that leaves takes its entities with it at the
// end of the frame.
TEST_F(EntityChunkManagerPrePhysicsStepTest, InteriorsFillTheirLevelsChunksAndFreedChunksLoseTheirEntities)
{
	this->levelDefs.get(1).init(70, 3, 40);
	this->place(1, Double2(10.5, 10.5));
	this->place(1, Double2(66.5, 5.5));
	this->addVoxelChunks(WINDOW);
	this->step(WINDOW, WINDOW, {});

	EXPECT_EQ(this->entities().getChunkCount(), 9);
	EXPECT_EQ(this->entities().getEntityCount(), 2);
	ASSERT_EQ(this->getChunk(Int2(0, 0)).entityIDs.size(), 1u);
	ASSERT_EQ(this->getChunk(Int2(1, 0)).entityIDs.size(), 1u);
	EXPECT_EQ(this->getPosition(this->getChunk(Int2(1, 0)).entityIDs[0]), Double3(66.5, 1.0, 5.5));
	EXPECT_TRUE(this->getChunk(Int2(-1, 0)).entityIDs.empty());
	EXPECT_TRUE(this->getChunk(Int2(0, 1)).entityIDs.empty());

	std::vector<Int2> remaining = WINDOW;
	std::erase(remaining, Int2(1, 0));
	this->step(remaining, {}, { Int2(1, 0) });
	EXPECT_EQ(this->entities().getChunkCount(), 8);
	EXPECT_EQ(this->entities().tryGetChunkIndex(Int2(1, 0)), -1);
	EXPECT_EQ(this->entities().getQueuedDestroyIDs().getCount(), 1);
	this->rig.endFrame();
	EXPECT_EQ(this->entities().getEntityCount(), 1);
}

// A wilderness chunk takes the level its grid names through that level's own info; a chunk outside the grid
// takes level 0. Without citizen information no citizen comes.
TEST_F(EntityChunkManagerPrePhysicsStepTest, WildernessChunksUseTheirGridsLevelAndLevel0OutsideIt)
{
	this->mapSubDef.type = MapType::Wilderness;
	this->mapSubDef.wild.levelDefIndices.init(MapDefinitionWild::CHUNK_COUNT_PER_SIDE, MapDefinitionWild::CHUNK_COUNT_PER_SIDE);
	this->mapSubDef.wild.levelDefIndices.fill(1);
	for (int i = 0; i < 2; i++)
	{
		this->levelDefs.get(i).init(Chunk::WIDTH, 3, Chunk::DEPTH);
	}

	this->place(0, Double2(5.5, 5.5));
	this->place(1, Double2(7.5, 7.5));
	const std::vector<Int2> chunks = { Int2(-1, 0), Int2(0, 0) };
	this->addVoxelChunks(chunks);
	this->step(chunks, chunks, {});

	ASSERT_EQ(this->getChunk(Int2(-1, 0)).entityIDs.size(), 1u);
	ASSERT_EQ(this->getChunk(Int2(0, 0)).entityIDs.size(), 1u);
	EXPECT_EQ(this->getPosition(this->getChunk(Int2(-1, 0)).entityIDs[0]), Double3(-58.5, 2.0, 5.5));
	EXPECT_EQ(this->getPosition(this->getChunk(Int2(0, 0)).entityIDs[0]), Double3(7.5, 1.0, 7.5));
	EXPECT_EQ(this->entities().getCitizenIDs().getCount(), 0);
}

// Where a voxel's fade has finished, what lies there without a facing drops to the floor with its body; an
// entity with a facing, and one over an unfinished fade, stays.
TEST_F(EntityChunkManagerPrePhysicsStepTest, EntitiesWithoutAFacingDropOverAFinishedFade)
{
	this->levelDefs.get(1).init(Chunk::WIDTH, 3, Chunk::DEPTH);
	this->place(1, Double2(5.5, 5.5), -64);
	this->place(1, Double2(9.5, 9.5), -64);
	const std::vector<Int2> chunks = { Int2(0, 0) };
	this->addVoxelChunks(chunks);
	this->step(chunks, chunks, {});

	EntityInitInfo walker;
	walker.defID = this->rig.addDefinition(makeDecoration(0));
	walker.position = Double3(5.5, 1.5, 5.5);
	walker.initialAnimStateIndex = 0;
	walker.direction = Double3(-1.0, 0.0, 0.0);
	const EntityInstanceID walkerID = this->rig.create(walker);
	ASSERT_GE(walkerID, 0);

	VoxelChunk &voxelChunk = this->voxels.getChunk(Int2(0, 0));
	for (const auto &[x, percent] : { std::pair(5, 1.0), std::pair(9, 0.99) })
	{
		VoxelFadeAnimationInstance fade;
		fade.x = x;
		fade.y = 1;
		fade.z = x;
		fade.percentFaded = percent;
		voxelChunk.addFadeAnimInst(std::move(fade));
	}

	this->step(chunks, {}, {});
	const std::vector<EntityInstanceID> &ids = this->getChunk(Int2(0, 0)).entityIDs;
	ASSERT_EQ(ids.size(), 3u);
	EXPECT_EQ(this->getPosition(ids[0]), Double3(5.5, 1.0, 5.5));
	EXPECT_EQ(this->getPosition(ids[1]), Double3(9.5, 1.5, 9.5));
	EXPECT_EQ(this->getPosition(walkerID), Double3(5.5, 1.5, 5.5));

	const Physics::BodyInterface &bodies = this->rig.physics.system.GetBodyInterface();
	const Physics::BodyID bodyID = this->entities().getEntity(ids[0]).physicsBodyID;
	ASSERT_NE(bodyID, Physics::INVALID_BODY_ID);
	const Physics::AABox bounds = bodies.GetShape(bodyID)->GetLocalBounds();
	EXPECT_NEAR(bodies.GetPosition(bodyID).y, 1.0 + ((bounds.max.y - bounds.min.y) / 2.0), 1e-6);
}
