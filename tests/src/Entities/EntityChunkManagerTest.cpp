#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "Collision/PhysicsLayers.h"
#include "Entities/DovraEntityUtils.h"
#include "Entities/EntityAnimationUtils.h"
#include "Entities/EntityChunkManager.h"
#include "Math/DovraRandom.h"
#include "Physics/PhysicsSystem.h"
#include "Physics/RayCast.h"
#include "Physics/RayCastResult.h"
#include "Stats/CharacterClassLibrary.h"
#include "kit/EntityRig.h"
#include "kit/TestPatterns.h"

namespace
{
	using TestKit::EntityAnimStateSpec;
	using TestKit::makeEntityAnimation;

	EntityDefinition makeDecorationDef(double width, double height)
	{
		EntityDefinition def;
		def.initDecoration(0, 1.0, false, false, false, false, false, 0, makeEntityAnimation({ { "Idle", 1, 1, width, height } }));
		return def;
	}

	EntityInitInfo makeInitInfo(int defID, const Double3 &position)
	{
		EntityInitInfo initInfo;
		initInfo.defID = defID;
		initInfo.position = position;
		initInfo.initialAnimStateIndex = 0;
		return initInfo;
	}

	class EntityChunkManagerTest : public testing::Test
	{
	protected:
		TestKit::EntityRig rig { 9000 };

		void SetUp() override { ASSERT_TRUE(this->rig.init()); }

		EntityChunkManager &entities() { return *this->rig.entities; }

		Physics::BodyInterface &bodies() { return this->rig.physics.bodies(); }

		int getAllocatedTransformCount()
		{
			int count = 0;
			for (int i = 0; i < this->entities().getTransformHeapCount(); i++)
			{
				count += this->entities().getTransformHeap(i).pool.getAllocatedCount();
			}

			return count;
		}
	};

	// The capsule fits the tallest keyframe: radius at most 0.2, the rest cylinder; a sprite of no size gets
	// no body and lives on without one. Bullet's own ray test meets the capsule where its size says.
	TEST_F(EntityChunkManagerTest, CapsuleBodiesFitTheTallestKeyframe)
	{
		struct Case
		{
			double width, height;
			bool hasBody;
			double radius, cylinderHalfHeight;
		};

		const Case cases[] = {
			{ 0.4, 0.3, true, 0.15, 0.0 },
			{ 0.6, 1.0, true, 0.2, 0.3 },
			{ 0.0, 0.0, false, 0.0, 0.0 },
		};

		for (const Case &c : cases)
		{
			SCOPED_TRACE(c.height);
			const Double3 position(10.5, 2.0, 20.5);
			const int defID = this->rig.addDefinition(makeDecorationDef(c.width, c.height));
			std::string log;
			EntityInstanceID id = -1;
			log = TestKit::captureStderr([&]() { id = this->rig.create(makeInitInfo(defID, position)); });
			ASSERT_GE(id, 0);

			const EntityInstance &entity = this->entities().getEntity(id);
			const BoundingBox3D &bbox = this->entities().getBoundingBox(entity.bboxID);
			EXPECT_EQ(bbox.min, Double3(-c.width / 2.0, 0.0, -c.width / 2.0));
			EXPECT_EQ(bbox.max, Double3(c.width / 2.0, c.height, c.width / 2.0));
			EXPECT_EQ(this->entities().getPosition(entity.positionID), position);
			if (!c.hasBody)
			{
				EXPECT_EQ(entity.physicsBodyID, Physics::INVALID_BODY_ID);
				EXPECT_NE(log.find("Warning: Couldn't create physics capsule shape settings: Invalid capsule radius."), std::string::npos)
				    << log;
				EXPECT_NE(log.find("Warning: Couldn't allocate entity physics body."), std::string::npos) << log;
				continue;
			}

			EXPECT_EQ(log, "");
			const Physics::ShapeRef shape = this->bodies().GetShape(entity.physicsBodyID);
			EXPECT_FLOAT_EQ(shape->GetRadius(), static_cast<float>(c.radius));
			EXPECT_FLOAT_EQ(shape->GetHalfHeightOfCylinder(), static_cast<float>(c.cylinderHalfHeight));
			EXPECT_EQ(this->bodies().GetPosition(entity.physicsBodyID), Double3(10.5, 2.0 + (c.height / 2.0), 20.5));
			EXPECT_EQ(this->bodies().GetMotionType(entity.physicsBodyID), Physics::MotionType::Static);
			EXPECT_EQ(this->bodies().GetObjectLayer(entity.physicsBodyID), PhysicsLayers::MOVING);
			EXPECT_FALSE(this->bodies().IsSensor(entity.physicsBodyID));

			// From the side at mid-height, and from above.
			Physics::RayCastResult result;
			ASSERT_TRUE(this->rig.physics.system.CastRay(
			    Physics::RayCast { Double3(5.5, 2.0 + (c.height / 2.0), 20.5), Double3(10.0, 0.0, 0.0) }, result));
			EXPECT_NEAR(result.fraction * 10.0, 5.0 - c.radius, 1e-5);
			ASSERT_TRUE(this->rig.physics.system.CastRay(Physics::RayCast { Double3(10.5, 7.0, 20.5), Double3(0.0, -10.0, 0.0) }, result));
			EXPECT_NEAR(result.fraction * 10.0, 5.0 - c.height, 1e-5);

			this->entities().queueEntityDestroy(id);
			this->rig.endFrame();
		}
	}

