#include <cmath>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "../World/WorldTestUtils.h"

#include "Math/MathUtils.h"
#include "Rendering/RenderCamera.h"
#include "Rendering/RendererUtils.h"
#include "Voxels/VoxelChunk.h"
#include "Voxels/VoxelFrustumCullingChunk.h"
#include "Voxels/VoxelFrustumCullingChunkManager.h"

using WorldTest::escapeRegex;

namespace
{
	using CullingChunk = VoxelFrustumCullingChunk;

	struct CameraPose
	{
		Double3 eye;
		double yaw, pitch, fovY, aspectRatio;
	};

	RenderCamera makeCamera(const CameraPose &pose)
	{
		RenderCamera camera;
		camera.init(pose.eye, pose.yaw, pose.pitch, pose.fovY, pose.aspectRatio, 1.0);
		return camera;
	}

	VisibilityType classify(const BoundingBox3D &box, const RenderCamera &camera)
	{
		bool isCompletelyVisible, isCompletelyInvisible;
		RendererUtils::getBBoxVisibilityInFrustum(box, camera.worldPoint, camera.forward, camera.leftFrustumNormal,
			camera.rightFrustumNormal, camera.bottomFrustumNormal, camera.topFrustumNormal, &isCompletelyVisible,
			&isCompletelyInvisible);
		if (isCompletelyInvisible)
		{
			return VisibilityType::Outside;
		}

		return isCompletelyVisible ? VisibilityType::Inside : VisibilityType::Partial;
	}

	// Every node of the tree tested on its own, as if there were no tree.
	void expectAgreesWithBruteForce(const CullingChunk &chunk, const RenderCamera &camera, const std::string &label)
	{
		int internalMismatches = 0;
		for (int i = 0; i < CullingChunk::INTERNAL_NODE_COUNT; i++)
		{
			internalMismatches += (chunk.getInternalNodeVisibilityType(i) != classify(chunk.getNodeBBox(i), camera)) ? 1 : 0;
		}

		int leafMismatches = 0;
		for (int z = 0; z < Chunk::DEPTH; z++)
		{
			for (int x = 0; x < Chunk::WIDTH; x++)
			{
				const int nodeIndex = CullingChunk::getGlobalNodeIndex(CullingChunk::LEAF_LEVEL, x, z);
				const bool expected = classify(chunk.getNodeBBox(nodeIndex), camera) != VisibilityType::Outside;
				leafMismatches += (chunk.isLeafVisible(x, z) != expected) ? 1 : 0;
			}
		}

		EXPECT_EQ(internalMismatches, 0) << label;
		EXPECT_EQ(leafMismatches, 0) << label;
	}

	int countVisibleLeaves(const CullingChunk &chunk)
	{
		int count = 0;
		for (const bool visible : chunk.getLeafNodeFrustumTests())
		{
			count += visible ? 1 : 0;
		}

		return count;
	}

	int countInternalNodes(const CullingChunk &chunk, VisibilityType type)
	{
		int count = 0;
		for (int i = 0; i < CullingChunk::INTERNAL_NODE_COUNT; i++)
		{
			count += (chunk.getInternalNodeVisibilityType(i) == type) ? 1 : 0;
		}

		return count;
	}
}

TEST(VoxelFrustumCullingChunk, ZOrderTablesNestChildrenInTheirParents)
{
	for (int level = 0; level < CullingChunk::TREE_LEVEL_COUNT; level++)
	{
		const Span<const Int2> points = CullingChunk::getZOrderCurvePoints(level);
		ASSERT_EQ(points.getCount(), CullingChunk::NODE_COUNTS[level]);

		std::set<std::pair<int, int>> seen;
		for (int i = 0; i < points.getCount(); i++)
		{
			const Int2 &point = points[i];
			ASSERT_LT(point.x, CullingChunk::NODES_PER_SIDE[level]);
			ASSERT_LT(point.y, CullingChunk::NODES_PER_SIDE[level]);
			seen.emplace(point.x, point.y);
			EXPECT_EQ(point, MathUtils::getZOrderCurvePoint(i)) << "level " << level << " index " << i;
			if (level > 0)
			{
				const Int2 &parent = CullingChunk::getZOrderCurvePoints(level - 1)[i / 4];
				EXPECT_EQ(Int2(point.x / 2, point.y / 2), parent) << "level " << level << " index " << i;
			}
		}

		EXPECT_EQ(static_cast<int>(seen.size()), points.getCount());
	}
}

