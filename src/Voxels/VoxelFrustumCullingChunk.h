#ifndef VOXEL_FRUSTUM_CULLING_CHUNK_H
#define VOXEL_FRUSTUM_CULLING_CHUNK_H

#include <array>

#include "VisibilityType.h"
#include "Math/BoundingBox3D.h"
#include "Math/Vector2i.h"
#include "World/Chunk.h"

#include "utilities/Span.h"

struct RenderCamera;

// Which voxel columns of a chunk the camera can see: a quadtree over the 64 x 64 columns, seven levels
// deep, each node a world-space box from the ground to the top of the chunk. A node completely inside or
// outside the frustum hands its result to all its descendants untested, so a chunk fully in or out of
// view costs one box test.
class VoxelFrustumCullingChunk final : public Chunk
{
public:
	static constexpr int TREE_LEVEL_COUNT = 7; // 0 is the root, 6 the leaves.
	static constexpr int LEAF_LEVEL = TREE_LEVEL_COUNT - 1;
	static constexpr std::array<int, TREE_LEVEL_COUNT> NODES_PER_SIDE = { 1, 2, 4, 8, 16, 32, 64 };
	static constexpr std::array<int, TREE_LEVEL_COUNT> NODE_COUNTS = { 1, 4, 16, 64, 256, 1024, 4096 };
	static constexpr std::array<int, TREE_LEVEL_COUNT> GLOBAL_NODE_OFFSETS = { 0, 1, 5, 21, 85, 341, 1365 };
	static constexpr int TOTAL_NODE_COUNT = 5461;
	static constexpr int INTERNAL_NODE_COUNT = 1365;
	static constexpr int LEAF_NODE_COUNT = 4096;

	static_assert(GLOBAL_NODE_OFFSETS[LEAF_LEVEL] == INTERNAL_NODE_COUNT);
	static_assert((INTERNAL_NODE_COUNT + NODE_COUNTS[LEAF_LEVEL]) == TOTAL_NODE_COUNT);
	static_assert(NODES_PER_SIDE[LEAF_LEVEL] == Chunk::WIDTH);

	// The (column, row) points of one level in Morton order, so the children of the node with Z-order
	// index k are the nodes 4k to 4k + 3 of the next level. Built once for the whole run.
	static Span<const Int2> getZOrderCurvePoints(int level);

	// Global index of the node at (column, row) of a level: row-major within the level.
	static int getGlobalNodeIndex(int level, int column, int row);
private:
	// Whole arrays, so a chunk is one allocation and the tree test allocates nothing.
	std::array<BoundingBox3D, TOTAL_NODE_COUNT> nodeBBoxes;
	std::array<VisibilityType, INTERNAL_NODE_COUNT> internalNodeVisibilityTypes;
	std::array<bool, LEAF_NODE_COUNT> leafNodeFrustumTests; // Index x + z * 64.

	void broadcastCompleteVisibilityResult(int level, int zOrderIndex, VisibilityType visibilityType);
public:
	VoxelFrustumCullingChunk();

	// Node boxes for the chunk's place and height; every internal node Outside and every leaf hidden
	// until the first test.
	void init(const Int2 &position, int height, double ceilingScale);

	void clear();

	// Tests the tree against the camera's frustum from the root down; every node gets this frame's result.
	void update(const RenderCamera &camera);

	const BoundingBox3D &getNodeBBox(int globalNodeIndex) const;

	// The root is index 0.
	VisibilityType getInternalNodeVisibilityType(int globalNodeIndex) const;

	// A column that is partly inside counts as visible.
	bool isLeafVisible(int x, int z) const;
	Span<const bool> getLeafNodeFrustumTests() const;
};

#endif