	// Without a direction a body stays put; with one but not killable it is kinematic (moved by its velocity
	// alone); killable ones are dynamic in X and Z only; effects launch themselves along their direction.
	TEST_F(EntityChunkManagerTest, BodiesMoveAsTheirMotionTypeSays)
	{
		EntityDefinition creature;
		creature.initEnemyCreature(3, makeEntityAnimation({ { "Idle", 1, 1, 0.5, 1.0 } }));
		const int creatureDefID = this->rig.addDefinition(std::move(creature));
		const int decorationDefID = this->rig.addDefinition(makeDecorationDef(0.5, 1.0));
		EntityDefinition spell, arrow;
		spell.initVfx(VfxEntityAnimationType::SpellProjectile, 2, makeEntityAnimation({ { "Idle", 1, 1, 0.25, 0.25 } }));
		arrow.initVfx(VfxEntityAnimationType::BowProjectile, 0, makeEntityAnimation({ { "Idle", 1, 1, 0.25, 0.25 } }));
		const int spellDefID = this->rig.addDefinition(std::move(spell));
		const int arrowDefID = this->rig.addDefinition(std::move(arrow));

		EntityInitInfo still = makeInitInfo(decorationDefID, Double3(1.5, 0.0, 1.5));
		EntityInitInfo kinematic = makeInitInfo(decorationDefID, Double3(3.5, 0.0, 1.5));
		kinematic.direction = Double3(1.0, 0.0, 0.0);
		EntityInitInfo dynamic = makeInitInfo(creatureDefID, Double3(5.5, 0.0, 1.5));
		dynamic.direction = Double3(-1.0, 0.0, 0.0);
		dynamic.canBeKilled = true;
		dynamic.isCreature = true;
		EntityInitInfo spellInfo = makeInitInfo(spellDefID, Double3(7.5, 1.0, 1.5));
		spellInfo.direction = Double3(0.0, 0.0, 1.0);
		spellInfo.isSensorCollider = true;
		spellInfo.spellIndex = 17;
		EntityInitInfo arrowInfo = makeInitInfo(arrowDefID, Double3(9.5, 1.0, 1.5));
		arrowInfo.direction = Double3(0.0, 0.0, 1.0);
		arrowInfo.isSensorCollider = true;

		const auto getBody = [this](EntityInstanceID id) { return this->entities().getEntity(id).physicsBodyID; };
		const Physics::BodyID stillBody = getBody(this->rig.create(still));
		const Physics::BodyID kinematicBody = getBody(this->rig.create(kinematic));
		const EntityInstanceID dynamicID = this->rig.create(dynamic);
		const Physics::BodyID dynamicBody = getBody(dynamicID);
		const EntityInstanceID spellID = this->rig.create(spellInfo);
		const Physics::BodyID spellBody = getBody(spellID);
		const Physics::BodyID arrowBody = getBody(this->rig.create(arrowInfo));

		EXPECT_EQ(this->bodies().GetMotionType(kinematicBody), Physics::MotionType::Kinematic);
		EXPECT_EQ(this->bodies().GetMotionType(dynamicBody), Physics::MotionType::Dynamic);
		EXPECT_EQ(this->bodies().GetObjectLayer(dynamicBody), PhysicsLayers::MOVING);
		EXPECT_EQ(this->bodies().GetGravityFactor(dynamicBody), 0.0f);
		EXPECT_EQ(this->bodies().GetMotionType(spellBody), Physics::MotionType::Dynamic);
		EXPECT_EQ(this->bodies().GetObjectLayer(spellBody), PhysicsLayers::SENSOR);
		EXPECT_TRUE(this->bodies().IsSensor(spellBody));
		EXPECT_EQ(this->bodies().GetLinearVelocity(spellBody), Double3(0.0, 0.0, 2.5));
		EXPECT_EQ(this->bodies().GetLinearVelocity(arrowBody), Double3(0.0, 0.0, 3.0));
		EXPECT_FLOAT_EQ(this->bodies().GetGravityFactor(arrowBody), 0.02f);
		EXPECT_EQ(this->entities().getSpellState(this->entities().getEntity(spellID).spellStateID).spellIndex, 17);
		EXPECT_EQ(this->entities().getVfxIDs().getCount(), 2);
		EXPECT_EQ(this->entities().getEnemyIDs().getCount(), 1);

		this->bodies().SetLinearVelocity(kinematicBody, Double3(0.0, 0.0, 1.0));
		this->bodies().SetLinearVelocity(dynamicBody, Double3(1.0, 1.0, 1.0));
		const Double3 stillStart = this->bodies().GetPosition(stillBody);
		const Double3 kinematicStart = this->bodies().GetPosition(kinematicBody);
		const Double3 dynamicStart = this->bodies().GetPosition(dynamicBody);
		const Double3 spellStart = this->bodies().GetPosition(spellBody);
		const Double3 arrowStart = this->bodies().GetPosition(arrowBody);
		this->rig.physics.runFrames(30);

		EXPECT_EQ(this->bodies().GetPosition(stillBody), stillStart);
		EXPECT_NEAR(this->bodies().GetPosition(kinematicBody).z - kinematicStart.z, 0.5, 1e-3);
		const Double3 dynamicEnd = this->bodies().GetPosition(dynamicBody);
		EXPECT_EQ(dynamicEnd.y, dynamicStart.y); // Locked, and no gravity.
		EXPECT_GT(dynamicEnd.x - dynamicStart.x, 0.05);
		EXPECT_LT(dynamicEnd.x - dynamicStart.x, 0.2); // Damped.
		EXPECT_NEAR(dynamicEnd.z - dynamicStart.z, dynamicEnd.x - dynamicStart.x, 1e-9);
		const Double3 spellEnd = this->bodies().GetPosition(spellBody);
		EXPECT_NEAR(spellEnd.z - spellStart.z, 1.25, 1e-3);
		EXPECT_EQ(spellEnd.y, spellStart.y);
		const Double3 arrowEnd = this->bodies().GetPosition(arrowBody);
		EXPECT_NEAR(arrowEnd.z - arrowStart.z, 1.5, 1e-3);
		EXPECT_LT(arrowEnd.y, arrowStart.y - 0.01);
		EXPECT_GT(arrowEnd.y, arrowStart.y - 0.05);
	}