TEST(VoxelFrustumCullingChunk, NodeBoxesSpanTheChunkFromTheGroundToItsScaledTop)
{
	auto chunk = std::make_unique<CullingChunk>();
	chunk->init(Int2(-1, 2), 3, 1.5);

	const BoundingBox3D &root = chunk->getNodeBBox(0);
	EXPECT_EQ(root.min, Double3(-64.0, 0.0, 128.0));
	EXPECT_EQ(root.max, Double3(0.0, 4.5, 192.0));

	// Level 2, column 3, row 1: 16 voxels a side.
	const BoundingBox3D &node = chunk->getNodeBBox(CullingChunk::getGlobalNodeIndex(2, 3, 1));
	EXPECT_EQ(CullingChunk::getGlobalNodeIndex(2, 3, 1), 5 + 3 + 4);
	EXPECT_EQ(node.min, Double3(-64.0 + 48.0, 0.0, 128.0 + 16.0));
	EXPECT_EQ(node.max, Double3(0.0, 4.5, 128.0 + 32.0));

	const BoundingBox3D &lastLeaf = chunk->getNodeBBox(CullingChunk::TOTAL_NODE_COUNT - 1);
	EXPECT_EQ(lastLeaf.min, Double3(-1.0, 0.0, 191.0));
	EXPECT_EQ(lastLeaf.max, Double3(0.0, 4.5, 192.0));

	// Untested: nothing visible.
	EXPECT_EQ(chunk->getInternalNodeVisibilityType(0), VisibilityType::Outside);
	EXPECT_EQ(countVisibleLeaves(*chunk), 0);

	chunk->update(makeCamera({ Double3(-32.0, 2.0, 160.0), 0.0, 0.0, 90.0, 1.6 }));
	EXPECT_EQ(chunk->getInternalNodeVisibilityType(0), VisibilityType::Partial);

	chunk->clear();
	EXPECT_EQ(chunk->getHeight(), 0);
	EXPECT_EQ(chunk->getNodeBBox(0).max, Double3::Zero);
	EXPECT_EQ(chunk->getInternalNodeVisibilityType(0), VisibilityType::Outside);
	EXPECT_EQ(countVisibleLeaves(*chunk), 0);
}

TEST(VoxelFrustumCullingChunk, WholeChunksInsideOrOutsideFillEveryNode)
{
	auto chunk = std::make_unique<CullingChunk>();
	chunk->init(Int2(0, 0), 3, 1.0);

	// Far in front, looking at it: everything inside.
	chunk->update(makeCamera({ Double3(32.0, 1.5, -200.0), 0.0, 0.0, 90.0, 1.6 }));
	EXPECT_EQ(countInternalNodes(*chunk, VisibilityType::Inside), CullingChunk::INTERNAL_NODE_COUNT);
	EXPECT_EQ(countVisibleLeaves(*chunk), CullingChunk::LEAF_NODE_COUNT);

	// Turned around: everything behind, every result of the previous frame overwritten.
	chunk->update(makeCamera({ Double3(32.0, 1.5, -10.0), 180.0, 0.0, 90.0, 1.6 }));
	EXPECT_EQ(countInternalNodes(*chunk, VisibilityType::Outside), CullingChunk::INTERNAL_NODE_COUNT);
	EXPECT_EQ(countVisibleLeaves(*chunk), 0);
}

