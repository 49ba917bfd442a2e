#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "Audio/AudioManager.h"
#include "Entities/EntityDefinitionKey.h"
#include "Game/GameState.h"
#include "Items/ItemLibrary.h"
#include "Math/DovraRandom.h"
#include "Math/Random.h"
#include "Player/CombatReactionsRecorder.h"
#include "Player/Player.h"
#include "Player/PlayerLogic.h"
#include "Player/WeaponAnimationLibrary.h"
#include "PlayerTestUtils.h"
#include "Stats/CharacterClassLibrary.h"
#include "kit/EntityRig.h"
#include "kit/PlayerLibraries.h"
#include "kit/RandomSearch.h"
#include "kit/VoxelCollisionWorld.h"

namespace
{
	const Int2 WINDOW_DIMS(640, 400);
	const Double3 PLAYER_CENTER(10.5, 0.5, 10.5);

	class PlayerAttackTest : public testing::Test
	{
	protected:
		TestKit::EntityRig rig;
		TestKit::VoxelCollisionWorld voxels;
		Player player;
		GameState gameState;
		Random random { 3 };
		DovraRandom dovraRandom { 1 };
		AudioManager audioManager;
		CombatReactionsRecorder reactions { audioManager };
		int enemyDefID = -1;

		void SetUp() override
		{
			TestKit::fillPlayerLibraries();
			ASSERT_TRUE(this->rig.init());
			PlayerTestUtils::initPlayer(this->player, this->rig.physics.system);
			this->player.setPhysicsPosition(PLAYER_CENTER);
			this->player.yaw = 0.0;
			this->player.pitch = 0.0;
			this->player.updateCameraFrame();
			ASSERT_NEAR(this->player.forward.z, 1.0, 1e-12);
			this->setWeaponState("Idle");

			this->rig.addChunk(Int2(0, 0));
			this->voxels.addChunk(Int2(0, 0), 2);
			EntityDefinition enemy;
			enemy.initEnemyHuman(true, 0, TestKit::makeEntityAnimation({ { "Idle" } }));
			this->enemyDefID = this->rig.addDefinition(std::move(enemy));
		}

		void TearDown() override { this->player.freePhysics(); }

		CombatLogic::Context makeContext()
		{
			return CombatLogic::Context { this->player,
				                          *this->rig.entities,
				                          this->gameState,
				                          this->random,
				                          this->dovraRandom,
				                          this->rig.exeData,
				                          this->rig.entityDefLibrary,
				                          this->rig.creatureLibrary,
				                          CharacterClassLibrary::getInstance(),
				                          false,
				                          this->reactions };
		}

		const WeaponAnimationDefinition &getWeaponAnimDef() const
		{
			return WeaponAnimationLibrary::getInstance().getDefinition(this->player.getEquippedWeaponAnimationDefID());
		}

		void setWeaponState(const char *name)
		{
			int index;
			ASSERT_TRUE(this->getWeaponAnimDef().tryGetStateIndex(name, &index)) << name;
			this->player.weaponAnimInst.setStateIndex(index);
			this->player.weaponAnimInst.setNextStateIndex(-1);
		}

		std::string getWeaponStateName(int index) const { return (index >= 0) ? this->getWeaponAnimDef().states[index].name : ""; }

		EntityInstanceID createEnemy(const Double3 &position)
		{
			EntityInitInfo initInfo;
			initInfo.defID = this->enemyDefID;
			initInfo.position = position;
			initInfo.initialAnimStateIndex = 0;
			initInfo.canBeKilled = true;
			initInfo.level = 1;
			return this->rig.create(initInfo);
		}

		void attack(const PlayerLogic::AttackInput &input, bool canAct = true)
		{
			CombatLogic::Context context = this->makeContext();
			PlayerLogic::tickWeaponAttack(input, canAct, this->voxels.voxelChunks, 1.0, context);
		}

		std::vector<EntityInstanceID> getMeleeTargets()
		{
			std::vector<EntityInstanceID> ids;
			for (const CombatEntityResult &result : this->gameState.getCombatEntityResults())
			{
				EXPECT_EQ(result.sourceType, CombatResultSourceType::Melee);
				EXPECT_EQ(result.value, -1);
				ids.push_back(result.entityInstID);
			}

			return ids;
		}
	};

	PlayerLogic::AttackInput makeClassicDrag(int dx, int dy)
	{
		PlayerLogic::AttackInput input;
		input.isRightButtonHeld = true;
		input.cursorDrag = Int2(dx, dy);
		input.windowDims = WINDOW_DIMS;
		return input;
	}
} // namespace