	// Chunks round towards negative infinity; an entity outside every active chunk is in no list.
	TEST_F(EntityChunkManagerTest, EntitiesAreFiledInTheChunkOfTheirPosition)
	{
		EXPECT_EQ(EntityChunkManager::getChunkOfPosition(Double3(-0.5, 0.0, 0.0)), Int2(-1, 0));
		EXPECT_EQ(EntityChunkManager::getChunkOfPosition(Double3(63.99, 0.0, -64.0)), Int2(0, -1));
		EXPECT_EQ(EntityChunkManager::getChunkOfPosition(Double3(-64.0, 0.0, -64.01)), Int2(-1, -2));

		const EntityChunk &west = this->rig.addChunk(Int2(-1, 0));
		const EntityChunk &origin = this->rig.addChunk(Int2(0, 0));
		const int defID = this->rig.addDefinition(makeDecorationDef(0.5, 1.0));
		const EntityInstanceID westID = this->rig.create(makeInitInfo(defID, Double3(-0.5, 0.0, 3.0)));
		const EntityInstanceID originID = this->rig.create(makeInitInfo(defID, Double3(0.0, 0.0, 3.0)));
		const EntityInstanceID farID = this->rig.create(makeInitInfo(defID, Double3(200.0, 0.0, 3.0)));
		EXPECT_EQ(west.entityIDs, std::vector<EntityInstanceID>({ westID }));
		EXPECT_EQ(origin.entityIDs, std::vector<EntityInstanceID>({ originID }));
		EXPECT_GE(farID, 0);
		EXPECT_EQ(this->entities().getEntityCount(), 3);
	}

