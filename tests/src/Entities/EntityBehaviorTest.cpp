#include <cmath>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "Entities/EntityAnimationUtils.h"
#include "Entities/EntityFrameListener.h"
#include "Entities/EntityFramePlayer.h"
#include "Math/Random.h"
#include "kit/EntityRig.h"
#include "kit/VoxelCollisionWorld.h"

namespace
{
	constexpr double DT = 1.0 / 60.0;

	class RecordingFrameListener : public EntityFrameListener
	{
	public:
		std::vector<std::string> sounds;
		std::vector<EntityInstanceID> hits;

		void playSoundAt(const std::string &filename, const Double3 &) override { this->sounds.push_back(filename); }
		void onPlayerHitByEntity(EntityInstanceID attackerID) override { this->hits.push_back(attackerID); }
	};

	// A floor over chunk (0, 0) with air above, enemies of every kit creature and citizens on it, and the
	// player's values as the frame reads them.
	class EntityBehaviorTest : public testing::Test
	{
	protected:
		TestKit::EntityRig rig;
		TestKit::VoxelCollisionWorld voxels;
		RecordingFrameListener listener;
		EntityFramePlayer player { Double3(0.5, 0.0, 0.5), Double3::Zero, true };
		Random random { 21 };
		int citizenDefID = -1;
		int arrowDefID = -1, spellDefID = -1;

		void SetUp() override
		{
			ASSERT_TRUE(this->rig.init());
			VoxelChunk &chunk = this->voxels.addChunk(Int2(0, 0), 2);
			const TestKit::VoxelCollisionWorld::VoxelKind floor = TestKit::VoxelCollisionWorld::addKind(chunk, DovraVoxelType::Floor);
			for (int z = 0; z < Chunk::DEPTH; z++)
			{
				for (int x = 0; x < Chunk::WIDTH; x++)
				{
					TestKit::VoxelCollisionWorld::setVoxel(chunk, Int3(x, 0, z), floor);
				}
			}

			EntityDefinition citizen;
			citizen.initCitizen(true, 0, TestKit::makeEntityAnimation({ { "Idle" }, { "Walk" } }));
			this->citizenDefID = this->rig.addDefinition(std::move(citizen));
			EntityDefinition arrow, spell;
			arrow.initVfx(VfxEntityAnimationType::BowProjectile, 0, TestKit::makeEntityAnimation({ { "Idle" } }));
			spell.initVfx(VfxEntityAnimationType::SpellProjectile, 0, TestKit::makeEntityAnimation({ { "Idle" } }));
			this->arrowDefID = this->rig.addDefinition(std::move(arrow));
			this->spellDefID = this->rig.addDefinition(std::move(spell));
		}

		int addCreatureDef(int creatureIndex, bool hasDeath = true)
		{
			std::vector<TestKit::EntityAnimStateSpec> states = { { "Idle" }, { "Walk" }, { "Attack", 1, 4, 0.5, 1.0, 1.0, false } };
			if (hasDeath)
			{
				states.push_back({ "Death", 1, 2, 0.5, 1.0, 0.5, false });
			}

			EntityDefinition def;
			def.initEnemyCreature(creatureIndex, TestKit::makeEntityAnimation(states));
			return this->rig.addDefinition(std::move(def));
		}

		EntityInstanceID create(int defID, const Double3 &position, bool isCreature, std::optional<int8_t> citizenDirection = std::nullopt)
		{
			EntityInitInfo initInfo;
			initInfo.defID = defID;
			initInfo.position = position;
			initInfo.initialAnimStateIndex = 0;
			initInfo.canBeKilled = defID != this->arrowDefID && defID != this->spellDefID;
			initInfo.isCreature = isCreature;
			initInfo.direction = Double3(1.0, 0.0, 0.0);
			initInfo.citizenDirectionIndex = citizenDirection;
			const EntityInstanceID id = this->rig.create(initInfo);
			EXPECT_GE(id, 0);
			return id;
		}

		void tick(double dt = DT)
		{
			this->rig.entities->updateBehavior(dt, this->player, this->voxels.voxelChunks, this->random, this->rig.physics.system,
			                                   this->listener);
		}

		const EntityInstance &get(EntityInstanceID id) const { return this->rig.entities->getEntity(id); }
		EntityBehaviorState &getBehavior(EntityInstanceID id) { return this->rig.entities->getBehaviorState(this->get(id).behaviorInstID); }
		EntityAnimationInstance &getAnim(EntityInstanceID id) { return this->rig.entities->getAnimationInstance(this->get(id).animInstID); }
		EntityCombatState &getCombat(EntityInstanceID id) { return this->rig.entities->getCombatState(this->get(id).combatStateID); }

