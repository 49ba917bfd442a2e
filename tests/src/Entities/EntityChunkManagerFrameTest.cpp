#include <cmath>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "Entities/EntityChunkManager.h"
#include "Physics/PhysicsSystem.h"
#include "Voxels/VoxelChunk.h"
#include "World/SpecializedChunkManager.h"
#include "kit/EntityRig.h"
#include "kit/SyntheticVoxels.h"
#include "kit/TestPatterns.h"

namespace
{
	using TestKit::makeEntityAnimation;

	EntityInitInfo makeFrameInitInfo(int defID, const Double3 &position)
	{
		EntityInitInfo initInfo;
		initInfo.defID = defID;
		initInfo.position = position;
		initInfo.initialAnimStateIndex = 0;
		return initInfo;
	}

	class EntityChunkManagerFrameTest : public testing::Test
	{
	protected:
		TestKit::EntityRig rig;
		SpecializedChunkManager<VoxelChunk> voxelChunks;
		int creatureDefID = -1;
		int citizenDefID = -1;
		int decorationDefID = -1;

		void SetUp() override
		{
			ASSERT_TRUE(this->rig.init());
			EntityDefinition creature, citizen, decoration;
			creature.initEnemyCreature(2, makeEntityAnimation({ { "Idle", 1, 1, 0.5, 1.0 } }));
			citizen.initCitizen(true, 0, makeEntityAnimation({ { "Idle", 1, 1, 0.5, 1.0 } }));
			decoration.initDecoration(0, 1.0, true, false, false, false, false, 0, makeEntityAnimation({ { "Idle", 1, 1, 0.5, 1.0 } }));
			this->creatureDefID = this->rig.addDefinition(std::move(creature));
			this->citizenDefID = this->rig.addDefinition(std::move(citizen));
			this->decorationDefID = this->rig.addDefinition(std::move(decoration));
		}

		EntityChunkManager &entities() { return *this->rig.entities; }

		// A voxel chunk of air over floor, and the entity chunk at the same place.
		VoxelChunk &addChunks(const Int2 &position)
		{
			VoxelChunk &chunk = this->voxelChunks.getChunkAtIndex(this->voxelChunks.spawnChunk());
			chunk.init(position, 2);
			chunk.addShapeDef(VoxelShapeDefinition());
			chunk.addTraitsDef(VoxelTraitsDefinition());
			this->rig.addChunk(position);
			return chunk;
		}

		EntityInstanceID createEnemy(const Double3 &position)
		{
			EntityInitInfo initInfo = makeFrameInitInfo(this->creatureDefID, position);
			initInfo.canBeKilled = true;
			initInfo.isCreature = true;
			initInfo.direction = Double3(-1.0, 0.0, 0.0);
			initInfo.hasInventory = true;
			return this->rig.create(initInfo);
		}

		EntityInstanceID createCitizen(const Double3 &position)
		{
			EntityInitInfo initInfo = makeFrameInitInfo(this->citizenDefID, position);
			initInfo.canBeKilled = true;
			initInfo.direction = Double3(0.0, 0.0, 1.0);
			initInfo.citizenDirectionIndex = 3;
			initInfo.npcName = EntityNpcName("c1n1");
			initInfo.citizenColorSeed = 77;
			initInfo.raceID = 2;
			initInfo.isMale = true;
			return this->rig.create(initInfo);
		}

		const Double3 &getPosition(EntityInstanceID id) { return this->entities().getPosition(this->entities().getEntity(id).positionID); }

		Physics::BodyID getBody(EntityInstanceID id) { return this->entities().getEntity(id).physicsBodyID; }

		void moveBody(EntityInstanceID id, const Double3 &bodyPosition)
		{
			this->rig.physics.bodies().SetPosition(this->getBody(id), bodyPosition, Physics::Activation::Activate);
		}

		void updatePostPhysicsStep() { this->entities().updatePostPhysicsStep(this->voxelChunks, this->rig.physics.system); }
	};

