#include "VoxelChunkManager.h"
#include "VoxelFaceEnableChunkManager.h"

void VoxelFaceEnableChunkManager::update(Span<const Int2> newChunkPositions, Span<const Int2> freedChunkPositions,
	Span<const Int2> activeChunkPositions, const VoxelChunkManager &voxelChunkManager)
{
	this->recycleAndSpawnChunks(freedChunkPositions, newChunkPositions, voxelChunkManager);
	this->clearChunkPool();

	// New chunks are active too. An entry is worked out afresh from its voxel chunk alone, so the
	// active pass gives a new chunk the same faces a separate pass would, without walking its whole
	// grid twice.
	for (const Int2 &chunkPosition : activeChunkPositions)
	{
		const VoxelChunk &voxelChunk = voxelChunkManager.getChunkAtPosition(chunkPosition);
		VoxelFaceEnableChunk &chunk = this->getChunkAtPosition(chunkPosition);
		chunk.update(voxelChunk.getDirtyShapeDefPositions(), voxelChunk);
		chunk.update(voxelChunk.getDirtyFaceActivationPositions(), voxelChunk);
	}
}
