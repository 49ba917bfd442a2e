#ifndef RENDER_VOXEL_DOOR_DRAW_CALLS_ENTRY_H
#define RENDER_VOXEL_DOOR_DRAW_CALLS_ENTRY_H

#include <array>

#include "Math/Vector3i.h"
#include "RenderDrawCall.h"
#include "Voxels/DovraDoorType.h"
#include "Voxels/VoxelDoorUtils.h"

// The draws of one door voxel: the door mesh once per visible face, each with that face's model matrix.
struct RenderVoxelDoorDrawCallsEntry
{
	Int3 voxel; // Chunk-local.
	DovraDoorType doorType = DovraDoorType::Swinging;
	std::array<int, VoxelDoorUtils::FACE_COUNT> faceIndices;          // The face drawn by each used draw call, -1 beyond.
	int transformBufferID = -1;                                       // Four model matrices, element f for door face f; owned by the entry.
	std::array<RenderDrawCall, VoxelDoorUtils::FACE_COUNT> drawCalls; // The first drawCallCount are used.
	int drawCallCount = 0;                                            // At most VoxelDoorVisibilityInstance::MAX_FACE_COUNT.

	RenderVoxelDoorDrawCallsEntry() { this->faceIndices.fill(-1); }
};

#endif