	// Human enemies roll r1 mod (level + 1) + level (r2 mod (d + 1)) after the loot seed; creatures draw the
	// loot seed, their sound delay and then their hit points; citizens have 1.
	TEST_F(EntityChunkManagerTest, LevelAndHealthFollowTheKind)
	{
		const int charClassDefID = 4;
		const int healthDie = CharacterClassLibrary::getInstance().getDefinition(charClassDefID).healthDie;
		EntityDefinition human;
		human.initEnemyHuman(true, charClassDefID, makeEntityAnimation({ { "Idle" } }));
		const int humanDefID = this->rig.addDefinition(std::move(human));
		const int creatureIndex = 5;
		EntityDefinition creature;
		creature.initEnemyCreature(creatureIndex, makeEntityAnimation({ { "Idle" } }));
		const int creatureDefID = this->rig.addDefinition(std::move(creature));
		EntityDefinition citizen;
		citizen.initCitizen(false, 1, makeEntityAnimation({ { "Idle" } }));
		const int citizenDefID = this->rig.addDefinition(std::move(citizen));

		const auto getCombat = [this](EntityInstanceID id)
		{ return this->entities().getCombatState(this->entities().getEntity(id).combatStateID); };
		const auto getBehavior = [this](EntityInstanceID id)
		{ return this->entities().getBehaviorState(this->entities().getEntity(id).behaviorInstID); };

		for (const int level : { 1, 7 })
		{
			EntityInitInfo initInfo = makeInitInfo(humanDefID, Double3(2.0, 0.0, 2.0));
			initInfo.canBeKilled = true;
			initInfo.direction = Double3(-1.0, 0.0, 0.0);
			initInfo.level = level;
			Random expected = this->rig.random;
			expected.next();
			const int r1 = expected.next();
			const int r2 = expected.next();
			const EntityInstanceID id = this->rig.create(initInfo);
			EXPECT_EQ(getCombat(id).level, level);
			EXPECT_EQ(getCombat(id).currentHealth, (r1 % (level + 1)) + (level * (r2 % (healthDie + 1))));
			EXPECT_FALSE(getCombat(id).isDead || getCombat(id).isDying || getCombat(id).hasBeenLootedBefore);
			EXPECT_EQ(getBehavior(id).type, EntityBehaviorStateType::Enemy);
			EXPECT_EQ(getBehavior(id).secondsTillCreatureSound, std::numeric_limits<double>::infinity());
		}

		// The creature's table row, then one whose maximum lies below its minimum (the minimum).
		const auto createCreature = [&]()
		{
			EntityInitInfo initInfo = makeInitInfo(creatureDefID, Double3(2.0, 0.0, 2.0));
			initInfo.canBeKilled = true;
			initInfo.isCreature = true;
			return this->rig.create(initInfo);
		};

		this->rig.exeData.entities.creatureHitPoints[creatureIndex] = { 10, 25 };
		this->rig.creatureLibrary.init(this->rig.exeData);
		const CreatureDefinition &creatureDef = this->rig.creatureLibrary.getDefinition(creatureIndex);
		Random expected = this->rig.random;
		expected.next();
		const double soundSeconds = 2.75 + (4.5 * expected.nextReal());
		const int r = expected.next();
		EntityInstanceID id = createCreature();
		EXPECT_EQ(getCombat(id).level, creatureDef.level);
		EXPECT_EQ(getCombat(id).currentHealth, 10 + (r % 16));
		EXPECT_EQ(getBehavior(id).secondsTillCreatureSound, soundSeconds);

		for (const std::pair<uint16_t, uint16_t> &hitPoints :
		     { std::pair<uint16_t, uint16_t>(40, 39), std::pair<uint16_t, uint16_t>(40, 2) })
		{
			this->rig.exeData.entities.creatureHitPoints[creatureIndex] = hitPoints;
			this->rig.creatureLibrary.init(this->rig.exeData);
			id = createCreature();
			EXPECT_EQ(getCombat(id).currentHealth, 40.0);
		}

		EntityInitInfo citizenInfo = makeInitInfo(citizenDefID, Double3(2.0, 0.0, 2.0));
		citizenInfo.canBeKilled = true;
		citizenInfo.direction = Double3(0.0, 0.0, 1.0);
		citizenInfo.citizenDirectionIndex = 3;
		id = this->rig.create(citizenInfo);
		EXPECT_EQ(getCombat(id).level, 0);
		EXPECT_EQ(getCombat(id).currentHealth, 1.0);
		EXPECT_EQ(getBehavior(id).type, EntityBehaviorStateType::Citizen);
		EXPECT_EQ(getBehavior(id).mode, 1);
		EXPECT_EQ(getBehavior(id).citizenDirectionIndex, 3);
		EXPECT_EQ(this->entities().getCitizenIDs().getCount(), 1);
	}

