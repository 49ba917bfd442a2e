#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "gmock/gmock.h"
#include "gtest/gtest.h"

#include "WorldTickFixture.h"

#include "Collision/CollisionChunk.h"
#include "Entities/EntityDefinitionLibrary.h"
#include "Game/LevelTransitionCalculation.h"
#include "Physics/RayCast.h"
#include "Physics/RayCastResult.h"
#include "Player/CombatLogic.h"
#include "Voxels/VoxelUtils.h"
#include "kit/FakeInputState.h"

namespace
{
	using namespace GameSceneTest;
	using testing::HasSubstr;

	constexpr char ALREADY_CALCULATING[] = "Already calculating level transition.";

	const Int3 SINGLE_SHOT_TRIGGER(20, 1, 16);
	const Int3 LONG_TEXT_TRIGGER(24, 1, 16);

	// Two stairs in the walls either side of the level's north-west corner: a player in the corner touches both.
	const Int3 WEST_STAIR(0, 1, 1);
	const Int3 NORTH_STAIR(1, 1, 0);

	const Double3 WALL_POINT(1.0, 1.3, 30.5); // On the face of the west wall.

	class PhysicsContactListenerTest : public WorldTickFixture
	{
	protected:
		// The first definition of the library that passes the test.
		template <typename Predicate> static int findDefID(const Predicate &predicate)
		{
			const EntityDefinitionLibrary &library = EntityDefinitionLibrary::getInstance();
			for (int i = 0; i < library.getDefinitionCount(); i++)
			{
				if (predicate(library.getDefinition(i)))
				{
					return i;
				}
			}

			return -1;
		}

		EntityInstanceID create(const EntityInitInfo &initInfo)
		{
			EntityInstanceID id = -1;
			captureStderr(
			    [&]() {
				    id = this->scene().entityChunkManager.createEntity(initInfo, this->game().random, this->game().physicsSystem,
				                                                       this->game().renderer);
			    });
			EXPECT_GE(id, 0);
			return id;
		}

		// A projectile standing still, its body centred on the point.
		EntityInstanceID createProjectile(VfxEntityAnimationType type, const Double3 &center)
		{
			const int defID = CombatLogic::getVfxEntityDefID(type, 0, EntityDefinitionLibrary::getInstance());
			EXPECT_GE(defID, 0);
			EntityInitInfo initInfo;
			initInfo.defID = defID;
			initInfo.position = center;
			initInfo.initialAnimStateIndex = 0;
			initInfo.isSensorCollider = true;
			initInfo.direction = Double3(-1.0, 0.0, 0.0);
			if (type == VfxEntityAnimationType::SpellProjectile)
			{
				initInfo.spellIndex = 0;
			}

			const EntityInstanceID id = this->create(initInfo);
			this->moveBodyCenter(id, center);
			return id;
		}

		EntityInstanceID createEnemy(const Double3 &center)
		{
			EntityInitInfo initInfo;
			initInfo.defID = findDefID([](const EntityDefinition &def) { return def.type == EntityDefinitionType::Enemy; });
			EXPECT_GE(initInfo.defID, 0);
			initInfo.position = center;
			initInfo.initialAnimStateIndex = 0;
			initInfo.canBeKilled = true;
			initInfo.direction = Double3(1.0, 0.0, 0.0);
			initInfo.level = 1;
			const EntityInstanceID id = this->create(initInfo);
			this->moveBodyCenter(id, center);
			return id;
		}

		void moveBodyCenter(EntityInstanceID id, const Double3 &center)
		{
			const Physics::BodyID bodyID = this->scene().entityChunkManager.getEntity(id).physicsBodyID;
			ASSERT_NE(bodyID, Physics::INVALID_BODY_ID);
			this->game().physicsSystem.GetBodyInterface().SetPosition(bodyID, center, Physics::Activation::Activate);
		}

