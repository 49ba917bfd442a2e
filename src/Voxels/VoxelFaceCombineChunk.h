#ifndef VOXEL_FACE_COMBINE_CHUNK_H
#define VOXEL_FACE_COMBINE_CHUNK_H

#include <array>
#include <vector>

#include "VoxelFaceCombineResult.h"
#include "Math/Vector3i.h"
#include "World/Chunk.h"

#include "utilities/Buffer3D.h"
#include "utilities/KeyValuePool.h"
#include "utilities/Span.h"

class VoxelChunk;
class VoxelFaceEnableChunk;
class VoxelFaceEnableView;

// The combined face covering each of a voxel's faces, by facing; -1 for none.
struct VoxelFacesEntry
{
	static constexpr int FACING_COUNT = 6;

	std::array<VoxelFaceCombineResultID, FACING_COUNT> combinedFacesIDs;
};

// The faces of a voxel that still need a combined face.
struct VoxelFaceCombineDirtyEntry
{
	std::array<bool, VoxelFacesEntry::FACING_COUNT> dirtyFaces;
};

// Enabled faces of neighbouring voxels that lie in one plane and look alike, merged into rectangles so each
// is one draw call. Kept incrementally: an update dissolves only the rectangles touching its voxels and
// regrows them; the IDs it frees are kept for the frame so the renderer can drop their draw calls.
class VoxelFaceCombineChunk final : public Chunk
{
private:
	Buffer3D<VoxelFaceCombineDirtyEntry> dirtyEntries;
	std::vector<Int3> dirtyEntryPositions; // Voxels of the current update.
	KeyValuePool<VoxelFaceCombineResultID, VoxelFaceCombineResult> combinedFacesPool;
	Buffer3D<VoxelFacesEntry> entries;
	std::vector<VoxelFaceCombineResultID> freedResultIDs; // This frame's, ascending without duplicates.

	// Frees the combined faces on the voxels and lists every face they covered, in combine order.
	void dissolve(Span<const Int3> voxels);

	// Templated on the face-enable test so the chunk's own flags are read without a virtual call.
	template<typename IsFaceEnabledFunc>
	void regrow(const VoxelChunk &voxelChunk, IsFaceEnabledFunc &&isFaceEnabled);

	// Frees every combined face in the order the voxels meet them and gives each, in dense order, the key the
	// pool hands out next; the freed keys join this frame's freed IDs.
	void reissueKeys(Span<const Int3> voxels);
public:
	// Grids for the height: no combined faces, nothing dirty.
	void init(const Int2 &position, int height);

	void clear();

	// Dissolves the combined faces on the voxels, then regrows combined faces for every face they covered,
	// in combine order.
	void update(Span<const Int3> voxels, const VoxelChunk &voxelChunk, const VoxelFaceEnableView &faceEnableView);

	// The same with the faces that face enabling left enabled.
	void update(Span<const Int3> voxels, const VoxelChunk &voxelChunk, const VoxelFaceEnableChunk &faceEnableChunk);

	// For a chunk listed as new: the result of update() run twice on its voxels. The second run frees and
	// regrows the same rectangles, changing only their keys, which rendering orders a chunk's draw calls by;
	// for a chunk without faces it is replaced by handing the keys out again as that run would (freed in the
	// order the voxels meet them, reused last freed first, listed as freed).
	void updateNew(Span<const Int3> voxels, const VoxelChunk &voxelChunk, const VoxelFaceEnableChunk &faceEnableChunk);

	const VoxelFacesEntry &getFacesEntry(int x, int y, int z) const;
	VoxelFaceCombineResultID getCombinedFaceID(int x, int y, int z, VoxelFacing3D facing) const;

	int getCombinedFaceCount() const;

	// The key at a dense position of the pool (0 to count - 1); the order changes as faces are freed.
	VoxelFaceCombineResultID getCombinedFaceKey(int position) const;
	const VoxelFaceCombineResult &getCombinedFace(VoxelFaceCombineResultID id) const;

	// Freed this frame. A freed key may already name a new combined face, so a reader drops what it built for
	// these before building for the live keys.
	Span<const VoxelFaceCombineResultID> getFreedResultIDs() const;

	// End of frame.
	void clearFreedResultIDs();
};

#endif