		int getStateIndex(EntityInstanceID id, const char *name) const
		{
			return *this->rig.entities->getEntityDef(this->get(id).defID).animDef.findStateIndex(name);
		}

		bool isInState(EntityInstanceID id, const char *name)
		{
			return this->getAnim(id).currentStateIndex == this->getStateIndex(id, name);
		}

		Double3 getVelocity(EntityInstanceID id)
		{
			return Double3(this->rig.physics.bodies().GetLinearVelocity(this->get(id).physicsBodyID));
		}
	};
} // namespace

TEST_F(EntityBehaviorTest, AnEnemyNoticesAt4UnitsChasesTo6AndGivesUpBeyond)
{
	const EntityInstanceID enemy = this->create(this->addCreatureDef(0), Double3(20.0, 0.0, 20.0), true);
	struct Step
	{
		double distance;
		int expectedMode;
	};

	// H = 16 counts; once chasing, H = 36 still does.
	const Step steps[] = { { 4.01, 0 }, { 4.0, 1 }, { 6.0, 1 }, { 6.01, 0 } };
	for (const Step &step : steps)
	{
		this->player.eyePosition = Double3(20.0 + step.distance, 0.0, 20.0);
		this->tick();
		EXPECT_EQ(this->getBehavior(enemy).mode, step.expectedMode) << step.distance;
	}

	// Chasing walks towards the player at 1.5 units per second; too high above it never notices.
	this->player.eyePosition = Double3(23.0, 0.0, 20.0);
	this->tick();
	this->tick();
	EXPECT_TRUE(this->isInState(enemy, EntityAnimationUtils::STATE_WALK));
	EXPECT_NEAR(this->getVelocity(enemy).x, 1.5, 1e-6);
	this->player.eyePosition = Double3(30.0, 0.0, 20.0);
	this->tick();
	EXPECT_NEAR(this->getVelocity(enemy).x, 0.0, 1e-6);
	this->player.eyePosition = Double3(21.0, 5.7, 20.0);
	this->tick();
	EXPECT_EQ(this->getBehavior(enemy).mode, 0);
}

TEST_F(EntityBehaviorTest, AnAttackPausesThenHitsAtHalfAndMissesAPlayerOutOfReach)
{
	const EntityInstanceID enemy = this->create(this->addCreatureDef(0), Double3(20.0, 0.0, 20.0), true);
	this->player.eyePosition = Double3(20.9, 0.0, 20.0);
	this->tick();
	Random replay = this->random;
	this->tick();
	ASSERT_EQ(this->getBehavior(enemy).mode, 2);
	EXPECT_DOUBLE_EQ(this->getBehavior(enemy).secondsTillAttack, 0.75 * replay.nextReal());
	EXPECT_TRUE(this->isInState(enemy, EntityAnimationUtils::STATE_IDLE));

	// The pause runs out, the one-second attack starts and hits once when half played.
	int frames = 0;
	while (!this->isInState(enemy, EntityAnimationUtils::STATE_ATTACK) && (frames < 60))
	{
		this->tick();
		frames++;
	}

	ASSERT_TRUE(this->isInState(enemy, EntityAnimationUtils::STATE_ATTACK));
	while ((this->getAnim(enemy).progressPercent < 0.49) && this->listener.hits.empty())
	{
		this->tick();
	}

	EXPECT_TRUE(this->listener.hits.empty());
	this->tick(0.05);
	EXPECT_EQ(this->listener.hits, (std::vector<EntityInstanceID> { enemy }));
	this->tick(0.2);
	EXPECT_EQ(this->listener.hits.size(), 1u);

	// The next attack: the player steps out of reach during it, nothing is hit and the chase resumes.
	this->tick(0.5);
	EXPECT_TRUE(this->isInState(enemy, EntityAnimationUtils::STATE_IDLE));
	this->getBehavior(enemy).secondsTillAttack = 0.0;
	this->tick();
	ASSERT_TRUE(this->isInState(enemy, EntityAnimationUtils::STATE_ATTACK));
	this->player.eyePosition = Double3(21.2, 0.0, 20.0); // H = 1.44, beyond 1.3225.
	this->tick(0.6);
	this->tick(0.6);
	this->tick();
	EXPECT_EQ(this->listener.hits.size(), 1u);
	EXPECT_EQ(this->getBehavior(enemy).mode, 1);
	EXPECT_TRUE(this->isInState(enemy, EntityAnimationUtils::STATE_WALK));
}