	// A destroyed entity leaves its kind's list and its chunk at once, keeps its components until the end of
	// the frame, and is freed once however often it was queued: every component, its body, its transform slot
	// and its instance.
	TEST_F(EntityChunkManagerFrameTest, EndFrameFreesEveryQueuedEntityOnce)
	{
		const EntityChunk &chunk = this->rig.addChunk(Int2(0, 0));
		const EntityInstanceID enemy = this->createEnemy(Double3(3.5, 0.0, 3.5));
		const EntityInstanceID citizen = this->createCitizen(Double3(5.5, 0.0, 3.5));
		const EntityInstanceID decoration = this->rig.create(makeFrameInitInfo(this->decorationDefID, Double3(7.5, 0.0, 3.5)));
		ASSERT_EQ(this->rig.physics.system.GetNumBodies(), 3);
		ASSERT_EQ(chunk.entityIDs.size(), 3u);

		this->entities().queueEntityDestroy(enemy);
		this->entities().queueEntityDestroy(enemy);
		this->entities().queueEntityDestroy(citizen);
		const Int2 elsewhere(5, 5);
		this->entities().queueEntityDestroy(decoration, &elsewhere);
		EXPECT_EQ(this->entities().getQueuedDestroyIDs().getCount(), 3);
		EXPECT_EQ(this->entities().getEnemyIDs().getCount(), 0);
		EXPECT_EQ(this->entities().getCitizenIDs().getCount(), 0);
		EXPECT_EQ(chunk.entityIDs, std::vector<EntityInstanceID>({ decoration })); // Its chunk wasn't given.
		EXPECT_EQ(this->getPosition(enemy), Double3(3.5, 0.0, 3.5));

		const std::string log = TestKit::captureStderr([this]() { this->rig.endFrame(); });
		EXPECT_EQ(log, "");
		EXPECT_EQ(this->entities().getEntityCount(), 0);
		EXPECT_EQ(this->entities().getComponentCount(), 0);
		EXPECT_EQ(this->entities().getQueuedDestroyIDs().getCount(), 0);
		EXPECT_EQ(this->rig.physics.system.GetNumBodies(), 0);
		EXPECT_EQ(this->entities().getTransformHeap(0).pool.getAllocatedCount(), 0);

		// A second end of frame has nothing left to free.
		EXPECT_EQ(TestKit::captureStderr([this]() { this->rig.endFrame(); }), "");
	}

	// Bodies lead: positions follow them (the body's centre minus half its height), but an enemy never onto a
	// chasm voxel, a dying enemy not at all, and an entity without a body stays where it is.
	TEST_F(EntityChunkManagerFrameTest, PositionsFollowTheBodiesExceptOverChasms)
	{
		VoxelChunk &voxelChunk = this->addChunks(Int2(0, 0));
		const VoxelChunk::VoxelTraitsDefID chasmID = voxelChunk.addTraitsDef(TestKit::makeTraits(DovraVoxelType::Chasm));
		voxelChunk.setTraitsDefID(10, 0, 10, chasmID);

		const EntityInstanceID walker = this->createEnemy(Double3(8.5, 0.0, 10.5));
		const EntityInstanceID chasmWalker = this->createEnemy(Double3(9.5, 0.0, 10.5));
		const EntityInstanceID dying = this->createEnemy(Double3(12.5, 0.0, 12.5));
		const EntityInstanceID citizen = this->createCitizen(Double3(20.5, 0.0, 20.5));
		EntityDefinition flat;
		flat.initEnemyCreature(2, makeEntityAnimation({ { "Idle", 1, 1, 0.0, 0.0 } }));
		EntityInitInfo bodilessInfo = makeFrameInitInfo(this->rig.addDefinition(std::move(flat)), Double3(30.5, 0.25, 30.5));
		bodilessInfo.canBeKilled = true;
		bodilessInfo.isCreature = true;
		bodilessInfo.direction = Double3(1.0, 0.0, 0.0);
		EntityInstanceID bodiless = -1;
		TestKit::captureStderr([&]() { bodiless = this->rig.create(bodilessInfo); });
		ASSERT_EQ(this->getBody(bodiless), Physics::INVALID_BODY_ID);

		this->entities().getCombatState(this->entities().getEntity(dying).combatStateID).isDying = true;
		this->moveBody(walker, Double3(8.7, 0.5, 11.2));
		this->moveBody(chasmWalker, Double3(10.4, 0.5, 10.6));
		this->moveBody(dying, Double3(13.5, 0.5, 13.5));
		this->moveBody(citizen, Double3(21.0, 0.5, 22.0));
		this->updatePostPhysicsStep();

		EXPECT_EQ(this->getPosition(walker), Double3(8.7, 0.0, 11.2));
		EXPECT_EQ(this->getPosition(chasmWalker), Double3(9.5, 0.0, 10.5));
		EXPECT_EQ(this->rig.physics.bodies().GetPosition(this->getBody(chasmWalker)), Double3(9.5, 0.5, 10.5));
		EXPECT_EQ(this->getPosition(dying), Double3(12.5, 0.0, 12.5));
		EXPECT_EQ(this->getPosition(citizen), Double3(21.0, 0.0, 22.0));
		EXPECT_EQ(this->getPosition(bodiless), Double3(30.5, 0.25, 30.5));
	}

