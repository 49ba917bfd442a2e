#ifndef VOXEL_BOX_COMBINE_CHUNK_H
#define VOXEL_BOX_COMBINE_CHUNK_H

#include <vector>

#include "VoxelBoxCombineResult.h"
#include "Math/Vector3i.h"
#include "World/Chunk.h"

#include "utilities/Buffer3D.h"
#include "utilities/KeyValuePool.h"
#include "utilities/Span.h"

class VoxelChunk;

// Neighbouring voxels that collide alike, grouped into boxes for collision. Kept incrementally: an update
// dissolves only the boxes touching its voxels and regrows them. Besides solid voxels, an empty voxel with a
// trigger that has a text or a sound gets a box of its own, so collision can make a sensor of it.
class VoxelBoxCombineChunk final : public Chunk
{
private:
	Buffer3D<bool> dirtyEntries; // The voxel still needs a box.
	std::vector<Int3> dirtyEntryPositions; // Voxels of the current update.
	KeyValuePool<VoxelBoxCombineResultID, VoxelBoxCombineResult> combinedBoxesPool;
	Buffer3D<VoxelBoxCombineResultID> entryIDs; // The box covering each voxel, -1 for none.
public:
	// Grids for the height: no boxes, nothing dirty.
	void init(const Int2 &position, int height);

	void clear();

	// Dissolves the boxes holding the voxels, then regrows boxes for every voxel they held, in combine order.
	void update(Span<const Int3> voxels, const VoxelChunk &voxelChunk);

	VoxelBoxCombineResultID getEntryID(int x, int y, int z) const;

	int getCombinedBoxCount() const;

	// The key and box at a dense position of the pool (0 to count - 1); the order changes as boxes are freed.
	VoxelBoxCombineResultID getCombinedBoxKey(int position) const;
	const VoxelBoxCombineResult &getCombinedBox(VoxelBoxCombineResultID id) const;

	// Every live box, in dense order, valid until the next update.
	Span<const VoxelBoxCombineResult> getCombinedBoxes() const;
};

#endif
