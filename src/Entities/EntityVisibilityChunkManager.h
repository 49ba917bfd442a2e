#ifndef ENTITY_VISIBILITY_CHUNK_MANAGER_H
#define ENTITY_VISIBILITY_CHUNK_MANAGER_H

#include "EntityVisibilityChunk.h"

#include "World/SpecializedChunkManager.h"

#include "utilities/Span.h"

class EntityChunkManager;
class VoxelChunk;

// A visibility chunk for every active chunk: which of its entities the camera may see, farthest first.
class EntityVisibilityChunkManager final : public SpecializedChunkManager<EntityVisibilityChunk>
{
public:
	// Recycles the freed chunks, spawns one per new position sized from its voxel chunk (which must exist),
	// then rebuilds every active chunk's list from its entity chunk (which must exist). A whole chunk's box
	// decides for all its entities unless it straddles the frustum.
	void update(Span<const Int2> activeChunkPositions, Span<const Int2> newChunkPositions, Span<const Int2> freedChunkPositions,
	            const RenderCamera &camera, double ceilingScale, const SpecializedChunkManager<VoxelChunk> &voxelChunkManager,
	            const EntityChunkManager &entityChunkManager);
};

#endif
