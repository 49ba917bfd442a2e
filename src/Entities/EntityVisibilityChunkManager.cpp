#include "EntityVisibilityChunkManager.h"
#include "EntityChunkManager.h"

#include "Voxels/VoxelChunk.h"

void EntityVisibilityChunkManager::update(Span<const Int2> activeChunkPositions, Span<const Int2> newChunkPositions,
                                          Span<const Int2> freedChunkPositions, const RenderCamera &camera, double ceilingScale,
                                          const SpecializedChunkManager<VoxelChunk> &voxelChunkManager,
                                          const EntityChunkManager &entityChunkManager)
{
	static_cast<void>(ceilingScale);
	this->recycleAndSpawnChunks(freedChunkPositions, newChunkPositions, voxelChunkManager);

	for (const Int2 &position : activeChunkPositions)
	{
		EntityVisibilityChunk &visibilityChunk = this->getChunkAtPosition(position);
		visibilityChunk.update(entityChunkManager.getChunkAtPosition(position), camera, entityChunkManager);
	}
}