TEST(VoxelFrustumCullingChunk, ASidePlaneSplitsTheChunk)
{
	auto chunk = std::make_unique<CullingChunk>();
	chunk->init(Int2(0, 0), 3, 1.0);

	// Standing at the chunk's corner looking along +Z with a 90 degree horizontal view: a side plane runs
	// diagonally through the chunk and leaves out the columns whose x exceeds z by more than about one.
	const RenderCamera camera = makeCamera({ Double3(0.5, 1.5, -0.5), 0.0, 0.0, 90.0, 1.0 });
	chunk->update(camera);
	EXPECT_EQ(chunk->getInternalNodeVisibilityType(0), VisibilityType::Partial);
	expectAgreesWithBruteForce(*chunk, camera, "side plane");

	EXPECT_FALSE(chunk->isLeafVisible(63, 0));
	EXPECT_TRUE(chunk->isLeafVisible(0, 63));
	EXPECT_TRUE(chunk->isLeafVisible(10, 20));
	const int quadrant = CullingChunk::getGlobalNodeIndex(1, 1, 0); // x 32..63, z 0..31.
	EXPECT_EQ(chunk->getInternalNodeVisibilityType(quadrant), VisibilityType::Partial);
	const int farCorner = CullingChunk::getGlobalNodeIndex(3, 7, 0); // x 56..63, z 0..7.
	EXPECT_EQ(chunk->getInternalNodeVisibilityType(farCorner), VisibilityType::Outside);
	EXPECT_GT(countInternalNodes(*chunk, VisibilityType::Inside), 0);
}

TEST(VoxelFrustumCullingChunk, TreeAgreesWithTestingEveryNodeForATableOfPoses)
{
	const std::vector<CameraPose> poses =
	{
		{ Double3(32.0, 1.5, 32.0), 0.0, 0.0, 90.0, 1.6 },
		{ Double3(32.0, 1.5, 32.0), 45.0, -30.0, 60.0, 1.78 },
		{ Double3(5.25, 0.5, 60.75), 200.0, 10.0, 90.0, 1.6 },
		{ Double3(32.0, 80.0, 32.0), 0.0, -89.0, 90.0, 1.6 },
		{ Double3(-10.0, 1.5, 32.0), 90.0, 0.0, 90.0, 1.6 },
		{ Double3(-10.0, 1.5, 32.0), 270.0, 0.0, 90.0, 1.6 },
		{ Double3(100.0, 1.5, 100.0), 225.0, 0.0, 40.0, 1.0 },
		{ Double3(64.0, 2.0, 64.0), 225.0, 5.0, 90.0, 2.4 },
		{ Double3(32.0, -20.0, 32.0), 0.0, 80.0, 90.0, 1.6 },
		{ Double3(32.0, 1.5, -200.0), 0.0, 0.0, 90.0, 1.6 }
	};

	std::mt19937 random(19);
	std::uniform_real_distribution<double> position(-40.0, 104.0);
	std::uniform_real_distribution<double> height(-5.0, 10.0);
	std::uniform_real_distribution<double> angle(0.0, 360.0);
	std::uniform_real_distribution<double> pitch(-85.0, 85.0);
	std::uniform_real_distribution<double> fov(30.0, 120.0);
	std::vector<CameraPose> allPoses = poses;
	for (int i = 0; i < 200; i++)
	{
		allPoses.push_back({ Double3(position(random), height(random), position(random)), angle(random), pitch(random),
			fov(random), 1.0 + (angle(random) / 360.0) });
	}

	auto chunk = std::make_unique<CullingChunk>();
	chunk->init(Int2(0, 0), 5, 1.25);

	std::set<VisibilityType> rootTypes;
	for (int i = 0; i < static_cast<int>(allPoses.size()); i++)
	{
		const RenderCamera camera = makeCamera(allPoses[i]);
		chunk->update(camera);
		rootTypes.insert(chunk->getInternalNodeVisibilityType(0));
		expectAgreesWithBruteForce(*chunk, camera, "pose " + std::to_string(i));
	}

	// The table reaches all three outcomes at the root.
	EXPECT_EQ(rootTypes.size(), 3u);
}