TEST_F(PlayerAttackTest, AClassicDragSwingsByItsDirectionAndTheBoxGathersWhatItReaches)
{
	// The box spans x 10.1..10.9, y 0.1..0.9 and z 10.6..11.4 before the player.
	const EntityInstanceID ahead = this->createEnemy(Double3(10.5, 0.0, 11.2));
	this->createEnemy(Double3(10.5, 0.0, 9.5)); // Behind the player: never reached.
	struct Case
	{
		Int2 drag;
		const char *stateName;
	};

	// 40 pixels are 0.1 of the window's smaller side; dragging up thrusts, to the right swings right.
	const Case cases[] = { { Int2(0, -40), "Forward" }, { Int2(40, 0), "Right" },      { Int2(30, 30), "DownRight" },
		                   { Int2(0, 40), "Down" },     { Int2(-30, 30), "DownLeft" }, { Int2(-40, 0), "Left" },
		                   { Int2(-40, -40), "Left" },  { Int2(40, -40), "Right" } };
	for (const Case &testCase : cases)
	{
		SCOPED_TRACE(testCase.stateName);
		this->setWeaponState("Idle");
		this->gameState.getVoxelHits().clear();
		this->gameState.getCombatEntityResults().clear();
		this->reactions.sounds.clear();
		this->attack(makeClassicDrag(testCase.drag.x, testCase.drag.y));
		EXPECT_EQ(this->getWeaponStateName(this->player.weaponAnimInst.currentStateIndex), testCase.stateName);
		EXPECT_EQ(this->getWeaponStateName(this->player.weaponAnimInst.nextStateIndex), "Idle");
		EXPECT_EQ(this->getMeleeTargets(), std::vector<EntityInstanceID> { ahead });
		ASSERT_EQ(this->reactions.sounds.size(), 1u);
		EXPECT_EQ(this->reactions.sounds[0].filename, "SWISH.VOC");

		// Columns x 10 and z 10 to 11 at level 0.
		const std::vector<GameState::VoxelHit> &voxelHits = this->gameState.getVoxelHits();
		ASSERT_EQ(voxelHits.size(), 2u);
		EXPECT_EQ(Int3(voxelHits[0].x, voxelHits[0].y, voxelHits[0].z), Int3(10, 0, 10));
		EXPECT_EQ(Int3(voxelHits[1].x, voxelHits[1].y, voxelHits[1].z), Int3(10, 0, 11));
	}
}

TEST_F(PlayerAttackTest, NoSwingWithoutAFullDragTheButtonAnIdleWeaponOrTheFreedomToAct)
{
	this->createEnemy(Double3(10.5, 0.0, 11.2));
	struct Case
	{
		const char *name;
		PlayerLogic::AttackInput input;
		const char *weaponState;
		bool canAct;
	};

	PlayerLogic::AttackInput released = makeClassicDrag(0, -40);
	released.isRightButtonHeld = false;
	const Case cases[] = {
		{ "a drag of 0.05 of the window", makeClassicDrag(0, -20), "Idle", true },
		{ "the right button released", released, "Idle", true },
		{ "a sheathed weapon", makeClassicDrag(0, -40), "Sheathed", true },
		{ "a swing already playing", makeClassicDrag(0, -40), "Down", true },
		{ "a paralysed or resting player", makeClassicDrag(0, -40), "Idle", false },
	};

	for (const Case &testCase : cases)
	{
		SCOPED_TRACE(testCase.name);
		this->setWeaponState(testCase.weaponState);
		const int stateIndex = this->player.weaponAnimInst.currentStateIndex;
		this->player.queuedMeleeSwingDirection = 0;
		this->attack(testCase.input, testCase.canAct);
		EXPECT_EQ(this->player.weaponAnimInst.currentStateIndex, stateIndex);
		EXPECT_TRUE(this->gameState.getCombatEntityResults().empty());
		EXPECT_TRUE(this->gameState.getVoxelHits().empty());
		EXPECT_TRUE(this->reactions.sounds.empty());
		EXPECT_EQ(this->player.queuedMeleeSwingDirection, -1); // Spent every frame.
	}
}

TEST_F(PlayerAttackTest, TheModernInterfaceSwingsByTheQueuedDirection)
{
	PlayerLogic::AttackInput input;
	input.isModernInterface = true;
	input.isRightButtonHeld = true;
	input.cursorDrag = Int2(0, -40); // Ignored.
	input.windowDims = WINDOW_DIMS;
	this->attack(input);
	EXPECT_EQ(this->getWeaponStateName(this->player.weaponAnimInst.currentStateIndex), "Idle");

	this->player.queuedMeleeSwingDirection = 4;
	this->attack(input);
	EXPECT_EQ(this->getWeaponStateName(this->player.weaponAnimInst.currentStateIndex), "Down");
	EXPECT_EQ(this->player.queuedMeleeSwingDirection, -1);
}

