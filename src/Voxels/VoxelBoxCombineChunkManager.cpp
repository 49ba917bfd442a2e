#include "VoxelBoxCombineChunkManager.h"
#include "VoxelChunk.h"

void VoxelBoxCombineChunkManager::update(Span<const Int2> newChunkPositions, Span<const Int2> freedChunkPositions,
	Span<const Int2> activeChunkPositions, const SpecializedChunkManager<VoxelChunk> &voxelChunkManager)
{
	this->recycleAndSpawnChunks(freedChunkPositions, newChunkPositions, voxelChunkManager);
	this->clearChunkPool();

	// New chunks are active too. A second update of a chunk's voxels regrows the same boxes into the same dense
	// order, which is all collision reads, so a new chunk is combined once.
	for (const Int2 &position : activeChunkPositions)
	{
		const VoxelChunk &voxelChunk = voxelChunkManager.getChunkAtPosition(position);
		VoxelBoxCombineChunk &chunk = this->getChunkAtPosition(position);
		chunk.update(voxelChunk.getDirtyShapeDefPositions(), voxelChunk);
		chunk.update(voxelChunk.getDirtyFaceActivationPositions(), voxelChunk);
	}
}

Span<const VoxelBoxCombineResult> VoxelBoxCombineChunkManager::getCombinedBoxes(const Int2 &chunkPosition) const
{
	return this->getChunkAtPosition(chunkPosition).getCombinedBoxes();
}
