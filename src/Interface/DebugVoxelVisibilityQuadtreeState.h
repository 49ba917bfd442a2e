#ifndef DEBUG_VOXEL_VISIBILITY_QUADTREE_STATE_H
#define DEBUG_VOXEL_VISIBILITY_QUADTREE_STATE_H

#include <array>

#include "Math/Vector2i.h"
#include "Voxels/VoxelFrustumCullingChunk.h"

// The debug view of a chunk's visibility quadtree: one UI texture per level (2^L texels square), laid side
// by side from the deepest level at x 0. The game owns the textures for the whole run.
struct DebugVoxelVisibilityQuadtreeState
{
	static constexpr int LEVEL_COUNT = VoxelFrustumCullingChunk::TREE_LEVEL_COUNT;

	std::array<int, LEVEL_COUNT> textureIDs; // -1 when not made.
	std::array<Int2, LEVEL_COUNT> textureDims;
	std::array<int, LEVEL_COUNT> textureXOffsets;

	DebugVoxelVisibilityQuadtreeState()
	{
		this->textureIDs.fill(-1);
		this->textureDims.fill(Int2::Zero);
		this->textureXOffsets.fill(0);
	}
};

#endif
