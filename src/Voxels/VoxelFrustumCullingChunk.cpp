#include "VoxelFrustumCullingChunk.h"
#include "Math/MathUtils.h"
#include "Rendering/RenderCamera.h"
#include "Rendering/RendererUtils.h"

#include "debug/Debug.h"

namespace
{
	// Levels 0 to 2 are small enough to write out; the rest come from the Morton index.
	constexpr Int2 Z_ORDER_CURVE_POINTS_LEVEL0[] = { Int2(0, 0) };
	constexpr Int2 Z_ORDER_CURVE_POINTS_LEVEL1[] = { Int2(0, 0), Int2(1, 0), Int2(0, 1), Int2(1, 1) };
	constexpr Int2 Z_ORDER_CURVE_POINTS_LEVEL2[] =
	{
		Int2(0, 0), Int2(1, 0), Int2(0, 1), Int2(1, 1),
		Int2(2, 0), Int2(3, 0), Int2(2, 1), Int2(3, 1),
		Int2(0, 2), Int2(1, 2), Int2(0, 3), Int2(1, 3),
		Int2(2, 2), Int2(3, 2), Int2(2, 3), Int2(3, 3)
	};

	struct ZOrderCurveTables
	{
		std::array<Int2, VoxelFrustumCullingChunk::NODE_COUNTS[3]> level3;
		std::array<Int2, VoxelFrustumCullingChunk::NODE_COUNTS[4]> level4;
		std::array<Int2, VoxelFrustumCullingChunk::NODE_COUNTS[5]> level5;
		std::array<Int2, VoxelFrustumCullingChunk::NODE_COUNTS[6]> level6;
		std::array<Span<const Int2>, VoxelFrustumCullingChunk::TREE_LEVEL_COUNT> levels;

		template<size_t N>
		static void fill(std::array<Int2, N> &points)
		{
			for (int i = 0; i < static_cast<int>(N); i++)
			{
				points[i] = MathUtils::getZOrderCurvePoint(i);
			}
		}

		ZOrderCurveTables()
		{
			ZOrderCurveTables::fill(this->level3);
			ZOrderCurveTables::fill(this->level4);
			ZOrderCurveTables::fill(this->level5);
			ZOrderCurveTables::fill(this->level6);
			this->levels[0] = Span<const Int2>(Z_ORDER_CURVE_POINTS_LEVEL0, static_cast<int>(std::size(Z_ORDER_CURVE_POINTS_LEVEL0)));
			this->levels[1] = Span<const Int2>(Z_ORDER_CURVE_POINTS_LEVEL1, static_cast<int>(std::size(Z_ORDER_CURVE_POINTS_LEVEL1)));
			this->levels[2] = Span<const Int2>(Z_ORDER_CURVE_POINTS_LEVEL2, static_cast<int>(std::size(Z_ORDER_CURVE_POINTS_LEVEL2)));
			this->levels[3] = Span<const Int2>(this->level3.data(), static_cast<int>(this->level3.size()));
			this->levels[4] = Span<const Int2>(this->level4.data(), static_cast<int>(this->level4.size()));
			this->levels[5] = Span<const Int2>(this->level5.data(), static_cast<int>(this->level5.size()));
			this->levels[6] = Span<const Int2>(this->level6.data(), static_cast<int>(this->level6.size()));
		}
	};

	const ZOrderCurveTables &getZOrderCurveTables()
	{
		static const ZOrderCurveTables tables;
		return tables;
	}
}

Span<const Int2> VoxelFrustumCullingChunk::getZOrderCurvePoints(int level)
{
	DebugAssertIndex(level, TREE_LEVEL_COUNT);
	return getZOrderCurveTables().levels[level];
}

int VoxelFrustumCullingChunk::getGlobalNodeIndex(int level, int column, int row)
{
	DebugAssertIndex(level, TREE_LEVEL_COUNT);
	const int nodesPerSide = NODES_PER_SIDE[level];
	DebugAssertIndex(column, nodesPerSide);
	DebugAssertIndex(row, nodesPerSide);
	return GLOBAL_NODE_OFFSETS[level] + column + (row * nodesPerSide);
}

VoxelFrustumCullingChunk::VoxelFrustumCullingChunk()
{
	getZOrderCurveTables();
	this->internalNodeVisibilityTypes.fill(VisibilityType::Outside);
	this->leafNodeFrustumTests.fill(false);
}

void VoxelFrustumCullingChunk::init(const Int2 &position, int height, double ceilingScale)
{
	Chunk::init(position, height);

	const double chunkX = static_cast<double>(position.x) * Chunk::WIDTH;
	const double chunkZ = static_cast<double>(position.y) * Chunk::DEPTH;
	const double top = static_cast<double>(height) * ceilingScale;
	for (int level = 0; level < TREE_LEVEL_COUNT; level++)
	{
		const int nodesPerSide = NODES_PER_SIDE[level];
		const int globalNodeOffset = GLOBAL_NODE_OFFSETS[level];
		const int levelNodeCount = NODE_COUNTS[level];
		const double nodeSize = static_cast<double>(Chunk::WIDTH / nodesPerSide);
		for (int row = 0; row < nodesPerSide; row++)
		{
			for (int column = 0; column < nodesPerSide; column++)
			{
				const int globalNodeIndex = globalNodeOffset + column + (row * nodesPerSide);
				DebugAssert(globalNodeIndex < (globalNodeOffset + levelNodeCount));

				const Double3 min(chunkX + (column * nodeSize), 0.0, chunkZ + (row * nodeSize));
				const Double3 max(chunkX + ((column + 1) * nodeSize), top, chunkZ + ((row + 1) * nodeSize));
				this->nodeBBoxes[globalNodeIndex].init(min, max);
			}
		}
	}

	this->internalNodeVisibilityTypes.fill(VisibilityType::Outside);
	this->leafNodeFrustumTests.fill(false);
}