		// One physics step on its own: what the listener queued stays queued.
		std::string step()
		{
			return captureStderr([this]() { this->game().physicsSystem.Update(1.0f / 60.0f, 4); });
		}

		bool isQueuedForDestroy(EntityInstanceID id) { return this->scene().entityChunkManager.getEntity(id).isQueuedForDestroy; }

		// Queued explosions.
		int countExplosions()
		{
			int count = 0;
			for (const EntityInitInfo &initInfo : this->gameState().getEntityInitInfoQueue())
			{
				const EntityDefinition &def = EntityDefinitionLibrary::getInstance().getDefinition(initInfo.defID);
				count += ((def.type == EntityDefinitionType::Vfx) && (def.vfx.type == VfxEntityAnimationType::SpellExplosion)) ? 1 : 0;
			}

			return count;
		}
	};
} // namespace

// A single-shot trigger shows its text (without the last character) the first time only, a repeating one every
// time, and both sound on every contact.
TEST_F(PhysicsContactListenerTest, ATriggerSoundsOnEveryContactAndASingleShotTextShowsOnce)
{
	this->enter(STAIRS);
	VoxelChunk &chunk = this->chunkAt(Int2::Zero);
	const std::string longText(101, 'x');
	this->addTrigger(chunk, SINGLE_SHOT_TRIGGER, DOOR_SHUT_SOUND, "Beware", true);
	this->addTrigger(chunk, LONG_TEXT_TRIGGER, DOOR_CLOSING_SOUND, longText, false);
	this->tick(); // Makes the sensors.
	AudioManager &audioManager = this->game().audioManager;
	ASSERT_EQ(countSounds(audioManager, DOOR_SHUT_SOUND), 0);

	for (int visit = 1; visit <= 2; visit++)
	{
		SCOPED_TRACE(visit);
		this->placePlayer(SINGLE_SHOT_TRIGGER.x + 0.5, SINGLE_SHOT_TRIGGER.z + 0.5);
		this->tick();
		EXPECT_EQ(countSounds(audioManager, DOOR_SHUT_SOUND), visit);
		const std::vector<std::string> &texts = this->reactions().triggerTexts;
		EXPECT_EQ(std::count(texts.begin(), texts.end(), "Bewar"), 1);
		EXPECT_EQ(texts.front(), "Bewar");

		this->placePlayer(LONG_TEXT_TRIGGER.x + 0.5, LONG_TEXT_TRIGGER.z + 0.5);
		this->tick();
		EXPECT_EQ(countSounds(audioManager, DOOR_CLOSING_SOUND), visit);
		ASSERT_EQ(this->reactions().triggerTexts.size(), static_cast<size_t>(1 + visit));
		EXPECT_EQ(this->reactions().triggerTexts.back(), std::string(100, 'x'));
	}

	// Each voxel is remembered once.
	EXPECT_EQ(chunk.getTriggerInsts().getCount(), 2);
}

