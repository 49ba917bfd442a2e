#include <cmath>
#include <memory>
#include <string>

#include "gmock/gmock.h"
#include "gtest/gtest.h"

#include "PlayerTestUtils.h"

#include "Assets/ExeData.h"
#include "Collision/PhysicsLayers.h"
#include "Items/ItemLibrary.h"
#include "Physics/Body.h"
#include "Player/DovraWeaponUtils.h"
#include "Player/WeaponAnimationLibrary.h"
#include "Player/WeaponAnimationUtils.h"
#include "kit/EntitySprites.h"
#include "kit/PhysicsWorld.h"
#include "kit/PlayerLibraries.h"
#include "kit/TestPatterns.h"

namespace
{
	using testing::HasSubstr;

	// IDs of the kit's item library: weapons 228 to 245 (weapon IDs 0 to 17, the bows last), gold 246.
	constexpr int DAGGER = 228;
	constexpr int LONG_BOW = 245;
	constexpr int GOLD = 246;

	int getWeaponItemID(int weaponID)
	{
		return DAGGER + weaponID;
	}

	int getStateIndex(int weaponAnimDefID, const char *name)
	{
		int index = -1;
		EXPECT_TRUE(WeaponAnimationLibrary::getInstance().getDefinition(weaponAnimDefID).tryGetStateIndex(name, &index)) << name;
		return index;
	}

	class PlayerTest : public testing::Test
	{
	protected:
		TestKit::PhysicsWorld world;
		Player player;

		void SetUp() override { TestKit::fillPlayerLibraries(); }
		void TearDown() override { this->player.freePhysics(); }

		const Physics::Body &getBody() const
		{
			const Physics::Body *body = this->world.system.TryGetBody(this->player.physicsCharacter->GetBodyID());
			EXPECT_NE(body, nullptr);
			return *body;
		}

		// Frames of the game's gravity until the player stands.
		void settle()
		{
			for (int frame = 0; (frame < 120) && !this->player.groundState.onGround; frame++)
			{
				if (!this->player.groundState.onGround)
				{
					this->player.accelerate(Double3(0.0, -1.0, 0.0), 9.81, 1.0 / 60.0);
				}

				this->world.system.Update(1.0f / 60.0f, 4);
				this->player.physicsCharacter->PostSimulation(Player::GROUND_MAX_SEPARATION);
				this->player.groundState.onGround = this->player.physicsCharacter->GetGroundState() == Physics::GroundState::OnGround;
			}
		}
	};
} // namespace

