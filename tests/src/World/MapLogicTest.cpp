#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "gmock/gmock.h"
#include "gtest/gtest.h"

#include "kit/EntityRig.h"
#include "kit/TestPatterns.h"

#include "Time/Clock.h"
#include "Time/ClockLibrary.h"
#include "Voxels/VoxelChunk.h"
#include "World/MapLogic.h"

namespace
{
	Clock makeClock(int hours, int minutes, int seconds, double fraction = 0.0)
	{
		Clock clock;
		clock.init(hours, minutes, seconds);
		clock.currentSecond = fraction;
		return clock;
	}

	// Two street lights (one without an "Activated" state) and a plain decoration that has one, in two chunks.
	class MapLogicTest : public testing::Test
	{
	protected:
		TestKit::EntityRig rig;
		ClockLibrary clockLibrary;
		EntityInstanceID lampID = -1, brokenLampID = -1, signID = -1;

		void SetUp() override
		{
			ASSERT_TRUE(this->rig.init());
			ASSERT_TRUE(
			    this->clockLibrary.initFromText("[Clocks]\nLamppostActivate = 17,45,0\nLamppostDeactivate = 6,15,0\n", "Clocks.txt"));
			this->rig.addChunk(Int2(0, 0));
			this->rig.addChunk(Int2(1, 0));

			const auto addDecoration = [this](bool isStreetlight, bool hasActivated)
			{
				std::vector<TestKit::EntityAnimStateSpec> states = { { "Idle" } };
				if (hasActivated)
				{
					states.push_back({ "Activated" });
				}

				EntityDefinition def;
				def.initDecoration(0, 1.0, false, false, false, isStreetlight, false, 0, TestKit::makeEntityAnimation(states));
				return this->rig.addDefinition(std::move(def));
			};

			const auto create = [this](int defID, double x)
			{
				EntityInitInfo initInfo;
				initInfo.defID = defID;
				initInfo.position = Double3(x, 0.0, 2.5);
				initInfo.initialAnimStateIndex = 0;
				return this->rig.create(initInfo);
			};

			this->lampID = create(addDecoration(true, true), 2.5);
			this->brokenLampID = create(addDecoration(true, false), 70.5);
			this->signID = create(addDecoration(false, true), 3.5);
		}

		const EntityAnimationInstance &getAnimation(EntityInstanceID id) const
		{
			const EntityChunkManager &entities = *this->rig.entities;
			return entities.getAnimationInstance(entities.getEntity(id).animInstID);
		}
	};
} // namespace

TEST_F(MapLogicTest, StreetLightsSwitchOnlyWhenTheStepReachesTheirTime)
{
	EntityChunkManager &entities = *this->rig.entities;
	MapLogic::setStreetlightsActive(entities, makeClock(17, 44, 59, 0.9), makeClock(17, 44, 59, 0.99), this->clockLibrary);
	EXPECT_EQ(this->getAnimation(this->lampID).currentStateIndex, 0);

	// Reaching the time exactly counts; the missing state is one error line and the others still switch.
	std::string log = TestKit::captureStderr(
	    [&]() { MapLogic::setStreetlightsActive(entities, makeClock(17, 44, 59, 0.9), makeClock(17, 45, 0), this->clockLibrary); });
	EXPECT_EQ(this->getAnimation(this->lampID).currentStateIndex, 1);
	EXPECT_EQ(this->getAnimation(this->lampID).progressPercent, 0.0);
	EXPECT_EQ(this->getAnimation(this->brokenLampID).currentStateIndex, 0);
	EXPECT_EQ(this->getAnimation(this->signID).currentStateIndex, 0);
	EXPECT_EQ(TestKit::countOccurrences(log, "Error: "), 1) << log;
	EXPECT_THAT(log, testing::HasSubstr("[World/MapLogic.cpp("));
	EXPECT_THAT(log, testing::HasSubstr("Error: Couldn't find \"Activated\" animation state for streetlight entity \"" +
	                                    std::to_string(this->brokenLampID) + "\".\n"));

	// Starting at the time is no crossing; passing the morning time puts them out.
	MapLogic::setStreetlightsActive(entities, makeClock(17, 45, 0), makeClock(17, 46, 0), this->clockLibrary);
	EXPECT_EQ(this->getAnimation(this->lampID).currentStateIndex, 1);
	log = TestKit::captureStderr(
	    [&]() { MapLogic::setStreetlightsActive(entities, makeClock(6, 0, 0), makeClock(6, 30, 0), this->clockLibrary); });
	EXPECT_EQ(this->getAnimation(this->lampID).currentStateIndex, 0);
	EXPECT_EQ(log, "");
}