	// A human enemy's inventory holds what the loot rules give for the generator seeded by creation's first draw.
	TEST_F(EntityChunkManagerTest, InventoriesAreFilledByTheLootRules)
	{
		EntityDefinition human;
		human.initEnemyHuman(false, 9, makeEntityAnimation({ { "Idle" } }));
		const EntityDefinition humanCopy = human;
		const int defID = this->rig.addDefinition(std::move(human));
		int itemCount = 0;
		for (int i = 0; i < 20; i++)
		{
			EntityInitInfo initInfo = makeInitInfo(defID, Double3(2.0, 0.0, 2.0));
			initInfo.canBeKilled = true;
			initInfo.level = 1 + (i % 10);
			initInfo.hasInventory = true;

			Random expectedRandom = this->rig.random;
			DovraRandom lootRandom(static_cast<uint32_t>(expectedRandom.next()));
			expectedRandom.next();
			expectedRandom.next();
			DovraEntityUtils::LootInfo lootInfo;
			lootInfo.level = initInfo.level;
			ItemInventory expected;
			DovraEntityUtils::addEntityLoot(humanCopy, lootInfo, this->rig.exeData, lootRandom, expectedRandom, expected);

			const EntityInstanceID id = this->rig.create(initInfo);
			const ItemInventory &inventory = this->entities().getItemInventory(this->entities().getEntity(id).itemInventoryInstID);
			ASSERT_EQ(inventory.getTotalSlotCount(), expected.getTotalSlotCount());
			for (int j = 0; j < inventory.getTotalSlotCount(); j++)
			{
				EXPECT_EQ(inventory.getSlot(j).defID, expected.getSlot(j).defID);
				EXPECT_EQ(inventory.getSlot(j).stackAmount, expected.getSlot(j).stackAmount);
				itemCount += inventory.getSlot(j).isValid() ? 1 : 0;
			}
		}

		EXPECT_GT(itemCount, 0);
	}