TEST_F(EntityBehaviorTest, CitizensIdleByACalmPlayerAndWalkOff)
{
	// Created standing; an uneasy player sets it walking its way, the next frame at walking speed.
	const EntityInstanceID citizen = this->create(this->citizenDefID, Double3(10.5, 0.0, 10.5), false, 2);
	this->tick();
	ASSERT_TRUE(this->isInState(citizen, EntityAnimationUtils::STATE_WALK));
	this->tick();
	EXPECT_NEAR(this->getVelocity(citizen).x, 1.5625, 1e-6); // South is +x.

	// Calm: within 1.5625, sheathed and still.
	this->player.eyePosition = Double3(10.5 + 1.5625, 0.0, 10.5);
	this->tick();
	EXPECT_TRUE(this->isInState(citizen, EntityAnimationUtils::STATE_IDLE));
	EXPECT_NEAR(this->getVelocity(citizen).x, 0.0, 1e-6);
	this->tick();
	const Double3 facing = this->rig.entities->getDirection(this->get(citizen).directionID);
	EXPECT_NEAR(facing.x, 1.5625, 1e-9);

	struct Unrest
	{
		const char *name;
		Double3 eye;
		Double3 velocity;
		bool sheathed;
	};

	const Unrest unrests[] = { { "far", Double3(12.1, 0.0, 10.5), Double3::Zero, true },
		                       { "armed", Double3(11.0, 0.0, 10.5), Double3::Zero, false },
		                       { "moving", Double3(11.0, 0.0, 10.5), Double3(0.01, 0.0, 0.0), true } };
	for (const Unrest &unrest : unrests)
	{
		this->player = EntityFramePlayer { Double3(11.0, 0.0, 10.5), Double3::Zero, true };
		this->tick();
		ASSERT_TRUE(this->isInState(citizen, EntityAnimationUtils::STATE_IDLE)) << unrest.name;
		this->player = EntityFramePlayer { unrest.eye, unrest.velocity, unrest.sheathed };
		this->tick();
		EXPECT_TRUE(this->isInState(citizen, EntityAnimationUtils::STATE_WALK)) << unrest.name;
		EXPECT_EQ(this->rig.entities->getDirection(this->get(citizen).directionID), Double3(1.0, 0.0, 0.0)) << unrest.name;
	}
}

TEST_F(EntityBehaviorTest, ABlockedCitizenTurnsByTheShuffleOrKeepsItsWayWhenBoxedIn)
{
	// Walking south (+x) at the floor's edge at x = 63: the shuffle's order picks the first open way.
	this->player.eyePosition = Double3(40.0, 0.0, 40.0);
	const EntityInstanceID citizen = this->create(this->citizenDefID, Double3(63.6, 0.0, 10.5), false, 2);
	this->tick();
	Random replay = this->random;
	this->tick();
	int order[] = { 0, 1, 2, 3 };
	for (int i = 0; i < 3; i++)
	{
		const int j = replay.next(4 - i);
		if (j != 0)
		{
			std::swap(order[i], order[i + j]);
		}
	}

	const int expected = (order[0] != 2) ? order[0] : order[1];
	EXPECT_EQ(this->getBehavior(citizen).citizenDirectionIndex, expected);

	// Boxed in by other entities on all four sides: the direction stays and it pushes on.
	const EntityInstanceID boxed = this->create(this->citizenDefID, Double3(30.5, 0.0, 30.5), false, 1);
	for (const Double3 &offset : { Double3(1.0, 0.0, 0.0), Double3(-1.0, 0.0, 0.0), Double3(0.0, 0.0, 1.0), Double3(0.0, 0.0, -1.0) })
	{
		this->create(this->citizenDefID, Double3(30.5, 0.0, 30.5) + offset, false, 0);
	}

	this->tick();
	this->tick();
	EXPECT_EQ(this->getBehavior(boxed).citizenDirectionIndex, 1);
	EXPECT_NEAR(this->getVelocity(boxed).z, -1.5625, 1e-6);
}