TEST_F(PlayerAttackTest, ABowFiresAnArrowAlongTheAim)
{
	const std::vector<int> bowIDs = ItemLibrary::getInstance().getDefinitionIDsIf(
	    [](const ItemDefinition &def) { return (def.type == ItemType::Weapon) && def.weapon.isRanged; });
	ASSERT_FALSE(bowIDs.empty());
	this->player.inventory.insert(bowIDs[0], 1);
	this->player.inventory.getSlot(0).isEquipped = true;
	this->player.setWeaponAnimationFromItem(bowIDs[0]);
	this->setWeaponState("Idle");

	EntityDefinition arrow;
	arrow.initVfx(VfxEntityAnimationType::BowProjectile, 0, TestKit::makeEntityAnimation({ { "Fly" }, { "Idle" } }));
	EntityDefinitionKey arrowKey;
	arrowKey.initVfx(VfxEntityAnimationType::BowProjectile, 0);
	this->rig.entityDefLibrary.addDefinition(std::move(arrowKey), std::move(arrow));
	const int arrowDefID = this->rig.entityDefLibrary.getDefinitionCount() - 1;

	// On the classic interface bar there is no aim.
	PlayerLogic::AttackInput input = makeClassicDrag(0, 0);
	this->attack(input);
	EXPECT_TRUE(this->gameState.getEntityInitInfoQueue().empty());
	EXPECT_EQ(this->getWeaponStateName(this->player.weaponAnimInst.currentStateIndex), "Idle");

	const Double3 aim = Double3(0.6, 0.0, 0.8);
	input.rangedAim = aim;
	this->attack(input);
	EXPECT_EQ(this->getWeaponStateName(this->player.weaponAnimInst.currentStateIndex), "Firing");
	const std::vector<EntityInitInfo> &queued = this->gameState.getEntityInitInfoQueue();
	ASSERT_EQ(queued.size(), 1u);
	EXPECT_EQ(queued[0].defID, arrowDefID);
	const Double3 start = this->player.getEyePosition() + (aim * 0.1);
	EXPECT_NEAR((queued[0].position - start).length(), 0.0, 1e-12);
	ASSERT_TRUE(queued[0].direction.has_value());
	EXPECT_EQ(*queued[0].direction, aim);
	EXPECT_EQ(queued[0].initialAnimStateIndex, 1);
	EXPECT_TRUE(queued[0].isSensorCollider);
	ASSERT_EQ(this->reactions.sounds.size(), 1u);
	EXPECT_EQ(this->reactions.sounds[0].filename, "ARROWFR.VOC");
	EXPECT_TRUE(this->gameState.getVoxelHits().empty());
}

// The box's faces count what touches them: an entity whose box ends exactly on a face is gathered, one a hair
// further out is not.
TEST_F(PlayerAttackTest, TheSwingBoxCountsWhatTouchesItsFaces)
{
	const Double3 center(20.25, 2.0, 20.25);
	const Double3 boxMin = center - Double3(CombatLogic::MELEE_HALF_SIZE, CombatLogic::MELEE_HALF_SIZE, CombatLogic::MELEE_HALF_SIZE);
	const Double3 boxMax = center + Double3(CombatLogic::MELEE_HALF_SIZE, CombatLogic::MELEE_HALF_SIZE, CombatLogic::MELEE_HALF_SIZE);
	const EntityInstanceID probe = this->createEnemy(center);
	const BoundingBox3D bbox = this->rig.entities->getBoundingBox(this->rig.entities->getEntity(probe).bboxID);
	this->rig.entities->queueEntityDestroy(probe);
	this->rig.endFrame();

	// Per axis and side: the entity position that puts its box's near face on the swing box's face.
	std::vector<EntityInstanceID> touching, beyond;
	for (int axis = 0; axis < 3; axis++)
	{
		for (const bool isMaxSide : { false, true })
		{
			const auto component = [axis](const Double3 &v) { return (axis == 0) ? v.x : ((axis == 1) ? v.y : v.z); };
			const double face = isMaxSide ? component(boxMax) : component(boxMin);
			const double offset = isMaxSide ? component(bbox.min) : component(bbox.max);
			for (const bool isBeyond : { false, true })
			{
				double value = face - offset;
				ASSERT_EQ(value + offset, face); // The box ends exactly on the face.
				while (isBeyond && ((value + offset) == face))
				{
					value = std::nextafter(value, isMaxSide ? 1000.0 : -1000.0);
				}

				Double3 position(center.x, center.y - (0.5 * (bbox.min.y + bbox.max.y)), center.z);
				(axis == 0 ? position.x : (axis == 1 ? position.y : position.z)) = value;
				const EntityInstanceID id = this->createEnemy(position);
				ASSERT_GE(id, 0);
				(isBeyond ? beyond : touching).push_back(id);
			}
		}
	}

	std::vector<GameState::VoxelHit> voxelHits;
	std::vector<EntityInstanceID> entityIDs;
	CombatLogic::gatherMeleeHits(center, 1.0, this->voxels.voxelChunks, *this->rig.entities, voxelHits, entityIDs);
	std::sort(entityIDs.begin(), entityIDs.end());
	std::sort(touching.begin(), touching.end());
	EXPECT_EQ(entityIDs, touching);
	EXPECT_EQ(beyond.size(), 6u);

	// The box spans levels 1 and 2 (y 1.6 to 2.4); the chunk has two.
	ASSERT_FALSE(voxelHits.empty());
	for (const GameState::VoxelHit &hit : voxelHits)
	{
		EXPECT_EQ(hit.y, 1);
	}
}

