#include "VoxelChunk.h"
#include "VoxelFrustumCullingChunkManager.h"

void VoxelFrustumCullingChunkManager::update(Span<const Int2> newChunkPositions, Span<const Int2> freedChunkPositions,
	const RenderCamera &camera, double ceilingScale, const SpecializedChunkManager<VoxelChunk> &voxelChunkManager)
{
	for (const Int2 &position : freedChunkPositions)
	{
		this->recycleChunk(this->getChunkIndex(position));
	}

	for (const Int2 &position : newChunkPositions)
	{
		const VoxelChunk &voxelChunk = voxelChunkManager.getChunkAtPosition(position);
		const int chunkIndex = this->spawnChunk();
		this->getChunkAtIndex(chunkIndex).init(position, voxelChunk.getHeight(), ceilingScale);
	}

	this->clearChunkPool();

	for (int i = 0; i < this->getChunkCount(); i++)
	{
		this->getChunkAtIndex(i).update(camera);
	}
}
