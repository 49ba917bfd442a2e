#include "VoxelChunk.h"
#include "VoxelFrustumCullingChunkManager.h"

void VoxelFrustumCullingChunkManager::update(Span<const Int2> newChunkPositions, Span<const Int2> freedChunkPositions,
	const RenderCamera &camera, double ceilingScale, const SpecializedChunkManager<VoxelChunk> &voxelChunkManager)
{
	this->recycleAndSpawnChunks(freedChunkPositions, newChunkPositions, voxelChunkManager, ceilingScale);
	this->clearChunkPool();

	for (int i = 0; i < this->getChunkCount(); i++)
	{
		this->getChunkAtIndex(i).update(camera);
	}
}