namespace
{
	// A chunk at (2, -1) with a plain door, a door locked with key 4 and a door whose lock has no key (-1).
	struct DoorChunk
	{
		static constexpr Int3 PLAIN = Int3(3, 1, 5);
		static constexpr Int3 LOCKED = Int3(10, 1, 20);
		static constexpr Int3 KEYLESS = Int3(11, 1, 20);

		VoxelChunk chunk;

		DoorChunk()
		{
			this->chunk.init(Int2(2, -1), 3);
			VoxelDoorDefinition doorDef;
			doorDef.init(DovraDoorType::Swinging, "OPENDOOR.VOC", VoxelDoorCloseSoundType::OnClosed, "CLOSDOOR.VOC");
			const VoxelChunk::VoxelDoorDefID doorID = this->chunk.addDoorDef(std::move(doorDef));
			for (const Int3 &voxel : { PLAIN, LOCKED, KEYLESS })
			{
				this->chunk.addDoorDefPosition(doorID, voxel);
			}

			for (const auto &[voxel, keyID] : { std::pair(LOCKED, 4), std::pair(KEYLESS, -1) })
			{
				LockDefinition lockDef;
				lockDef.x = voxel.x;
				lockDef.y = voxel.y;
				lockDef.z = voxel.z;
				lockDef.lockLevel = 2;
				lockDef.keyID = keyID;
				this->chunk.addLockDefPosition(this->chunk.addLockDef(std::move(lockDef)), voxel);
			}
		}

		MapLogic::DoorOpening open(const Int3 &voxel, bool isKeyApplied, int keyID, bool isLockpicked, bool isBashed)
		{
			MapLogic::DoorOpening opening;
			EXPECT_TRUE(MapLogic::openDoor(this->chunk, voxel, 0.75, isKeyApplied, keyID, isLockpicked, isBashed, &opening));
			return opening;
		}
	};
} // namespace

TEST(MapLogicDoorTest, OpeningStartsTheAnimationAtTheVoxelCentreAndUnlocksOnce)
{
	DoorChunk doors;
	MapLogic::DoorOpening opening = doors.open(DoorChunk::PLAIN, false, -1, false, false);
	EXPECT_EQ(opening.openSoundFilename, "OPENDOOR.VOC");
	EXPECT_EQ(opening.soundPosition, Double3((2 * 64) + 3.5, 1.5 * 0.75, -64 + 5.5));
	EXPECT_FALSE(opening.isUnlockedWithKey);
	EXPECT_FALSE(opening.isLockpicked);
	ASSERT_EQ(doors.chunk.getDoorAnimInsts().getCount(), 1);
	const VoxelDoorAnimationInstance &animInst = doors.chunk.getDoorAnimInsts()[0];
	EXPECT_EQ(Int3(animInst.x, animInst.y, animInst.z), DoorChunk::PLAIN);
	EXPECT_EQ(animInst.speed, MapLogic::DOOR_OPENING_SPEED);
	EXPECT_EQ(animInst.percentOpen, 0.0);
	EXPECT_EQ(animInst.stateType, VoxelDoorAnimationInstance::StateType::Opening);
	EXPECT_EQ(doors.chunk.getTriggerInsts().getCount(), 0);

	// The key unlocks the lock for good; the next opening is a plain one.
	opening = doors.open(DoorChunk::LOCKED, true, 4, false, false);
	EXPECT_TRUE(opening.isUnlockedWithKey);
	EXPECT_TRUE(doors.chunk.hasTriggerInst(DoorChunk::LOCKED.x, DoorChunk::LOCKED.y, DoorChunk::LOCKED.z));
	opening = doors.open(DoorChunk::LOCKED, true, 4, false, false);
	EXPECT_FALSE(opening.isUnlockedWithKey);
	EXPECT_EQ(doors.chunk.getTriggerInsts().getCount(), 1);
}

