#include <algorithm>

#include "VoxelChunkManager.h"
#include "VoxelFaceCombineChunkManager.h"
#include "VoxelFaceEnableChunkManager.h"

void VoxelFaceCombineChunkManager::update(Span<const Int2> newChunkPositions, Span<const Int2> freedChunkPositions,
	Span<const Int2> activeChunkPositions, const VoxelChunkManager &voxelChunkManager,
	const VoxelFaceEnableChunkManager &faceEnableChunkManager)
{
	this->recycleAndSpawnChunks(freedChunkPositions, newChunkPositions, voxelChunkManager);
	this->clearChunkPool();

	// New chunks are active too, and combined once.
	for (const Int2 &position : activeChunkPositions)
	{
		const VoxelChunk &voxelChunk = voxelChunkManager.getChunkAtPosition(position);
		const VoxelFaceEnableChunk &faceEnableChunk = faceEnableChunkManager.getChunkAtPosition(position);
		VoxelFaceCombineChunk &chunk = this->getChunkAtPosition(position);
		const bool isNew = std::find(newChunkPositions.begin(), newChunkPositions.end(), position) != newChunkPositions.end();
		if (isNew)
		{
			chunk.updateNew(voxelChunk.getDirtyShapeDefPositions(), voxelChunk, faceEnableChunk);
		}
		else
		{
			chunk.update(voxelChunk.getDirtyShapeDefPositions(), voxelChunk, faceEnableChunk);
		}

		chunk.update(voxelChunk.getDirtyFaceActivationPositions(), voxelChunk, faceEnableChunk);
		chunk.update(voxelChunk.getDirtyFadeAnimInstPositions(), voxelChunk, faceEnableChunk);
	}
}

void VoxelFaceCombineChunkManager::endFrame()
{
	for (int i = 0; i < this->getChunkCount(); i++)
	{
		this->getChunkAtIndex(i).clearFreedResultIDs();
	}
}