// Cross-check of the voxel the listener names from the touched box: a ray from the player's centre towards that
// voxel's centre meets the chunk's sensor body first, in a box holding that voxel. Two neighbouring triggers share
// a box; each is named when the player touches its side.
TEST_F(PhysicsContactListenerTest, TheNamedTriggerVoxelIsTheSensorBoxARayMeetsFirst)
{
	this->enter(STAIRS);
	VoxelChunk &chunk = this->chunkAt(Int2::Zero);
	const struct
	{
		Int3 voxel;
		Double2 feet; // Just touching the voxel.
		const char *text;
	} cases[] = {
		{ Int3(20, 1, 20), Double2(19.85, 20.5), "West." },
		{ Int3(21, 1, 20), Double2(22.15, 20.5), "East." },
		{ Int3(30, 1, 40), Double2(30.5, 39.85), "North." },
		{ Int3(33, 1, 40), Double2(33.5, 41.15), "South." },
	};

	for (const auto &c : cases)
	{
		this->addTrigger(chunk, c.voxel, "", c.text, false);
	}

	this->tick();
	const double ceilingScale = this->gameState().getActiveCeilingScale();
	const Physics::BodyID sensorBodyID = this->scene().collisionChunkManager.getChunkAtPosition(Int2::Zero).sensorCompoundBodyID;
	const Physics::Body *sensorBody = this->game().physicsSystem.TryGetBody(sensorBodyID);
	ASSERT_NE(sensorBody, nullptr);
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.text);
		this->placePlayer(c.feet.x, c.feet.y);
		this->tick();
		ASSERT_FALSE(this->reactions().triggerTexts.empty());
		EXPECT_EQ(this->reactions().triggerTexts.back() + ".", c.text);

		const Span<const VoxelTriggerInstance> insts = chunk.getTriggerInsts();
		const VoxelTriggerInstance &named = insts[insts.getCount() - 1];
		EXPECT_EQ(Int3(named.x, named.y, named.z), c.voxel);

		const Double3 center = this->game().player.getPhysicsPosition();
		const Double3 target(named.x + 0.5, (named.y + 0.5) * ceilingScale, named.z + 0.5);
		Physics::RayCastResult result;
		ASSERT_TRUE(this->game().physicsSystem.CastRay(Physics::RayCast { center, target - center }, result));
		EXPECT_EQ(result.bodyID, sensorBodyID);
		const Physics::AABox bounds = sensorBody->GetShape()->GetSubShape(result.subShapeID).shape->GetLocalBounds();
		const Double3 boxCenter = sensorBody->GetSubShapeCenter(result.subShapeID);
		const Double3 half = bounds.GetSize() * 0.5;
		EXPECT_LE(boxCenter.x - half.x, target.x);
		EXPECT_GE(boxCenter.x + half.x, target.x);
		EXPECT_LE(boxCenter.z - half.z, target.z);
		EXPECT_GE(boxCenter.z + half.z, target.z);

		this->placePlayer(16.5, 16.5); // Away, so the next touch is a new contact.
		this->tick();
	}
}

// Touching two stairs at once: the first asks for the level change, which the tick carries out as a queued change
// the late tick applies; the second is refused.
TEST_F(PhysicsContactListenerTest, AStairQueuesTheLevelChangeOnceAFrame)
{
	this->enter(STAIRS);
	VoxelChunk &chunk = this->chunkAt(Int2::Zero);
	this->addLevelChange(chunk, WEST_STAIR, false);
	this->addLevelChange(chunk, NORTH_STAIR, false);
	this->tick();
	ASSERT_FALSE(this->gameState().hasPendingSceneChange());

	this->placePlayer(1.15, 1.15);
	const std::string log = this->tick();
	EXPECT_THAT(log, HasSubstr(ALREADY_CALCULATING));
	EXPECT_FALSE(this->gameState().getLevelTransitionCalculation().has_value());
	ASSERT_TRUE(this->gameState().hasPendingLevelIndexChange()) << log;
	EXPECT_EQ(this->gameState().getActiveLevelIndex(), 0);

	this->apply();
	EXPECT_EQ(this->gameState().getActiveLevelIndex(), 1);
}

// Outside an interior a level-change voxel asks for nothing, though its trigger still sounds.
TEST_F(PhysicsContactListenerTest, ACityNeverQueuesALevelChange)
{
	this->enter(CITY);
	const Double3 feet = this->game().player.getFeetPosition();
	const CoordInt3 coord =
	    VoxelUtils::worldVoxelToCoord(Int3(static_cast<int>(std::floor(feet.x)), 1, static_cast<int>(std::floor(feet.z))));
	VoxelChunk &chunk = this->chunkAt(coord.chunk);
	this->addTrigger(chunk, coord.voxel, DOOR_SHUT_SOUND, "", false);
	this->addLevelChange(chunk, coord.voxel, true);
	const std::string log = this->tick();

	EXPECT_EQ(countSounds(this->game().audioManager, DOOR_SHUT_SOUND), 1) << log;
	EXPECT_FALSE(this->gameState().getLevelTransitionCalculation().has_value());
	EXPECT_FALSE(this->gameState().hasPendingSceneChange());
	EXPECT_EQ(log.find(ALREADY_CALCULATING), std::string::npos);
}