TEST(MapLogicDoorTest, HowALockOpens)
{
	struct Case
	{
		const char *name;
		Int3 voxel;
		bool isKeyApplied;
		int keyID;
		bool isLockpicked, isBashed;
		bool expectUnlocked, expectKeyPopUp, expectLockpickText;
	};

	const Case cases[] = {
		{ "key", DoorChunk::LOCKED, true, 4, false, false, true, true, false },
		{ "lockpick", DoorChunk::LOCKED, false, 4, true, false, true, false, true },
		{ "bash", DoorChunk::LOCKED, false, -1, false, true, true, false, false },
		{ "neither", DoorChunk::LOCKED, false, 4, false, false, false, false, false },
		// Empty key slots hold -1: a lock without a key is never opened by "holding" it.
		{ "key -1", DoorChunk::KEYLESS, true, -1, false, false, false, false, false },
		{ "no lock", DoorChunk::PLAIN, true, 4, false, false, false, false, false },
	};

	for (const Case &testCase : cases)
	{
		DoorChunk doors;
		const MapLogic::DoorOpening opening =
		    doors.open(testCase.voxel, testCase.isKeyApplied, testCase.keyID, testCase.isLockpicked, testCase.isBashed);
		EXPECT_EQ(doors.chunk.hasTriggerInst(testCase.voxel.x, testCase.voxel.y, testCase.voxel.z), testCase.expectUnlocked)
		    << testCase.name;
		EXPECT_EQ(opening.isUnlockedWithKey, testCase.expectKeyPopUp) << testCase.name;
		EXPECT_EQ(opening.isLockpicked, testCase.expectLockpickText) << testCase.name;
		EXPECT_EQ(doors.chunk.getDoorAnimInsts().getCount(), 1) << testCase.name;
	}
}

TEST(MapLogicDoorTest, NoDoorAtTheVoxelChangesNothing)
{
	DoorChunk doors;
	MapLogic::DoorOpening opening;
	bool opened = true;
	const std::string log =
	    TestKit::captureStderr([&]() { opened = MapLogic::openDoor(doors.chunk, Int3(0, 1, 0), 1.0, true, 4, true, true, &opening); });
	EXPECT_FALSE(opened);
	EXPECT_THAT(log, testing::HasSubstr("Error: Expected door def ID to exist at (0, 1, 0)."));
	EXPECT_EQ(doors.chunk.getDoorAnimInsts().getCount(), 0);
	EXPECT_EQ(doors.chunk.getTriggerInsts().getCount(), 0);
}

TEST(MapLogicTransitionTest, EnterInteriorReturnsOneVoxelOutOfTheClickedFace)
{
	struct Case
	{
		CoordInt3 hit;
		VoxelFacing3D facing;
		CoordInt3 expected;
	};

	const Case cases[] = {
		{ CoordInt3(Int2(1, 1), Int3(10, 1, 10)), VoxelFacing3D::PositiveX, CoordInt3(Int2(1, 1), Int3(11, 1, 10)) },
		{ CoordInt3(Int2(1, 1), Int3(10, 1, 10)), VoxelFacing3D::NegativeX, CoordInt3(Int2(1, 1), Int3(9, 1, 10)) },
		{ CoordInt3(Int2(1, 1), Int3(10, 1, 63)), VoxelFacing3D::PositiveZ, CoordInt3(Int2(1, 2), Int3(10, 1, 0)) },
		// The -Z face at Z = 0 remembers Z = 63 of the chunk before.
		{ CoordInt3(Int2(1, 1), Int3(10, 1, 0)), VoxelFacing3D::NegativeZ, CoordInt3(Int2(1, 0), Int3(10, 1, 63)) },
		{ CoordInt3(Int2(0, 0), Int3(0, 2, 5)), VoxelFacing3D::NegativeX, CoordInt3(Int2(-1, 0), Int3(63, 2, 5)) },
	};

	// The ray came through the voxel out of a side face, so where the player stands and what is open don't count.
	const Double2 farAway(-500.0, 900.0);
	const auto isNeverOpen = [](const CoordInt3 &) { return false; };
	for (const Case &testCase : cases)
	{
		EXPECT_EQ(MapLogic::makeEnterInteriorReturnCoord(testCase.hit, testCase.facing, farAway, isNeverOpen), testCase.expected)
		    << static_cast<int>(testCase.facing);
	}
}