TEST_F(PlayerTest, InitMakesANewCharacterStandingAtTheOrigin)
{
	// Without a body the eye and feet fall back to the origin's.
	EXPECT_FALSE(this->player.isPhysicsInited());
	EXPECT_EQ(this->player.getEyePosition(), Double3(0.0, 0.23046875, 0.0));
	EXPECT_EQ(this->player.getFeetPosition(), Double3(0.0, -0.23828125, 0.0));

	this->player.keyInventory[4] = 9;
	this->player.inventory.insert(GOLD, 5);
	this->player.paralysisSeconds = 3.0;
	this->player.queuedMeleeSwingDirection = 2;
	PlayerTestUtils::initPlayer(this->player, this->world.system);

	EXPECT_EQ(this->player.displayName, "Ria Venn");
	EXPECT_EQ(this->player.firstName, "Ria");
	EXPECT_EQ(this->player.currentHealth, 30.0);
	EXPECT_EQ(this->player.currentStamina, 40.0);
	EXPECT_EQ(this->player.currentSpellPoints, 10.0);
	EXPECT_EQ(this->player.level, 1);
	EXPECT_EQ(this->player.diseaseID, -1);
	EXPECT_EQ(this->player.paralysisSeconds, 0.0);
	EXPECT_EQ(this->player.queuedMeleeSwingDirection, -1);
	EXPECT_EQ(this->player.inventory.getTotalSlotCount(), 0);
	EXPECT_EQ(this->player.keyInventory[4], -1);
	EXPECT_EQ(this->player.weaponAnimInst.currentStateIndex,
	          getStateIndex(DovraWeaponUtils::FISTS_WEAPON_ID, WeaponAnimationUtils::STATE_SHEATHED));
	EXPECT_EQ(this->player.yaw, 270.0);
	EXPECT_EQ(this->player.pitch, 0.0);
	EXPECT_NEAR(this->player.forward.x, -1.0, 1e-12);
	EXPECT_NEAR(this->player.forward.z, 0.0, 1e-12);

	const Physics::Body &body = this->getBody();
	EXPECT_EQ(body.GetObjectLayer(), PhysicsLayers::MOVING);
	EXPECT_EQ(body.GetGravityFactor(), 0.0f);
	EXPECT_FLOAT_EQ(body.GetFriction(), 0.3f);
	EXPECT_FALSE(body.GetAllowSleeping());
	EXPECT_NEAR(this->player.getColliderHeight(), 0.4765625, 1e-6);
	EXPECT_NEAR(this->player.getFeetPosition().y, 0.0, 1e-6);
	EXPECT_EQ(this->player.physicsCharacterVirtual->GetPosition(), this->player.getPhysicsPosition());
	EXPECT_EQ(this->player.physicsCharacterVirtual->GetShape(), this->player.physicsCharacter->GetShape());

	// Dropped onto a floor it stands with its eye 0.46875 above it (inside a box, away from the rounded seams).
	this->world.addStatic(TestKit::PhysicsWorld::makeVoxelFloorShape(-2, -2, 2, 2, -1.0f), PhysicsLayers::STATIC);
	this->player.setFeetPosition(Double3(0.5, 0.0, 0.5));
	this->settle();
	ASSERT_TRUE(this->player.groundState.onGround);
	EXPECT_NEAR(this->player.getEyePosition().y, -1.0 + 0.46875, 1e-5);
}

TEST_F(PlayerTest, SecondInitReplacesTheBodyAndGhostModeChoosesTheLayer)
{
	PlayerTestUtils::initPlayer(this->player, this->world.system);
	this->player.setFeetPosition(Double3(5.0, 2.0, 5.0));
	EXPECT_EQ(this->world.system.GetNumBodies(), 1);

	PlayerTestUtils::initPlayer(this->player, this->world.system, true);
	EXPECT_EQ(this->world.system.GetNumBodies(), 1);
	EXPECT_NEAR(this->player.getFeetPosition().y, 0.0, 1e-6);
	EXPECT_EQ(this->player.getFeetPosition().x, 0.0);
	EXPECT_EQ(this->getBody().GetObjectLayer(), PhysicsLayers::GHOST);

	// Switching ghost mode at run time moves the layer and stops the player.
	this->player.setPhysicsVelocity(Double3(1.0, 0.0, 2.0));
	this->player.setGhostModeActive(false);
	EXPECT_EQ(this->getBody().GetObjectLayer(), PhysicsLayers::MOVING);
	EXPECT_EQ(this->player.getPhysicsVelocity(), Double3::Zero);
	EXPECT_EQ(this->player.physicsCharacterVirtual->GetLinearVelocity(), Double3::Zero);
	this->player.setPhysicsVelocity(Double3(1.0, 0.0, 2.0));
	this->player.setGhostModeActive(true);
	EXPECT_EQ(this->getBody().GetObjectLayer(), PhysicsLayers::GHOST);
	EXPECT_EQ(this->player.getPhysicsVelocity(), Double3::Zero);

	this->player.freePhysics();
	EXPECT_FALSE(this->player.isPhysicsInited());
	EXPECT_EQ(this->world.system.GetNumBodies(), 0);
}