	// Holders start in "Locked" or "Unlocked"; an animation without either, or without the start state asked
	// for, skips the creation with a warning and leaves nothing behind.
	TEST_F(EntityChunkManagerTest, LockedStatesAndMissingStates)
	{
		EntityDefinition holder;
		holder.initContainerHolder(true, makeEntityAnimation({ { "Unlocked", 1, 1, 0.5, 0.5 }, { "Locked", 1, 1, 0.5, 0.5 } }));
		const int holderDefID = this->rig.addDefinition(std::move(holder));
		EntityDefinition bare;
		bare.initContainerHolder(true, makeEntityAnimation({ { "Idle", 1, 1, 0.5, 0.5 } }));
		const int bareDefID = this->rig.addDefinition(std::move(bare));

		for (const bool isLocked : { true, false })
		{
			EntityInitInfo initInfo = makeInitInfo(holderDefID, Double3(2.0, 0.0, 2.0));
			initInfo.isLocked = isLocked;
			initInfo.hasInventory = true;
			const EntityInstanceID id = this->rig.create(initInfo);
			const EntityInstance &entity = this->entities().getEntity(id);
			EXPECT_EQ(this->entities().getLockState(entity.lockStateID).isLocked, isLocked);
			EXPECT_EQ(this->entities().getAnimationInstance(entity.animInstID).currentStateIndex, isLocked ? 1 : 0);
		}

		const int entityCount = this->entities().getEntityCount();
		const int componentCount = this->entities().getComponentCount();
		const int bodyCount = this->rig.physics.system.GetNumBodies();
		const int transformCount = this->getAllocatedTransformCount();

		EntityInitInfo lockedBare = makeInitInfo(bareDefID, Double3(2.0, 0.0, 2.0));
		lockedBare.isLocked = true;
		EntityInitInfo badState = makeInitInfo(holderDefID, Double3(2.0, 0.0, 2.0));
		badState.initialAnimStateIndex = 2;
		EntityInitInfo noState = makeInitInfo(holderDefID, Double3(2.0, 0.0, 2.0));
		noState.initialAnimStateIndex = -1;
		for (const EntityInitInfo &initInfo : { lockedBare, badState, noState })
		{
			EntityInstanceID id = 0;
			const std::string log = TestKit::captureStderr([&]() { id = this->rig.create(initInfo); });
			EXPECT_EQ(id, -1);
			EXPECT_NE(log.find("Warning: Entity definition"), std::string::npos) << log;
			EXPECT_EQ(this->entities().getEntityCount(), entityCount);
			EXPECT_EQ(this->entities().getComponentCount(), componentCount);
			EXPECT_EQ(this->rig.physics.system.GetNumBodies(), bodyCount);
			EXPECT_EQ(this->getAllocatedTransformCount(), transformCount);
		}
	}

	// Each heap holds 8192 transforms: the 8193rd entity opens a second heap with its own uniform buffer, and a
	// slot freed in the first heap is taken again before the second.
	TEST_F(EntityChunkManagerTest, TheEntityPast8192OpensASecondTransformHeap)
	{
		const int defID = this->rig.addDefinition(makeDecorationDef(0.2, 0.4));
		std::vector<EntityInstanceID> ids;
		for (int i = 0; i <= RenderTransformHeap::Count; i++)
		{
			ids.push_back(this->rig.create(makeInitInfo(defID, Double3(1.0 + (i % 60), 0.0, 1.0 + (i / 60)))));
		}

		ASSERT_EQ(this->entities().getTransformHeapCount(), 2);
		const EntityInstance &last = this->entities().getEntity(ids.back());
		EXPECT_EQ(last.renderTransformHeapIndex, 1);
		EXPECT_EQ(last.renderTransformIndex, 0);
		EXPECT_EQ(this->entities().getEntity(ids[RenderTransformHeap::Count - 1]).renderTransformIndex, RenderTransformHeap::Count - 1);
		EXPECT_NE(this->entities().getTransformHeap(0).uniformBufferID, this->entities().getTransformHeap(1).uniformBufferID);
		EXPECT_EQ(this->rig.backend->getCount(TestKit::RecordingRenderBackend::ResourceKind::UniformBuffer), 2);
		const TestKit::RecordingRenderBackend::BufferRecord *buffer =
		    this->rig.backend->tryGetUniformBuffer(this->entities().getTransformHeap(1).uniformBufferID);
		ASSERT_NE(buffer, nullptr);
		EXPECT_EQ(buffer->elementCount, RenderTransformHeap::Count);
		EXPECT_EQ(buffer->bytesPerElement, 128); // 8-byte floats.

		this->entities().queueEntityDestroy(ids[100]);
		this->rig.endFrame();
		const EntityInstance &next = this->entities().getEntity(this->rig.create(makeInitInfo(defID, Double3(3.0, 0.0, 3.0))));
		EXPECT_EQ(next.renderTransformHeapIndex, 0);
		EXPECT_EQ(next.renderTransformIndex, 100);
	}

