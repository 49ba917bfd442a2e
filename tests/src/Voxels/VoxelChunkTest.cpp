#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "../World/WorldTestUtils.h"

#include "Voxels/VoxelChunk.h"

using WorldTest::assertionPattern;
using WorldTest::escapeRegex;

namespace
{
	std::vector<Int3> toVector(Span<const Int3> span)
	{
		return std::vector<Int3>(span.begin(), span.end());
	}

	VoxelDoorAnimationInstance makeDoorAnim(int x, int y, int z)
	{
		VoxelDoorAnimationInstance inst;
		inst.initOpening(x, y, z, 1.0);
		return inst;
	}
}

TEST(VoxelChunk, InitMakesEveryVoxelCleanAirAndClearReleasesEverything)
{
	VoxelChunk chunk;
	EXPECT_EQ(chunk.floorReplacementShapeDefID, -1);
	chunk.init(Int2(3, -2), 4);
	EXPECT_EQ(chunk.getPosition(), Int2(3, -2));
	EXPECT_EQ(chunk.getHeight(), 4);
	for (const Int3 &voxel : { Int3(0, 0, 0), Int3(63, 3, 63), Int3(10, 2, 50) })
	{
		EXPECT_EQ(chunk.getShapeDefID(voxel.x, voxel.y, voxel.z), 0);
		EXPECT_EQ(chunk.getTextureDefID(voxel.x, voxel.y, voxel.z), 0);
		EXPECT_EQ(chunk.getShadingDefID(voxel.x, voxel.y, voxel.z), 0);
		EXPECT_EQ(chunk.getTraitsDefID(voxel.x, voxel.y, voxel.z), 0);
		EXPECT_EQ(chunk.getDirtyTypes(voxel.x, voxel.y, voxel.z), 0);
	}

	EXPECT_EQ(chunk.addShapeDef(VoxelShapeDefinition()), 0);
	EXPECT_EQ(chunk.addShapeDef(VoxelShapeDefinition()), 1);
	EXPECT_EQ(chunk.addBuildingName("Inn"), 0);
	EXPECT_EQ(chunk.addLockDef(LockDefinition()), 0);
	chunk.addLockDefPosition(0, Int3(1, 1, 1));
	chunk.setShapeDefID(1, 1, 1, 1);
	chunk.addDoorAnimInst(makeDoorAnim(1, 1, 1));
	chunk.floorReplacementShapeDefID = 1;

	chunk.clear();
	EXPECT_EQ(chunk.getPosition(), Int2(0, 0));
	EXPECT_EQ(chunk.getHeight(), 0);
	EXPECT_EQ(chunk.getShapeDefCount(), 0);
	EXPECT_EQ(chunk.getBuildingNameCount(), 0);
	EXPECT_EQ(chunk.getLockDefCount(), 0);
	EXPECT_EQ(chunk.getDirtyShapeDefPositions().getCount(), 0);
	EXPECT_EQ(chunk.getDoorAnimInsts().getCount(), 0);
	EXPECT_EQ(chunk.floorReplacementShapeDefID, 1);

	// A reused chunk starts over: the old lock mapping is gone.
	chunk.init(Int2(0, 0), 2);
	int lockID = -5;
	EXPECT_FALSE(chunk.tryGetLockDefID(1, 1, 1, &lockID));
	EXPECT_EQ(lockID, -5);
}