	// After the step every entity is filed in the active chunk it now stands in; one outside every active
	// chunk is in none, and one queued for destruction in none.
	TEST_F(EntityChunkManagerFrameTest, EntitiesAreRefiledAcrossChunks)
	{
		this->addChunks(Int2(0, 0));
		this->addChunks(Int2(1, 0));
		const EntityChunk &origin = this->entities().getChunkAtPosition(Int2(0, 0));
		const EntityChunk &east = this->entities().getChunkAtPosition(Int2(1, 0));

		const EntityInstanceID crossing = this->createCitizen(Double3(63.5, 0.0, 5.5));
		const EntityInstanceID leaving = this->createCitizen(Double3(2.5, 0.0, 5.5));
		const EntityInstanceID staying = this->createEnemy(Double3(4.5, 0.0, 5.5));
		const EntityInstanceID queued = this->createEnemy(Double3(6.5, 0.0, 5.5));
		this->entities().queueEntityDestroy(queued, nullptr);
		EXPECT_EQ(origin.entityIDs.size(), 4u);

		this->moveBody(crossing, Double3(64.25, 0.5, 5.5));
		this->moveBody(leaving, Double3(2.5, 0.5, -1.0));
		this->updatePostPhysicsStep();
		EXPECT_EQ(origin.entityIDs, std::vector<EntityInstanceID>({ staying }));
		EXPECT_EQ(east.entityIDs, std::vector<EntityInstanceID>({ crossing }));
		EXPECT_EQ(this->entities().getChunkEntities(Int2(0, -1)).getCount(), 0);
	}