TEST_F(PlayerTest, EyeCoordinateNamesTheChunkBelowZero)
{
	PlayerTestUtils::initPlayer(this->player, this->world.system);
	this->player.setFeetPosition(Double3(-0.5, 1.0, 64.25));
	const CoordDouble3 eye = this->player.getEyeCoord();
	EXPECT_EQ(eye.chunk, Int2(-1, 1));
	EXPECT_NEAR(eye.point.x, 63.5, 1e-5);
	EXPECT_NEAR(eye.point.y, 1.46875, 1e-5);
	EXPECT_NEAR(eye.point.z, 0.25, 1e-5);
}

TEST_F(PlayerTest, KeyInventoryHoldsTwelveDistinctKeys)
{
	for (int key = 0; key < Player::KEY_INVENTORY_SIZE; key++)
	{
		this->player.addToKeyInventory(key * 2);
	}

	const auto keys = this->player.keyInventory;
	EXPECT_TRUE(this->player.isIdInKeyInventory(22));
	EXPECT_FALSE(this->player.isIdInKeyInventory(23));

	const std::string fullLog = TestKit::captureStderr([this]() { this->player.addToKeyInventory(23); });
	EXPECT_THAT(fullLog, HasSubstr("Warning: No room in key inventory for key 23.\n"));
	EXPECT_EQ(this->player.keyInventory, keys);

	const std::string twiceLog = TestKit::captureStderr([this]() { this->player.addToKeyInventory(6); });
	EXPECT_EQ(TestKit::countOccurrences(twiceLog, "Already have key 6 in key inventory.\n"), 1);
	EXPECT_THAT(twiceLog, testing::Not(HasSubstr("Warning")));
	EXPECT_EQ(this->player.keyInventory, keys);

	// A freed slot before the key's own is still taken by a new key only.
	this->player.keyInventory[0] = -1;
	this->player.addToKeyInventory(4);
	EXPECT_EQ(this->player.keyInventory[0], 4);
}

TEST_F(PlayerTest, RemovedKeyLeavesItsSlotAndEmptySlotsHoldNoKey)
{
	this->player.keyInventory.fill(-1);
	EXPECT_FALSE(this->player.isIdInKeyInventory(-1));

	for (const int key : { 3, 7, 5 })
	{
		this->player.addToKeyInventory(key);
	}

	this->player.removeFromKeyInventory(7);
	EXPECT_EQ(this->player.keyInventory[0], 3);
	EXPECT_EQ(this->player.keyInventory[1], 5);
	EXPECT_EQ(this->player.keyInventory[2], -1);
	EXPECT_FALSE(this->player.isIdInKeyInventory(7));

	// A full inventory frees its last slot.
	for (int slot = 0; slot < Player::KEY_INVENTORY_SIZE; slot++)
	{
		this->player.keyInventory[slot] = slot;
	}

	this->player.removeFromKeyInventory(0);
	EXPECT_EQ(this->player.keyInventory[0], 1);
	EXPECT_EQ(this->player.keyInventory[Player::KEY_INVENTORY_SIZE - 1], -1);

	const auto keys = this->player.keyInventory;
	const std::string log = TestKit::captureStderr([this]() { this->player.removeFromKeyInventory(20); });
	EXPECT_THAT(log, HasSubstr("Key 20 not found for removal."));
	EXPECT_EQ(this->player.keyInventory, keys);
}