TEST(VoxelFrustumCullingChunkManager, FollowsTheChunkListsAndTestsEveryActiveChunk)
{
	SpecializedChunkManager<VoxelChunk> voxelChunks;
	for (const Int2 &position : { Int2(0, 0), Int2(1, 0), Int2(-1, 0) })
	{
		voxelChunks.getChunkAtIndex(voxelChunks.spawnChunk()).init(position, position.x == 1 ? 4 : 2);
	}

	// Looking along +X from the middle of chunk 0: chunk 1 is in view, chunk -1 behind.
	const RenderCamera camera = makeCamera({ Double3(32.0, 1.0, 32.0), 90.0, 0.0, 90.0, 1.6 });
	VoxelFrustumCullingChunkManager manager;
	const std::vector<Int2> firstNew = { Int2(0, 0), Int2(1, 0), Int2(-1, 0) };
	manager.update(Span<const Int2>(firstNew.data(), 3), Span<const Int2>(), camera, 2.0, voxelChunks);
	ASSERT_EQ(manager.getChunkCount(), 3);
	EXPECT_EQ(manager.getChunkAtPosition(Int2(1, 0)).getNodeBBox(0).max.y, 8.0);
	EXPECT_EQ(manager.getChunkAtPosition(Int2(0, 0)).getInternalNodeVisibilityType(0), VisibilityType::Partial);
	EXPECT_NE(manager.getChunkAtPosition(Int2(1, 0)).getInternalNodeVisibilityType(0), VisibilityType::Outside);
	EXPECT_EQ(manager.getChunkAtPosition(Int2(-1, 0)).getInternalNodeVisibilityType(0), VisibilityType::Outside);

	// A new ceiling scale reaches only the chunk that is new; the freed one's object is reused.
	const std::vector<Int2> freed = { Int2(1, 0) };
	const std::vector<Int2> secondNew = { Int2(1, 0) };
	manager.update(Span<const Int2>(secondNew.data(), 1), Span<const Int2>(freed.data(), 1), camera, 1.0, voxelChunks);
	ASSERT_EQ(manager.getChunkCount(), 3);
	EXPECT_EQ(manager.getPooledChunkCount(), 0);
	EXPECT_EQ(manager.getChunkAtPosition(Int2(1, 0)).getNodeBBox(0).max.y, 4.0);
	EXPECT_EQ(manager.getChunkAtPosition(Int2(0, 0)).getNodeBBox(0).max.y, 4.0);

	// Every active chunk is retested with the new camera.
	const RenderCamera turned = makeCamera({ Double3(32.0, 1.0, 32.0), 270.0, 0.0, 90.0, 1.6 });
	manager.update(Span<const Int2>(), Span<const Int2>(), turned, 1.0, voxelChunks);
	EXPECT_EQ(manager.getChunkAtPosition(Int2(1, 0)).getInternalNodeVisibilityType(0), VisibilityType::Outside);
	EXPECT_NE(manager.getChunkAtPosition(Int2(-1, 0)).getInternalNodeVisibilityType(0), VisibilityType::Outside);
	expectAgreesWithBruteForce(manager.getChunkAtPosition(Int2(0, 0)), turned, "turned");
}

TEST(VoxelFrustumCullingChunkManagerDeathTest, ANewPositionWithoutAVoxelChunkIsFatal)
{
	Debug::setMessageBoxEnabled(false);
	EXPECT_EXIT(
		{
			SpecializedChunkManager<VoxelChunk> voxelChunks;
			VoxelFrustumCullingChunkManager manager;
			const Int2 position(4, 4);
			manager.update(Span<const Int2>(&position, 1), Span<const Int2>(), makeCamera({ Double3(1.0, 1.0, 1.0), 0.0, 0.0, 90.0, 1.0 }),
				1.0, voxelChunks);
		}, testing::ExitedWithCode(1), escapeRegex("Index '-1' out of bounds.\n"));
}