	// Eight view lists: seen from the front list 0, from behind list 4, from exactly half-way between two
	// directions the later list; progress picks the frame and progress 1 the last one. A state without lists, or
	// whose list has no frames, gives no result.
	TEST_F(EntityChunkManagerFrameTest, ObservedKeyframesFollowTheViewAngleAndProgress)
	{
		EntityDefinition creature;
		creature.initEnemyCreature(1, makeEntityAnimation({ { "Walk", 8, 4, 0.5, 1.0 }, { "Empty", 0, 0 } }));
		const int defID = this->rig.addDefinition(std::move(creature));
		EntityInitInfo initInfo = makeFrameInitInfo(defID, Double3(10.0, 0.0, 10.0));
		initInfo.direction = Double3(0.0, 0.0, 1.0);
		const EntityInstanceID id = this->rig.create(initInfo);
		// Valid until the next creation.
		EntityAnimationInstance &animInst = this->entities().getAnimationInstance(this->entities().getEntity(id).animInstID);

		struct Case
		{
			const char *name;
			double eyeAngle; // Around the entity from its facing; positive towards +x.
			double progress;
			int list, frame;
		};

		// List 0 spans -pi/8 to pi/8 towards +x; list 1 starts at -pi/8, list 7 ends at pi/8.
		const double pi = 3.14159265358979323846;
		const Case cases[] = {
			{ "in front", 0.0, 0.0, 0, 0 },
			{ "behind", pi, 0.0, 4, 0 },
			{ "half-way to list 1", -pi / 8.0, 0.5, 1, 2 },
			{ "just short of half-way", (-pi / 8.0) + 1e-6, 0.3, 0, 1 },
			{ "just short of half-way to list 7", (pi / 8.0) - 1e-6, 0.999, 0, 3 },
			{ "just past it", (pi / 8.0) + 1e-6, 1.0, 7, 3 },
		};

		for (const Case &c : cases)
		{
			SCOPED_TRACE(c.name);
			animInst.progressPercent = c.progress;
			const Double3 eye(10.0 + (std::sin(c.eyeAngle) * 5.0), 1.0, 10.0 + (std::cos(c.eyeAngle) * 5.0));
			EntityObservedResult result;
			ASSERT_TRUE(this->entities().getEntityObservedResult(id, eye, result));
			EXPECT_EQ(result.entityInstID, id);
			EXPECT_EQ(result.linearizedKeyframeIndex, (c.list * 4) + c.frame);
			EXPECT_EQ(this->entities().getObservedKeyframeIndex(id, eye), (c.list * 4) + c.frame);
		}

		// Without a direction every viewer sees list 0.
		const EntityInstanceID still = this->rig.create(makeFrameInitInfo(defID, Double3(10.0, 0.0, 10.0)));
		EntityObservedResult result;
		ASSERT_TRUE(this->entities().getEntityObservedResult(still, Double3(5.0, 1.0, 12.0), result));
		EXPECT_EQ(result.linearizedKeyframeIndex, 0);

		this->entities().getAnimationInstance(this->entities().getEntity(id).animInstID).setStateIndex(1);
		EXPECT_FALSE(this->entities().getEntityObservedResult(id, Double3(10.0, 1.0, 15.0), result));
		EXPECT_EQ(this->entities().getObservedKeyframeIndex(id, Double3(10.0, 1.0, 15.0)), -1);

		EntityAnimationDefinition frameless = makeEntityAnimation({ { "Idle", 1, 1, 0.5, 1.0 } });
		frameless.keyframeLists[0].keyframeCount = 0;
		EntityDefinition flat;
		flat.initContainerPile(true, std::move(frameless));
		const EntityInstanceID framelessID =
		    this->rig.create(makeFrameInitInfo(this->rig.addDefinition(std::move(flat)), Double3(3.0, 0.0, 3.0)));
		EXPECT_FALSE(this->entities().getEntityObservedResult(framelessID, Double3(10.0, 1.0, 15.0), result));
	}

	// A scene change destroys everything and forgets the chunks.
	TEST_F(EntityChunkManagerFrameTest, RecyclingAllChunksLeavesNothing)
	{
		this->addChunks(Int2(0, 0));
		this->createEnemy(Double3(3.5, 0.0, 3.5));
		this->createCitizen(Double3(5.5, 0.0, 3.5));
		this->entities().recycleAllChunks(this->rig.physics.system, *this->rig.renderer);
		EXPECT_EQ(this->entities().getChunkCount(), 0);
		EXPECT_EQ(this->entities().getEntityCount(), 0);
		EXPECT_EQ(this->entities().getComponentCount(), 0);
		EXPECT_EQ(this->entities().getEnemyIDs().getCount(), 0);
		EXPECT_EQ(this->entities().getCitizenIDs().getCount(), 0);
		EXPECT_EQ(this->rig.physics.system.GetNumBodies(), 0);
	}
} // namespace