TEST_F(PlayerTest, WeaponAnimationComesFromTheItemAndStartsSheathed)
{
	this->player.setWeaponAnimationFromItem(LONG_BOW);
	const WeaponAnimationDefinition &bowDef = WeaponAnimationLibrary::getInstance().getDefinition(17);
	EXPECT_EQ(this->player.weaponAnimInst.stateCount, bowDef.stateCount);
	EXPECT_EQ(this->player.weaponAnimInst.currentStateIndex, getStateIndex(17, WeaponAnimationUtils::STATE_SHEATHED));

	this->player.setWeaponAnimationFromItem(-1);
	EXPECT_EQ(this->player.weaponAnimInst.currentStateIndex,
	          getStateIndex(DovraWeaponUtils::FISTS_WEAPON_ID, WeaponAnimationUtils::STATE_SHEATHED));

	EXPECT_EXIT(this->player.setWeaponAnimationFromItem(GOLD), testing::ExitedWithCode(1),
	            TestKit::assertionPattern("itemDef.type == ItemType::Weapon"));

	// The equipped weapon is the first equipped slot holding a weapon.
	EXPECT_EQ(this->player.getEquippedWeaponInventorySlotIndex(), -1);
	EXPECT_EQ(this->player.getEquippedWeaponAnimationDefID(), -1);
	this->player.inventory.insert(GOLD, 10);
	this->player.inventory.insert(getWeaponItemID(3), 1);
	this->player.inventory.insert(LONG_BOW, 1);
	this->player.inventory.getSlot(0).isEquipped = true;
	this->player.inventory.getSlot(2).isEquipped = true;
	EXPECT_EQ(this->player.getEquippedWeaponInventorySlotIndex(), 2);
	EXPECT_EQ(this->player.getEquippedWeaponItemDefID(), LONG_BOW);
	EXPECT_EQ(this->player.getEquippedWeaponAnimationDefID(), 17);
}

// The hand follows the equipped weapon: another one (or none) comes in sheathed, the one already in hand keeps
// its state, and a new character, as after a death, holds bare hands.
TEST_F(PlayerTest, TheHandFollowsTheEquippedWeapon)
{
	PlayerTestUtils::initPlayer(this->player, this->world.system);
	const int fistsStateCount = WeaponAnimationLibrary::getInstance().getDefinition(DovraWeaponUtils::FISTS_WEAPON_ID).stateCount;
	const int bowStateCount = WeaponAnimationLibrary::getInstance().getDefinition(17).stateCount;
	ASSERT_NE(fistsStateCount, bowStateCount);
	WeaponAnimationInstance &hand = this->player.weaponAnimInst;

	this->player.inventory.insert(LONG_BOW, 1);
	this->player.inventory.getSlot(0).isEquipped = true;
	this->player.refreshWeaponAnimation();
	EXPECT_EQ(hand.stateCount, bowStateCount);
	EXPECT_EQ(hand.currentStateIndex, getStateIndex(17, WeaponAnimationUtils::STATE_SHEATHED));

	const int bowIdle = getStateIndex(17, WeaponAnimationUtils::STATE_IDLE);
	hand.setStateIndex(bowIdle);
	this->player.inventory.insert(getWeaponItemID(3), 1);
	this->player.refreshWeaponAnimation();
	EXPECT_EQ(hand.currentStateIndex, bowIdle);

	this->player.inventory.getSlot(0).isEquipped = false;
	this->player.refreshWeaponAnimation();
	EXPECT_EQ(hand.stateCount, fistsStateCount);
	EXPECT_EQ(hand.currentStateIndex, getStateIndex(DovraWeaponUtils::FISTS_WEAPON_ID, WeaponAnimationUtils::STATE_SHEATHED));

	this->player.inventory.getSlot(0).isEquipped = true;
	this->player.refreshWeaponAnimation();
	ASSERT_EQ(hand.stateCount, bowStateCount);
	PlayerTestUtils::initPlayer(this->player, this->world.system);
	EXPECT_EQ(this->player.inventory.getTotalSlotCount(), 0);
	EXPECT_EQ(hand.stateCount, fistsStateCount);
	this->player.refreshWeaponAnimation();
	EXPECT_EQ(hand.currentStateIndex, getStateIndex(DovraWeaponUtils::FISTS_WEAPON_ID, WeaponAnimationUtils::STATE_SHEATHED));
}

