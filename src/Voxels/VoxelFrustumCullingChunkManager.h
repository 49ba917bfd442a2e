#ifndef VOXEL_FRUSTUM_CULLING_CHUNK_MANAGER_H
#define VOXEL_FRUSTUM_CULLING_CHUNK_MANAGER_H

#include "VoxelFrustumCullingChunk.h"
#include "World/SpecializedChunkManager.h"

#include "utilities/Span.h"

class VoxelChunk;
struct RenderCamera;

// A culling tree for every active voxel chunk, tested against the camera every frame.
class VoxelFrustumCullingChunkManager final : public SpecializedChunkManager<VoxelFrustumCullingChunk>
{
public:
	// Recycles the freed chunks, spawns one per new position sized from its voxel chunk (which must exist),
	// then tests every active chunk, changed or not. A new ceiling scale reaches only chunks that are new.
	void update(Span<const Int2> newChunkPositions, Span<const Int2> freedChunkPositions, const RenderCamera &camera,
		double ceilingScale, const SpecializedChunkManager<VoxelChunk> &voxelChunkManager);
};

#endif