// An entrance clicked on its top (over a low wall) or its bottom has no voxel of its own beyond that face: the player
// comes out beside it on their side, into the first open voxel of the four around it in the order of how far each
// step goes towards the player's feet.
TEST(MapLogicTransitionTest, EnterInteriorThroughATopOrBottomReturnsToTheOpenVoxelBesideItNearestThePlayer)
{
	// The entrance at world voxel (74, 1, 100), centre (74.5, 100.5).
	const CoordInt3 entrance(Int2(1, 1), Int3(10, 1, 36));
	const CoordInt3 plusX(Int2(1, 1), Int3(11, 1, 36)), minusX(Int2(1, 1), Int3(9, 1, 36));
	const CoordInt3 plusZ(Int2(1, 1), Int3(10, 1, 37)), minusZ(Int2(1, 1), Int3(10, 1, 35));
	struct Case
	{
		const char *name;
		VoxelFacing3D facing;
		Double2 player; // World X and Z.
		std::vector<CoordInt3> closed;
		CoordInt3 expected;
	};

	const Case cases[] = {
		{ "in front", VoxelFacing3D::PositiveY, Double2(75.8, 100.9), {}, plusX },
		{ "mostly along Z", VoxelFacing3D::PositiveY, Double2(74.2, 98.4), {}, minusZ },
		{ "from below", VoxelFacing3D::NegativeY, Double2(73.0, 100.0), {}, minusX },
		{ "the nearest side closed", VoxelFacing3D::PositiveY, Double2(75.3, 101.8), { plusZ }, plusX },
		{ "both near sides closed", VoxelFacing3D::PositiveY, Double2(75.3, 100.8), { plusX, plusZ }, minusZ },
		{ "only the far side open", VoxelFacing3D::PositiveY, Double2(75.3, 100.8), { plusX, plusZ, minusZ }, minusX },
		// Right above the centre every step goes as far: +X, -X, +Z, -Z.
		{ "above the centre", VoxelFacing3D::PositiveY, Double2(74.5, 100.5), { plusX }, minusX },
	};

	for (const Case &testCase : cases)
	{
		const auto isOpen = [&testCase](const CoordInt3 &coord)
		{ return std::find(testCase.closed.begin(), testCase.closed.end(), coord) == testCase.closed.end(); };
		std::optional<CoordInt3> returnCoord;
		const std::string log = TestKit::captureStderr(
		    [&]() { returnCoord = MapLogic::makeEnterInteriorReturnCoord(entrance, testCase.facing, testCase.player, isOpen); });
		EXPECT_EQ(returnCoord, testCase.expected) << testCase.name;
		EXPECT_EQ(log, "") << testCase.name;
	}

	// Across a chunk border, as a side face steps.
	const CoordInt3 edge(Int2(1, 1), Int3(10, 1, 0));
	EXPECT_EQ(
	    MapLogic::makeEnterInteriorReturnCoord(edge, VoxelFacing3D::PositiveY, Double2(74.5, 62.0), [](const CoordInt3 &) { return true; }),
	    CoordInt3(Int2(1, 0), Int3(10, 1, 63)));
}

// Nowhere to come out: the entrance isn't entered, with an error line.
TEST(MapLogicTransitionTest, EnterInteriorWithNoVoxelToReturnToIsRefused)
{
	const CoordInt3 entrance(Int2(1, 1), Int3(4, 1, 4));
	struct Case
	{
		VoxelFacing3D facing;
		bool isAnyOpen;
		std::string error;
	};

	const Case cases[] = {
		{ VoxelFacing3D::PositiveY, false,
		  "Error: No open voxel with a floor beside the entrance at (4, 1, 4) in chunk (1, 1) to return to." },
		{ VoxelFacing3D::NegativeY, false,
		  "Error: No open voxel with a floor beside the entrance at (4, 1, 4) in chunk (1, 1) to return to." },
		{ static_cast<VoxelFacing3D>(-1), true, "Error: Invalid EnterInterior returnCoord facing -1." },
	};

	for (const Case &testCase : cases)
	{
		std::optional<CoordInt3> returnCoord;
		const std::string log = TestKit::captureStderr(
		    [&]()
		    {
			    returnCoord = MapLogic::makeEnterInteriorReturnCoord(entrance, testCase.facing, Double2(70.0, 70.0),
			                                                         [&testCase](const CoordInt3 &) { return testCase.isAnyOpen; });
		    });
		EXPECT_FALSE(returnCoord.has_value()) << testCase.error;
		EXPECT_THAT(log, testing::HasSubstr(testCase.error));
	}
}

