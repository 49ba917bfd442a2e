#include "VoxelChunkManager.h"
#include "VoxelFaceEnableChunkManager.h"

void VoxelFaceEnableChunkManager::update(Span<const Int2> newChunkPositions, Span<const Int2> freedChunkPositions,
	Span<const Int2> activeChunkPositions, const VoxelChunkManager &voxelChunkManager)
{
	for (const Int2 &chunkPosition : freedChunkPositions)
	{
		this->recycleChunk(this->getChunkIndex(chunkPosition));
	}

	for (const Int2 &chunkPosition : newChunkPositions)
	{
		const VoxelChunk &voxelChunk = voxelChunkManager.getChunkAtPosition(chunkPosition);
		const int chunkIndex = this->spawnChunk();
		this->getChunkAtIndex(chunkIndex).init(chunkPosition, voxelChunk.getHeight());
	}

	this->clearChunkPool();

	for (const Int2 &chunkPosition : newChunkPositions)
	{
		const VoxelChunk &voxelChunk = voxelChunkManager.getChunkAtPosition(chunkPosition);
		this->getChunkAtPosition(chunkPosition).update(voxelChunk.getDirtyShapeDefPositions(), voxelChunk);
	}

	for (const Int2 &chunkPosition : activeChunkPositions)
	{
		const VoxelChunk &voxelChunk = voxelChunkManager.getChunkAtPosition(chunkPosition);
		VoxelFaceEnableChunk &chunk = this->getChunkAtPosition(chunkPosition);
		chunk.update(voxelChunk.getDirtyShapeDefPositions(), voxelChunk);
		chunk.update(voxelChunk.getDirtyFaceActivationPositions(), voxelChunk);
	}
}