	// Names, dialogue states and the look-up of definitions: level-local first, then the library.
	TEST_F(EntityChunkManagerTest, NamesDialogueAndDefinitionLookUp)
	{
		EntityDefinition npc;
		npc.initStaticNpcShopkeeper(2, makeEntityAnimation({ { "Idle" } }));
		const int defID = this->rig.addDefinition(std::move(npc));
		EntityInitInfo initInfo = makeInitInfo(defID, Double3(2.0, 0.0, 2.0));
		initInfo.npcName = EntityNpcName(std::string(80, 'n'));
		initInfo.isMale = false;
		const EntityInstance &entity = this->entities().getEntity(this->rig.create(initInfo));
		EXPECT_EQ(std::string(this->entities().getNpcName(entity.npcNameID).name), std::string(63, 'n'));
		EXPECT_FALSE(this->entities().getDialogueState(entity.dialogueStateID).isMale);
		EXPECT_FALSE(this->entities().getDialogueState(entity.dialogueStateID).greeted);
		EXPECT_EQ(entity.directionID, -1);
		EXPECT_EQ(entity.behaviorInstID, -1);
		EXPECT_EQ(entity.combatStateID, -1);
		EXPECT_EQ(entity.paletteIndicesInstID, -1);
		EXPECT_EQ(entity.itemInventoryInstID, -1);
		EXPECT_EQ(entity.lockStateID, -1);

		EXPECT_EQ(this->entities().getEntityDef(defID).type, EntityDefinitionType::StaticNPC);
		EXPECT_EXIT(this->entities().getEntityDef(defID + 1), testing::ExitedWithCode(1),
		            "Index '" + std::to_string(defID + 1) + "' out of bounds");
	}

	// Seeds 0 and 0x8000 leave no set bit to rotate out: the identity but for the race's skin colours. A seed
	// of 1 rotates its bit out on the last step: colour base 15 takes the colours of base 1. Runs past the
	// palette keep the entries they have.
	TEST_F(EntityChunkManagerTest, CitizenColourRemap)
	{
		ExeData &exeData = this->rig.exeData;
		for (int i = 0; i < 16; i++)
		{
			exeData.entities.citizenColorBase[i] = static_cast<uint8_t>(16 + (i * 12));
		}

		for (int i = 0; i < 10; i++)
		{
			exeData.entities.citizenSkinColors[i] = static_cast<uint8_t>(200 + i);
		}

		const int skinBases[9] = { -1, 148, -1, 52, 192, -1, -1, 116, 148 };
		for (const uint16_t seed : { uint16_t(0), uint16_t(0x8000) })
		{
			for (int race = 0; race < 9; race++)
			{
				SCOPED_TRACE(race);
				const PaletteIndices indices = EntityChunkManager::makeCitizenPaletteIndices(seed, race, exeData);
				for (int i = 0; i < 256; i++)
				{
					const bool isSkin = (skinBases[race] >= 0) && (i >= 200) && (i < 210);
					EXPECT_EQ(indices[i], isSkin ? (skinBases[race] + (i - 200)) : i);
				}
			}
		}

		PaletteIndices indices = EntityChunkManager::makeCitizenPaletteIndices(1, 0, exeData);
		const int target = exeData.entities.citizenColorBase[15];
		const int source = exeData.entities.citizenColorBase[1];
		for (int i = 0; i < 256; i++)
		{
			EXPECT_EQ(indices[i], ((i >= target) && (i < target + 10)) ? (source + (i - target)) : i);
		}

		exeData.entities.citizenColorBase[15] = 250;
		indices = EntityChunkManager::makeCitizenPaletteIndices(1, 0, exeData);
		EXPECT_EQ(indices[250], source);
		EXPECT_EQ(indices[255], source + 5);

		EXPECT_EXIT(EntityChunkManager::makeCitizenPaletteIndices(0, 9, exeData), testing::ExitedWithCode(1), "Index '9' out of bounds");

		// Creation gives the remap to citizens with a colour seed.
		EntityDefinition citizen;
		citizen.initCitizen(true, 0, makeEntityAnimation({ { "Idle" } }));
		EntityInitInfo initInfo = makeInitInfo(this->rig.addDefinition(std::move(citizen)), Double3(2.0, 0.0, 2.0));
		initInfo.citizenColorSeed = 0x8000;
		initInfo.raceID = 3;
		const EntityInstance &entity = this->entities().getEntity(this->rig.create(initInfo));
		EXPECT_EQ(this->entities().getPaletteIndices(entity.paletteIndicesInstID)[205], 57);
	}
} // namespace