TEST(VoxelChunk, DirtyListsHoldEachVoxelOncePerBitUntilCleanUp)
{
	VoxelChunk chunk;
	chunk.init(Int2(0, 0), 3);
	chunk.setShapeDefID(5, 1, 7, 2);
	chunk.setShapeDefID(5, 1, 7, 3);
	chunk.setShapeDefDirty(5, 1, 7);
	chunk.setFaceActivationDirty(5, 1, 7);
	chunk.setFaceActivationDirty(0, 0, 0);
	chunk.setTextureDefID(9, 2, 9, 4); // Doesn't mark.
	chunk.setDoorAnimInstDirty(1, 1, 1);
	chunk.setDoorVisInstDirty(1, 1, 1);
	chunk.setFadeAnimInstDirty(2, 2, 2);

	EXPECT_EQ(chunk.getShapeDefID(5, 1, 7), 3);
	EXPECT_EQ(toVector(chunk.getDirtyShapeDefPositions()), (std::vector<Int3> { Int3(5, 1, 7) }));
	EXPECT_EQ(toVector(chunk.getDirtyFaceActivationPositions()), (std::vector<Int3> { Int3(5, 1, 7), Int3(0, 0, 0) }));
	EXPECT_EQ(toVector(chunk.getDirtyDoorAnimInstPositions()), (std::vector<Int3> { Int3(1, 1, 1) }));
	EXPECT_EQ(toVector(chunk.getDirtyDoorVisInstPositions()), (std::vector<Int3> { Int3(1, 1, 1) }));
	EXPECT_EQ(toVector(chunk.getDirtyFadeAnimInstPositions()), (std::vector<Int3> { Int3(2, 2, 2) }));
	EXPECT_EQ(chunk.getDirtyTypes(5, 1, 7), static_cast<uint8_t>(VoxelDirtyType::ShapeDefinition) | static_cast<uint8_t>(VoxelDirtyType::FaceActivation));
	EXPECT_EQ(chunk.getDirtyTypes(9, 2, 9), 0);

	chunk.cleanUp();
	for (const Int3 &voxel : { Int3(5, 1, 7), Int3(0, 0, 0), Int3(1, 1, 1), Int3(2, 2, 2) })
	{
		EXPECT_EQ(chunk.getDirtyTypes(voxel.x, voxel.y, voxel.z), 0);
	}

	EXPECT_EQ(chunk.getDirtyShapeDefPositions().getCount(), 0);
	EXPECT_EQ(chunk.getDirtyFaceActivationPositions().getCount(), 0);
	EXPECT_EQ(chunk.getDirtyDoorAnimInstPositions().getCount(), 0);
	EXPECT_EQ(chunk.getDirtyDoorVisInstPositions().getCount(), 0);
	EXPECT_EQ(chunk.getDirtyFadeAnimInstPositions().getCount(), 0);

	// The next frame lists the voxel again.
	chunk.setShapeDefDirty(5, 1, 7);
	EXPECT_EQ(chunk.getDirtyShapeDefPositions().getCount(), 1);
}

TEST(VoxelChunk, PerVoxelMaps)
{
	VoxelChunk chunk;
	chunk.init(Int2(0, 0), 3);
	TransitionDefinition transition;
	transition.type = TransitionType::EnterInterior;
	const int transitionID = chunk.addTransitionDef(std::move(transition));
	const int triggerID = chunk.addTriggerDef(VoxelTriggerDefinition());
	const int lockID = chunk.addLockDef(LockDefinition());
	const int nameID = chunk.addBuildingName("Mages Guild");
	const int doorID = chunk.addDoorDef(VoxelDoorDefinition());
	const Int3 voxel(4, 1, 9);
	chunk.addTransitionDefPosition(transitionID, voxel);
	chunk.addTriggerDefPosition(triggerID, voxel);
	chunk.addLockDefPosition(lockID, voxel);
	chunk.addBuildingNamePosition(nameID, voxel);
	chunk.addDoorDefPosition(doorID, voxel);
	chunk.addChasmDefPosition(7, voxel);
	chunk.addDoorDefPosition(doorID, Int3(5, 1, 9));

	int id = -1;
	ASSERT_TRUE(chunk.tryGetTransitionDefID(4, 1, 9, &id));
	EXPECT_EQ(chunk.getTransitionDef(id).type, TransitionType::EnterInterior);
	ASSERT_TRUE(chunk.tryGetBuildingNameID(4, 1, 9, &id));
	EXPECT_EQ(chunk.getBuildingName(id), "Mages Guild");
	ASSERT_TRUE(chunk.tryGetChasmDefID(4, 1, 9, &id));
	EXPECT_EQ(id, 7);
	EXPECT_FALSE(chunk.tryGetDoorDefID(4, 2, 9, &id));

	chunk.removeVoxelMappings(voxel);
	id = -3;
	EXPECT_FALSE(chunk.tryGetTransitionDefID(4, 1, 9, &id));
	EXPECT_FALSE(chunk.tryGetTriggerDefID(4, 1, 9, &id));
	EXPECT_FALSE(chunk.tryGetLockDefID(4, 1, 9, &id));
	EXPECT_FALSE(chunk.tryGetBuildingNameID(4, 1, 9, &id));
	EXPECT_FALSE(chunk.tryGetDoorDefID(4, 1, 9, &id));
	EXPECT_FALSE(chunk.tryGetChasmDefID(4, 1, 9, &id));
	EXPECT_EQ(id, -3);
	EXPECT_TRUE(chunk.tryGetDoorDefID(5, 1, 9, &id));
}

