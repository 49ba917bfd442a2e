#ifndef VOXEL_BOX_COMBINE_CHUNK_MANAGER_H
#define VOXEL_BOX_COMBINE_CHUNK_MANAGER_H

#include "VoxelBoxCombineChunk.h"
#include "Collision/CombinedBoxSource.h"
#include "World/SpecializedChunkManager.h"

#include "utilities/Span.h"

class VoxelChunk;

// The combined boxes of every active voxel chunk, for collision to build its bodies from.
class VoxelBoxCombineChunkManager final : public SpecializedChunkManager<VoxelBoxCombineChunk>, public CombinedBoxSource
{
public:
	// Runs first among the voxel chunk's derived managers: recycles freed chunks, spawns one per new position
	// sized from its voxel chunk (which must exist), then brings every chunk up to date from the voxel
	// chunk's shape and face-activation dirty lists.
	void update(Span<const Int2> newChunkPositions, Span<const Int2> freedChunkPositions, Span<const Int2> activeChunkPositions,
		const SpecializedChunkManager<VoxelChunk> &voxelChunkManager);

	Span<const VoxelBoxCombineResult> getCombinedBoxes(const Int2 &chunkPosition) const override;
};

#endif
