#ifndef RENDER_VOXEL_COMBINED_FACE_DRAW_CALL_ENTRY_H
#define RENDER_VOXEL_COMBINED_FACE_DRAW_CALL_ENTRY_H

#include "Math/Vector3i.h"
#include "RenderDrawCall.h"

// The quad of one combined face: its rectangle of voxels (chunk-local, inclusive), its model matrix's slot in
// the chunk's transform heap and its draw call.
struct RenderVoxelCombinedFaceDrawCallEntry
{
	Int3 min, max;
	int transformIndex = -1; // -1 while the entry is unused.
	RenderDrawCall drawCall;
};

#endif
