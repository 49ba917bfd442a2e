#ifndef VOXEL_FACE_COMBINE_CHUNK_MANAGER_H
#define VOXEL_FACE_COMBINE_CHUNK_MANAGER_H

#include "VoxelFaceCombineChunk.h"
#include "World/SpecializedChunkManager.h"

#include "utilities/Span.h"

class VoxelChunkManager;
class VoxelFaceEnableChunkManager;

// The combined faces of every active voxel chunk, for the voxel render manager's draw calls.
class VoxelFaceCombineChunkManager final : public SpecializedChunkManager<VoxelFaceCombineChunk>
{
public:
	// Runs after face enabling: recycles freed chunks, spawns one per new position sized from its voxel chunk
	// (which must exist, as must its face-enable chunk), then brings every chunk up to date from the voxel
	// chunk's shape, face-activation and fade dirty lists.
	void update(Span<const Int2> newChunkPositions, Span<const Int2> freedChunkPositions, Span<const Int2> activeChunkPositions,
		const VoxelChunkManager &voxelChunkManager, const VoxelFaceEnableChunkManager &faceEnableChunkManager);

	// End of frame: every chunk forgets the IDs it freed.
	void endFrame();
};

#endif