void VoxelFrustumCullingChunk::clear()
{
	Chunk::clear();
	this->nodeBBoxes.fill(BoundingBox3D());
	this->internalNodeVisibilityTypes.fill(VisibilityType::Outside);
	this->leafNodeFrustumTests.fill(false);
}

void VoxelFrustumCullingChunk::broadcastCompleteVisibilityResult(int level, int zOrderIndex, VisibilityType visibilityType)
{
	const bool isVisible = visibilityType != VisibilityType::Outside;
	if (level == 0)
	{
		this->internalNodeVisibilityTypes.fill(visibilityType);
		this->leafNodeFrustumTests.fill(isVisible);
		return;
	}

	// Recursion is at most six deep.
	const int childLevel = level + 1;
	const Span<const Int2> childPoints = VoxelFrustumCullingChunk::getZOrderCurvePoints(childLevel);
	const int childNodesPerSide = NODES_PER_SIDE[childLevel];
	for (int childIndex = zOrderIndex * 4; childIndex < ((zOrderIndex * 4) + 4); childIndex++)
	{
		const Int2 &point = childPoints[childIndex];
		if (childLevel == LEAF_LEVEL)
		{
			const int leafIndex = point.x + (point.y * childNodesPerSide);
			DebugAssertIndex(leafIndex, LEAF_NODE_COUNT);
			this->leafNodeFrustumTests[leafIndex] = isVisible;
		}
		else
		{
			const int globalNodeIndex = GLOBAL_NODE_OFFSETS[childLevel] + point.x + (point.y * childNodesPerSide);
			DebugAssertIndex(globalNodeIndex, INTERNAL_NODE_COUNT);
			this->internalNodeVisibilityTypes[globalNodeIndex] = visibilityType;
			this->broadcastCompleteVisibilityResult(childLevel, childIndex, visibilityType);
		}
	}
}

void VoxelFrustumCullingChunk::update(const RenderCamera &camera)
{
	constexpr int MAX_STACK_DEPTH = TREE_LEVEL_COUNT - 1;
	std::array<int, MAX_STACK_DEPTH> ancestorIndices;
	ancestorIndices.fill(-1);
	int stackDepth = 0;

	int level = 0;
	int zOrderIndex = 0;
	while (true)
	{
		const Int2 &point = VoxelFrustumCullingChunk::getZOrderCurvePoints(level)[zOrderIndex];
		const int localNodeIndex = point.x + (point.y * NODES_PER_SIDE[level]);
		const int globalNodeIndex = GLOBAL_NODE_OFFSETS[level] + localNodeIndex;
		DebugAssertIndex(globalNodeIndex, TOTAL_NODE_COUNT);

		bool isCompletelyVisible, isCompletelyInvisible;
		RendererUtils::getBBoxVisibilityInFrustum(this->nodeBBoxes[globalNodeIndex], camera.worldPoint, camera.forward,
			camera.leftFrustumNormal, camera.rightFrustumNormal, camera.bottomFrustumNormal, camera.topFrustumNormal,
			&isCompletelyVisible, &isCompletelyInvisible);

		if (level == LEAF_LEVEL)
		{
			DebugAssertIndex(localNodeIndex, LEAF_NODE_COUNT);
			this->leafNodeFrustumTests[localNodeIndex] = !isCompletelyInvisible;
		}
		else
		{
			DebugAssertIndex(globalNodeIndex, INTERNAL_NODE_COUNT);
			if (isCompletelyInvisible || isCompletelyVisible)
			{
				const VisibilityType visibilityType = isCompletelyInvisible ? VisibilityType::Outside : VisibilityType::Inside;
				this->internalNodeVisibilityTypes[globalNodeIndex] = visibilityType;
				this->broadcastCompleteVisibilityResult(level, zOrderIndex, visibilityType);
			}
			else
			{
				this->internalNodeVisibilityTypes[globalNodeIndex] = VisibilityType::Partial;
				DebugAssertIndex(stackDepth, MAX_STACK_DEPTH);
				ancestorIndices[stackDepth] = zOrderIndex;
				stackDepth++;
				level++;
				zOrderIndex *= 4;
				continue;
			}
		}

		// Done with this node and its subtree: climb while it was the last of its siblings.
		while (((zOrderIndex % 4) == 3) && (stackDepth > 0))
		{
			stackDepth--;
			zOrderIndex = ancestorIndices[stackDepth];
			ancestorIndices[stackDepth] = -1;
			level--;
		}

		if (level == 0)
		{
			break;
		}

		zOrderIndex++;
	}
}

const BoundingBox3D &VoxelFrustumCullingChunk::getNodeBBox(int globalNodeIndex) const
{
	DebugAssertIndex(globalNodeIndex, TOTAL_NODE_COUNT);
	return this->nodeBBoxes[globalNodeIndex];
}

VisibilityType VoxelFrustumCullingChunk::getInternalNodeVisibilityType(int globalNodeIndex) const
{
	DebugAssertIndex(globalNodeIndex, INTERNAL_NODE_COUNT);
	return this->internalNodeVisibilityTypes[globalNodeIndex];
}

bool VoxelFrustumCullingChunk::isLeafVisible(int x, int z) const
{
	DebugAssertIndex(x, Chunk::WIDTH);
	DebugAssertIndex(z, Chunk::DEPTH);
	return this->leafNodeFrustumTests[x + (z * Chunk::WIDTH)];
}

Span<const bool> VoxelFrustumCullingChunk::getLeafNodeFrustumTests() const
{
	return Span<const bool>(this->leafNodeFrustumTests.data(), LEAF_NODE_COUNT);
}
