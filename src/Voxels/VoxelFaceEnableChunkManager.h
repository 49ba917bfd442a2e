#ifndef VOXEL_FACE_ENABLE_CHUNK_MANAGER_H
#define VOXEL_FACE_ENABLE_CHUNK_MANAGER_H

#include "VoxelFaceEnableChunk.h"
#include "Math/Vector2i.h"
#include "World/SpecializedChunkManager.h"

#include "utilities/Span.h"

class VoxelChunkManager;

// A face-enable chunk beside every voxel chunk, brought up to date from the voxel chunks' dirty lists
// each frame after the voxel chunk manager.
class VoxelFaceEnableChunkManager final : public SpecializedChunkManager<VoxelFaceEnableChunk>
{
public:
	void update(Span<const Int2> newChunkPositions, Span<const Int2> freedChunkPositions,
		Span<const Int2> activeChunkPositions, const VoxelChunkManager &voxelChunkManager);
};

#endif