// Against a wall a bow projectile just goes; a spell projectile leaves its explosion at its position.
TEST_F(PhysicsContactListenerTest, AProjectileHittingAWallIsDestroyedASpellOneExploding)
{
	this->enter(STAIRS);
	this->tick();
	const EntityInstanceID arrow = this->createProjectile(VfxEntityAnimationType::BowProjectile, WALL_POINT);
	this->step();
	EXPECT_TRUE(this->isQueuedForDestroy(arrow));
	EXPECT_EQ(countExplosions(), 0);
	EXPECT_TRUE(this->gameState().getCombatEntityResults().empty());
	this->endFrame();

	const Double3 spellPoint = WALL_POINT + Double3(0.0, 0.0, 4.0);
	const EntityInstanceID spell = this->createProjectile(VfxEntityAnimationType::SpellProjectile, spellPoint);
	this->step();
	EXPECT_TRUE(this->isQueuedForDestroy(spell));
	ASSERT_EQ(countExplosions(), 1);
	const EntityInitInfo &explosion = this->gameState().getEntityInitInfoQueue()[0];
	EXPECT_EQ(explosion.soundFilename, "EXPLODE.VOC");
	EXPECT_NEAR(explosion.position.x, spellPoint.x, 0.05); // Where the moving projectile was when it touched.
	EXPECT_EQ(explosion.position.z, spellPoint.z);
	EXPECT_TRUE(this->gameState().getCombatEntityResults().empty());
}

// A projectile reaching a living enemy becomes its combat result, once even while it touches a wall too; a dying or
// dead enemy stops nothing.
TEST_F(PhysicsContactListenerTest, AProjectileHittingAnEnemyBecomesOneCombatResult)
{
	this->enter(STAIRS);
	this->tick();
	EntityChunkManager &entities = this->scene().entityChunkManager;

	const struct
	{
		const char *name;
		VfxEntityAnimationType type;
		CombatResultSourceType sourceType;
	} kinds[] = { { "bow", VfxEntityAnimationType::BowProjectile, CombatResultSourceType::Arrow },
		          { "spell", VfxEntityAnimationType::SpellProjectile, CombatResultSourceType::Spell } };
	double z = 20.5;
	for (const auto &kind : kinds)
	{
		SCOPED_TRACE(kind.name);
		z += 4.0;

		// In the open.
		const EntityInstanceID enemy = this->createEnemy(Double3(10.6, 1.3, z));
		const EntityInstanceID projectile = this->createProjectile(kind.type, Double3(10.5, 1.3, z));
		this->step();
		const std::vector<CombatEntityResult> &results = this->gameState().getCombatEntityResults();
		ASSERT_EQ(results.size(), 1u);
		EXPECT_EQ(results[0].entityInstID, enemy);
		EXPECT_EQ(results[0].sourceType, kind.sourceType);
		EXPECT_EQ(results[0].value, projectile);
		EXPECT_EQ(countExplosions(), 0);
		EXPECT_TRUE(this->isQueuedForDestroy(projectile));
		EXPECT_FALSE(this->isQueuedForDestroy(enemy));
		this->gameState().getCombatEntityResults().clear();
		entities.queueEntityDestroy(enemy);
		this->endFrame();
		z += 1.0;

		// Touching the wall and an enemy in the same step: one hit or one explosion, and one destruction.
		const EntityInstanceID walledEnemy = this->createEnemy(WALL_POINT + Double3(0.1, 0.0, z - WALL_POINT.z));
		const EntityInstanceID walledProjectile = this->createProjectile(kind.type, WALL_POINT + Double3(0.0, 0.0, z - WALL_POINT.z));
		this->step();
		const int resultCount = static_cast<int>(results.size());
		EXPECT_LE(resultCount, 1);
		if (kind.type == VfxEntityAnimationType::SpellProjectile)
		{
			EXPECT_EQ(resultCount + countExplosions(), 1);
		}
		else
		{
			EXPECT_EQ(countExplosions(), 0);
		}

		const Span<const EntityInstanceID> destroyIDs = entities.getQueuedDestroyIDs();
		EXPECT_EQ(std::count(destroyIDs.begin(), destroyIDs.end(), walledProjectile), 1);
		this->gameState().getCombatEntityResults().clear();
		this->gameState().getEntityInitInfoQueue().clear();
		entities.queueEntityDestroy(walledEnemy);
		this->endFrame();
		z += 1.0;

		for (const bool isDead : { false, true })
		{
			const EntityInstanceID enemy = this->createEnemy(Double3(10.6, 1.3, z));
			EntityCombatState &combatState = entities.getCombatState(entities.getEntity(enemy).combatStateID);
			(isDead ? combatState.isDead : combatState.isDying) = true;
			const EntityInstanceID projectile = this->createProjectile(kind.type, Double3(10.5, 1.3, z));
			this->step();
			EXPECT_TRUE(this->gameState().getCombatEntityResults().empty());
			EXPECT_FALSE(this->isQueuedForDestroy(projectile));
			entities.queueEntityDestroy(enemy);
			entities.queueEntityDestroy(projectile);
			this->endFrame();
			z += 1.0;
		}
	}
}

