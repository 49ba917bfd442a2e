#ifndef TEST_KIT_COMBINED_BOXES_H
#define TEST_KIT_COMBINED_BOXES_H

#include <unordered_map>
#include <vector>

#include "Collision/CombinedBoxSource.h"
#include "Math/Vector2i.h"
#include "Voxels/VoxelBoxCombineResult.h"

class VoxelChunk;

namespace TestKit
{
	// Combined boxes for collision tests, set by hand or made from a voxel chunk: one box per voxel that
	// collides or carries a trigger with a sound or text, with runs along X of one unrotated full-width kind
	// joined when asked.
	class CombinedBoxes : public CombinedBoxSource
	{
	private:
		std::unordered_map<Int2, std::vector<VoxelBoxCombineResult>> boxesByChunk;
	public:
		Span<const VoxelBoxCombineResult> getCombinedBoxes(const Int2 &chunkPosition) const override;

		void setBoxes(const Int2 &chunkPosition, std::vector<VoxelBoxCombineResult> &&boxes);
		void setBoxesFromVoxels(const VoxelChunk &voxelChunk, bool joinRunsAlongX);
		void removeChunk(const Int2 &chunkPosition);
	};
}

#endif