TEST(MapLogicTransitionTest, CityGateStartsOneVoxelBackInTheWildernessChunkUnderTheCity)
{
	struct Case
	{
		CoordInt3 gate;
		VoxelFacing3D facing;
		CoordInt2 expected;
	};

	const Case cases[] = {
		// A +X gate starts one voxel -X in wilderness chunk (31 + x, 31 + z).
		{ CoordInt3(Int2(1, 0), Int3(20, 1, 30)), VoxelFacing3D::PositiveX, CoordInt2(Int2(32, 31), Int2(19, 30)) },
		{ CoordInt3(Int2(0, 1), Int3(20, 1, 30)), VoxelFacing3D::NegativeX, CoordInt2(Int2(31, 32), Int2(21, 30)) },
		{ CoordInt3(Int2(0, 0), Int3(20, 1, 30)), VoxelFacing3D::PositiveZ, CoordInt2(Int2(31, 31), Int2(20, 29)) },
		{ CoordInt3(Int2(1, 1), Int3(20, 1, 63)), VoxelFacing3D::NegativeZ, CoordInt2(Int2(32, 33), Int2(20, 0)) },
		// A gate on the chunk's edge starts in the neighbouring chunk, not at voxel -1.
		{ CoordInt3(Int2(1, 0), Int3(0, 1, 30)), VoxelFacing3D::PositiveX, CoordInt2(Int2(31, 31), Int2(63, 30)) },
	};

	for (const Case &testCase : cases)
	{
		EXPECT_EQ(MapLogic::makeCityGateWildStartCoord(testCase.gate, testCase.facing), testCase.expected)
		    << static_cast<int>(testCase.facing);
	}

	CoordInt2 start;
	const std::string log = TestKit::captureStderr(
	    [&]() { start = MapLogic::makeCityGateWildStartCoord(CoordInt3(Int2(0, 0), Int3(20, 1, 30)), VoxelFacing3D::NegativeY); });
	EXPECT_EQ(start, CoordInt2(Int2(31, 31), Int2(19, 30)));
	EXPECT_THAT(log, testing::HasSubstr("Error: Invalid CityGate transitionDir facing 3."));
}

TEST(MapLogicTransitionTest, LevelChangeDirectionPointsBackToThePlayer)
{
	const CoordInt3 stair(Int2(1, 1), Int3(0, 1, 10));
	EXPECT_EQ(MapLogic::getLevelTransitionReturnDirection(CoordInt3(Int2(0, 1), Int3(63, 1, 10)), stair), Int2(-1, 0));
	EXPECT_EQ(MapLogic::getLevelTransitionReturnDirection(CoordInt3(Int2(1, 1), Int3(1, 1, 12)), stair), Int2(1, 0));
	EXPECT_EQ(MapLogic::getLevelTransitionReturnDirection(CoordInt3(Int2(1, 1), Int3(0, 1, 9)), stair), Int2(0, -1));
	EXPECT_EQ(MapLogic::getLevelTransitionReturnDirection(CoordInt3(Int2(1, 2), Int3(0, 1, 0)), stair), Int2(0, 1));

	Int2 direction;
	const std::string log = TestKit::captureStderr([&]() { direction = MapLogic::getLevelTransitionReturnDirection(stair, stair); });
	EXPECT_EQ(direction, Int2(-1, 0));
	EXPECT_THAT(log, testing::HasSubstr("Error: Couldn't determine player direction for transition (0, 1, 10) in chunk (1, 1)."));
}