TEST(PlayerWeaponTest, AnimationWithoutSheathedStateIsAnErrorAndHasNoState)
{
	const int weaponID = 3;
	const std::unique_ptr<ExeData> exeData = TestKit::makeEntitySpriteExeData();
	TestKit::fillPlayerLibraries(DovraWeaponUtils::getAnimationFilename(weaponID, *exeData));

	Player player;
	const std::string log = TestKit::captureStderr([&]() { player.setWeaponAnimationFromItem(getWeaponItemID(weaponID)); });
	EXPECT_THAT(log, HasSubstr("Error: Couldn't get sheathed state for weapon anim def ID 3.\n"));
	EXPECT_EQ(player.weaponAnimInst.stateCount, 0);
	EXPECT_EQ(player.weaponAnimInst.currentStateIndex, -1);
}

TEST_F(PlayerTest, MaxMoveSpeedFollowsSpeedAndCarriedWeight)
{
	struct Case
	{
		const char *name;
		int speed;
		int strength;
		int daggers; // Each weighs 81.63671875 in the kit's tables.
		double expected;
	};

	const Case cases[] = {
		{ "Speed 50, nothing carried", 50, 40, 0, 11.71875 },
		{ "Speed 0", 0, 40, 0, 7.8125 },
		{ "Speed 100", 100, 40, 0, 15.625 },
		{ "half of twice the Strength: e = 127, c = 5", 50, 82, 1, 9.765625 },
		{ "twice the Strength", 50, 41, 1, 7.8125 },
		{ "more than twice the Strength", 50, 40, 3, 7.8125 },
		{ "Strength 0 carrying nothing", 50, 0, 0, 11.71875 },
		{ "Strength 0 carrying anything", 50, 0, 1, 7.8125 },
	};

	ASSERT_EQ(ItemLibrary::getInstance().getDefinition(DAGGER).getWeight(), 81.63671875);
	for (const Case &c : cases)
	{
		SCOPED_TRACE(c.name);
		this->player.attributes = PlayerTestUtils::makeAttributes(c.speed, c.strength);
		this->player.inventory.clear();
		for (int i = 0; i < c.daggers; i++)
		{
			this->player.inventory.insert(DAGGER, 1);
		}

		EXPECT_EQ(this->player.getMaxMoveSpeed(), c.expected);
	}

	// In water the race's swimming speed.
	this->player.raceID = 7;
	this->player.groundState.isSwimming = true;
	EXPECT_EQ(this->player.getMaxMoveSpeed(), 12.0);
}

TEST_F(PlayerTest, LookAtFacesThePoint)
{
	PlayerTestUtils::initPlayer(this->player, this->world.system);
	const Double3 eye = this->player.getEyePosition();

	this->player.lookAt(eye + Double3(2.0, 0.0, 0.0));
	EXPECT_NEAR(this->player.yaw, 90.0, 1e-9);
	EXPECT_EQ(this->player.pitch, 0.0);

	this->player.lookAt(eye + Double3(0.0, 0.0, -3.0));
	EXPECT_NEAR(this->player.yaw, 180.0, 1e-9);

	this->player.lookAt(eye + Double3(-1.0, 1.0, 0.0));
	EXPECT_NEAR(this->player.yaw, 270.0, 1e-9);
	EXPECT_NEAR(this->player.pitch, 45.0, 1e-9);
	EXPECT_NEAR(this->player.forward.y, std::sqrt(0.5), 1e-9);
	EXPECT_NEAR(this->player.forward.x, -std::sqrt(0.5), 1e-9);

	EXPECT_EXIT(this->player.lookAt(eye), testing::ExitedWithCode(1), TestKit::assertionPattern("forward.isNormalized()"));
}

TEST_F(PlayerTest, DestroyingAPlayerWithItsBodyIsFatal)
{
	EXPECT_EXIT(
	    {
		    Player doomed;
		    PlayerTestUtils::initPlayer(doomed, this->world.system);
	    },
	    testing::ExitedWithCode(1), TestKit::assertionPattern("this->physicsCharacter == nullptr"));
}