TEST(VoxelChunk, InstancesAndEndOfFrameRemovals)
{
	VoxelChunk chunk;
	chunk.init(Int2(0, 0), 3);
	chunk.addDoorAnimInst(makeDoorAnim(1, 1, 1));
	chunk.addDoorAnimInst(makeDoorAnim(2, 1, 1));
	chunk.addDoorAnimInst(makeDoorAnim(3, 1, 1));
	VoxelFadeAnimationInstance fade;
	fade.init(8, 1, 8, 1.0);
	chunk.addFadeAnimInst(std::move(fade));
	VoxelChasmWallInstance wall;
	wall.init(4, 0, 4, true, false, true, false);
	chunk.addChasmWallInst(std::move(wall));

	EXPECT_EQ(chunk.tryGetDoorAnimInstIndex(3, 1, 1), 2);
	EXPECT_EQ(chunk.tryGetDoorAnimInstIndex(3, 2, 1), -1);
	EXPECT_EQ(chunk.tryGetChasmWallInstIndex(4, 0, 4), 0);

	chunk.removeChasmWallInst(Int3(5, 0, 4));
	EXPECT_EQ(chunk.getChasmWallInsts().getCount(), 1);
	chunk.removeChasmWallInst(Int3(4, 0, 4));
	EXPECT_EQ(chunk.getChasmWallInsts().getCount(), 0);

	chunk.addPendingDoorAnimInstRemoval(Int3(2, 1, 1));
	chunk.addPendingFadeAnimInstRemoval(Int3(8, 1, 8));
	chunk.setDoorAnimInstDirty(2, 1, 1);
	EXPECT_EQ(chunk.getDoorAnimInsts().getCount(), 3);
	chunk.cleanUp();
	ASSERT_EQ(chunk.getDoorAnimInsts().getCount(), 2);
	EXPECT_EQ(chunk.getDoorAnimInsts()[0].x, 1);
	EXPECT_EQ(chunk.getDoorAnimInsts()[1].x, 3);
	EXPECT_EQ(chunk.getFadeAnimInsts().getCount(), 0);
	EXPECT_EQ(chunk.getPendingDoorAnimInstRemovals().getCount(), 0);
	EXPECT_EQ(chunk.getPendingFadeAnimInstRemovals().getCount(), 0);
}

TEST(VoxelChunkDeathTest, BrokenInvariantsAreFatal)
{
	Debug::setMessageBoxEnabled(false);
	EXPECT_EXIT(
		{
			VoxelChunk chunk;
			chunk.init(Int2(0, 0), 2);
			chunk.addDoorDefPosition(0, Int3(1, 1, 1));
			chunk.addDoorDefPosition(1, Int3(1, 1, 1));
		}, testing::ExitedWithCode(1), assertionPattern("this->doorDefIndices.find(voxel) == this->doorDefIndices.end()"));

	EXPECT_EXIT(
		{
			VoxelChunk chunk;
			chunk.init(Int2(0, 0), 2);
			chunk.addLockDefPosition(3, Int3(1, 1, 1));
			int id = 0;
			chunk.tryGetLockDefID(1, 1, 1, &id);
		}, testing::ExitedWithCode(1), escapeRegex("Index '3' out of bounds.\n"));

	EXPECT_EXIT(
		{
			VoxelChunk chunk;
			chunk.init(Int2(0, 0), 2);
			chunk.removeFadeAnimInst(Int3(0, 0, 0));
		}, testing::ExitedWithCode(1), assertionPattern("iter != this->fadeAnimInsts.end()"));

	EXPECT_EXIT(
		{
			VoxelChunk chunk;
			chunk.init(Int2(0, 0), 2);
			chunk.getShapeDef(0);
		}, testing::ExitedWithCode(1), escapeRegex("Index '0' out of bounds.\n"));

	EXPECT_EXIT(
		{
			VoxelChunk chunk;
			chunk.init(Int2(0, 0), 2);
			chunk.clear();
			chunk.getShapeDefID(0, 0, 0);
		}, testing::ExitedWithCode(1), "Assertion failed: ");

	EXPECT_EXIT(
		{
			VoxelChunk chunk;
			chunk.init(Int2(0, 0), 2);
			chunk.getTraitsDefID(0, 2, 0);
		}, testing::ExitedWithCode(1), assertionPattern("y < this->height"));
}