// Walking into a stair set in a straight wall, by the walk key: head on at its middle or near its edge, and at an
// angle that meets the plain wall beside it and slides along into it. The stair lets the player in (it is only in
// the sensor body), so the level changes as soon as the body reaches into its voxel.
TEST_F(PhysicsContactListenerTest, WalkingIntoAStairInAWallChangesTheLevel)
{
	TestKit::FakeInputState input;
	this->game().inputManager.setStateSource(input.makeSource());
	this->game().options.setGraphics_ModernInterface(true);
	const Int3 stair(0, 1, 20); // In the west wall, whose face is x = 1.
	const struct
	{
		const char *name;
		Double2 feet;
		double yaw; // 270 faces -x.
	} walks[] = {
		{ "head on", Double2(3.0, 20.5), 270.0 },
		{ "near its edge", Double2(3.0, 20.05), 270.0 },
		{ "sliding in 20 degrees off head on", Double2(3.0, 17.0), 290.0 },
		{ "sliding in 45 degrees off head on", Double2(3.0, 17.0), 315.0 },
	};

	for (const auto &walk : walks)
	{
		SCOPED_TRACE(walk.name);
		this->enter(STAIRS);
		this->addLevelChange(this->chunkAt(Int2::Zero), stair, false);
		this->placePlayer(walk.feet.x, walk.feet.y);
		this->game().player.yaw = walk.yaw;
		this->game().player.updateCameraFrame();
		input.keysDown.clear();
		for (int frame = 0; frame < 30; frame++) // Down on the floor.
		{
			this->tick();
		}

		input.keysDown = { SDL_SCANCODE_W };
		int frames = 0;
		std::string log;
		while ((frames < 600) && !this->gameState().hasPendingLevelIndexChange())
		{
			log += this->tick();
			frames++;
		}

		input.keysDown.clear();
		const Double3 feet = this->game().player.getFeetPosition();
		ASSERT_TRUE(this->gameState().hasPendingLevelIndexChange()) << "feet at " << feet.x << ", " << feet.z << "\n" << log;
		EXPECT_EQ(this->gameState().getNextLevelIndex(), 1);
		this->apply();
	}
}