TEST_F(EntityBehaviorTest, DeathsFallIntoCorpsesOrVanishAndEffectsLeaveWhenStray)
{
	// Humans always leave a corpse; the kit's creatures never do.
	int vanishingIndex = -1;
	for (int i = 0; (i < this->rig.creatureLibrary.getDefinitionCount()) && (vanishingIndex < 0); i++)
	{
		vanishingIndex = this->rig.creatureLibrary.getDefinition(i).hasCorpse ? -1 : i;
	}

	ASSERT_GE(vanishingIndex, 0);
	EntityDefinition human;
	human.initEnemyHuman(true, 0,
	                     TestKit::makeEntityAnimation({ { "Idle" }, { "Walk" }, { "Attack" }, { "Death", 1, 2, 0.5, 1.0, 0.5, false } }));
	const EntityInstanceID corpse = this->create(this->rig.addDefinition(std::move(human)), Double3(40.0, 0.0, 40.0), false);
	const EntityInstanceID vanishing = this->create(this->addCreatureDef(vanishingIndex), Double3(45.0, 0.0, 40.0), true);
	const EntityInstanceID noDeath = this->create(this->addCreatureDef(0, false), Double3(50.0, 0.0, 40.0), true);
	for (const EntityInstanceID id : { corpse, vanishing, noDeath })
	{
		this->getCombat(id).isDying = true;
	}

	this->tick();
	EXPECT_EQ(this->listener.sounds, (std::vector<std::string> { "BODYFALL.VOC" }));
	EXPECT_TRUE(this->get(noDeath).isQueuedForDestroy);
	EXPECT_FALSE(this->rig.entities->anyEnemiesNearby(Double3(45.0, 0.0, 40.0))); // The dying don't count.

	this->tick(0.6);
	this->tick();
	EXPECT_TRUE(this->getCombat(corpse).isDead);
	EXPECT_EQ(this->get(corpse).physicsBodyID, Physics::INVALID_BODY_ID);
	EXPECT_FALSE(this->get(corpse).isQueuedForDestroy);
	EXPECT_TRUE(this->get(vanishing).isQueuedForDestroy);

	// Arrows below the ground and spells 100 units from the eye go.
	this->player.eyePosition = Double3(0.0, 0.0, 0.0);
	const EntityInstanceID arrowAbove = this->create(this->arrowDefID, Double3(1.0, 0.0, 0.0), false);
	const EntityInstanceID arrowBelow = this->create(this->arrowDefID, Double3(1.0, -0.01, 0.0), false);
	const EntityInstanceID spellNear = this->create(this->spellDefID, Double3(100.0, 0.0, 0.0), false);
	const EntityInstanceID spellFar = this->create(this->spellDefID, Double3(100.0, 0.1, 0.0), false);
	this->tick();
	EXPECT_FALSE(this->get(arrowAbove).isQueuedForDestroy);
	EXPECT_TRUE(this->get(arrowBelow).isQueuedForDestroy);
	EXPECT_FALSE(this->get(spellNear).isQueuedForDestroy);
	EXPECT_TRUE(this->get(spellFar).isQueuedForDestroy);
}

TEST_F(EntityBehaviorTest, EnemiesNearbyCountEightUnitsAndIdleSoundsPlayWithinSix)
{
	int soundIndex = -1;
	for (int i = 0; (i < this->rig.creatureLibrary.getDefinitionCount()) && (soundIndex < 0); i++)
	{
		soundIndex = (this->rig.creatureLibrary.getDefinition(i).soundName[0] != '\0') ? i : -1;
	}

	ASSERT_GE(soundIndex, 0);
	const EntityInstanceID enemy = this->create(this->addCreatureDef(soundIndex), Double3(20.0, 0.0, 20.0), true);
	EXPECT_TRUE(this->rig.entities->anyEnemiesNearby(Double3(28.0, 0.0, 20.0)));
	EXPECT_FALSE(this->rig.entities->anyEnemiesNearby(Double3(28.01, 0.0, 20.0)));

	// Out of range the timer stays spent and is tried each frame.
	const double halfHeight = this->rig.entities->getBoundingBox(this->get(enemy).bboxID).halfHeight;
	this->player.eyePosition = Double3(26.01, halfHeight, 20.0);
	this->getBehavior(enemy).secondsTillCreatureSound = 0.01;
	this->tick();
	EXPECT_TRUE(this->listener.sounds.empty());
	this->player.eyePosition = Double3(26.0, halfHeight, 20.0);
	this->getBehavior(enemy).mode = 0;
	Random replay = this->random;
	this->tick();
	ASSERT_EQ(this->listener.sounds.size(), 1u);
	std::string expected = this->rig.creatureLibrary.getDefinition(soundIndex).soundName;
	for (char &c : expected)
	{
		c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
	}

	EXPECT_EQ(this->listener.sounds[0], expected);
	EXPECT_DOUBLE_EQ(this->getBehavior(enemy).secondsTillCreatureSound, 2.75 + (4.5 * replay.nextReal()));
}
