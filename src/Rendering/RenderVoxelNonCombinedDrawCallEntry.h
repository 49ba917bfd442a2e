#ifndef RENDER_VOXEL_NON_COMBINED_DRAW_CALL_ENTRY_H
#define RENDER_VOXEL_NON_COMBINED_DRAW_CALL_ENTRY_H

#include "Math/Vector3i.h"
#include "RenderDrawCall.h"

// The draw of one diagonal voxel from its shape's mesh, with a model matrix of its own.
struct RenderVoxelNonCombinedDrawCallEntry
{
	Int3 voxel;                 // Chunk-local.
	int transformBufferID = -1; // One model matrix, owned by the entry.
	RenderDrawCall drawCall;
};

#endif