TEST_F(PlayerAttackTest, ASwingBashesOnlyLockedDoorsThatArentOpening)
{
	VoxelChunk &chunk = this->voxels.getChunk(Int2(0, 0));
	const auto addDoor = [&chunk](const Int3 &voxel, std::optional<int> lockLevel)
	{
		chunk.addDoorDefPosition(chunk.addDoorDef(VoxelDoorDefinition()), voxel);
		if (lockLevel.has_value())
		{
			LockDefinition lockDef;
			lockDef.x = voxel.x;
			lockDef.y = voxel.y;
			lockDef.z = voxel.z;
			lockDef.lockLevel = *lockLevel;
			chunk.addLockDefPosition(chunk.addLockDef(std::move(lockDef)), voxel);
		}
	};

	const Int3 bashable(3, 0, 4);
	addDoor(bashable, 20);
	addDoor(Int3(5, 0, 4), std::nullopt);
	addDoor(Int3(6, 0, 4), -1);
	addDoor(Int3(7, 0, 4), 20);
	VoxelDoorAnimationInstance opening;
	opening.initOpening(7, 0, 4, 1.3);
	chunk.addDoorAnimInst(std::move(opening));
	addDoor(Int3(8, 0, 4), 20);
	VoxelTriggerInstance unlocked;
	unlocked.x = 8;
	unlocked.y = 0;
	unlocked.z = 4;
	chunk.addTriggerInst(std::move(unlocked));

	// Full Strength 100 against lock 20 leaves 0: only a draw of 0 breaks it. The bare hands hurt above 19.
	this->player.attributes.get(PrimaryAttributes::STRENGTH).maxValue = 100;
	const uint32_t breakingSeed = TestKit::findRandomSeed([](Random &r) { return (r.next(100) > 19) && (r.next(100) == 0); });
	const uint32_t holdingSeed = TestKit::findRandomSeed([](Random &r) { return (r.next(100) <= 19) && (r.next(100) == 1); });
	for (const bool breaks : { true, false })
	{
		SCOPED_TRACE(breaks ? "breaks" : "holds");
		this->random = Random(breaks ? breakingSeed : holdingSeed);
		this->reactions.sounds.clear();
		this->reactions.doorOpens.clear();
		this->player.currentHealth = 10.0;
		std::vector<GameState::VoxelHit> &hits = this->gameState.getVoxelHits();
		hits = { { 3, 0, 4, 1 }, { 4, 0, 4, 0 }, { 5, 0, 4, 0 }, { 6, 0, 4, 0 },
			     { 7, 0, 4, 0 }, { 8, 0, 4, 0 }, { 3, 0, 4, 0 }, { 70, 0, 4, 0 } };
		CombatLogic::Context context = this->makeContext();
		PlayerLogic::resolveVoxelHits(this->voxels.voxelChunks, 1.25, context);
		EXPECT_TRUE(this->gameState.getVoxelHits().empty());

		ASSERT_EQ(this->reactions.sounds.size(), 1u);
		EXPECT_EQ(this->reactions.sounds[0].filename, "BASH.VOC");
		EXPECT_EQ(this->reactions.sounds[0].position, Double3(3.5, 0.625, 4.5));
		EXPECT_EQ(this->player.currentHealth, breaks ? 9.0 : 10.0);
		if (breaks)
		{
			ASSERT_EQ(this->reactions.doorOpens.size(), 1u);
			const CombatReactionsRecorder::DoorOpen &door = this->reactions.doorOpens[0];
			EXPECT_EQ(door.voxel, bashable);
			EXPECT_TRUE(door.isBashed);
			EXPECT_FALSE(door.isKeyApplied || door.isLockpickingSuccessful);
			EXPECT_EQ(door.keyID, -1);
		}
		else
		{
			EXPECT_TRUE(this->reactions.doorOpens.empty());
		}
	}
}
