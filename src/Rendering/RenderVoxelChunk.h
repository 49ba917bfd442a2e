#ifndef RENDER_VOXEL_CHUNK_H
#define RENDER_VOXEL_CHUNK_H

#include <vector>

#include "RenderMeshInstance.h"
#include "RenderTransformHeap.h"
#include "RenderVoxelCombinedFaceDrawCallEntry.h"
#include "RenderVoxelDoorDrawCallsEntry.h"
#include "RenderVoxelMaterialInstanceEntry.h"
#include "RenderVoxelNonCombinedDrawCallEntry.h"
#include "World/Chunk.h"

class Renderer;

// The render resources and draw calls of one voxel chunk: the meshes of its shapes that aren't drawn as
// combined faces, the model matrices of its combined faces, and its draw-call entries.
//
// Neither clear nor the destructor touches the renderer: an owner frees the chunk's resources with freeBuffers
// before recycling or destroying it.
class RenderVoxelChunk final : public Chunk
{
public:
	std::vector<RenderMeshInstance> meshInsts; // Index 0 is the empty instance of air.
	std::vector<int> meshInstMappings;         // By voxel shape definition ID: index into meshInsts, -1 for none.

	// By face-combine result ID; an entry whose transform index is -1 is unused. Result IDs are small pool keys, so
	// a list keeps the entries packed and the per-frame gather in a fixed order.
	std::vector<RenderVoxelCombinedFaceDrawCallEntry> combinedFaceDrawCallEntries;
	int combinedFaceDrawCallEntryCount; // Entries in use.

	std::vector<RenderVoxelNonCombinedDrawCallEntry> nonCombinedDrawCallEntries; // Diagonals.
	std::vector<RenderVoxelDoorDrawCallsEntry> doorDrawCallsEntries;
	RenderTransformHeap transformHeap; // The combined faces' model matrices.
	int transformHeapUsedCount;        // Slots below this have been handed out; only those are uploaded.
	bool transformHeapDirty;           // A matrix changed since the last upload.
	bool transformHeapFullLogged;      // The heap ran out once; later faces are skipped without a line.
	std::vector<RenderVoxelMaterialInstanceEntry> doorMaterialInstEntries; // Sliding and raising doors that are open.
	std::vector<RenderVoxelMaterialInstanceEntry> fadeMaterialInstEntries;

	RenderVoxelChunk();

	// Position and height; the empty mesh instance is mapped from air.
	void init(const Int2 &position, int height);

	// The mesh instance of a shape definition, or null when it has none.
	const RenderMeshInstance *tryGetMeshInst(int shapeDefID) const;
	void addMeshInst(int shapeDefID, const RenderMeshInstance &meshInst);

	// Null when the result ID has no entry.
	RenderVoxelCombinedFaceDrawCallEntry *tryGetCombinedFaceDrawCallEntry(int faceCombineResultID);
	const RenderVoxelCombinedFaceDrawCallEntry *tryGetCombinedFaceDrawCallEntry(int faceCombineResultID) const;
	void setCombinedFaceDrawCallEntry(int faceCombineResultID, const RenderVoxelCombinedFaceDrawCallEntry &entry);
	void eraseCombinedFaceDrawCallEntry(int faceCombineResultID);

	// Hands out a slot of the transform heap, or -1 when the heap is full (logged once per chunk by the caller).
	int allocTransform();
	void setTransform(int index, const Matrix4d &matrix);
	void freeTransform(int index);

	// -1 when the voxel has no entry in the list.
	static int findMaterialInstEntryIndex(const std::vector<RenderVoxelMaterialInstanceEntry> &entries, const Int3 &voxel);

	// Frees every buffer and material instance the chunk holds; handles become -1.
	void freeBuffers(Renderer &renderer);

	// Back to the pooled state: position and height 0, every list emptied, the transform heap without buffer
	// and without slots handed out (the matrices keep stale values).
	void clear();
};

#endif
