#ifndef VOXEL_FACE_ENABLE_CHUNK_H
#define VOXEL_FACE_ENABLE_CHUNK_H

#include "VoxelFaceEnableEntry.h"
#include "Math/Vector2i.h"
#include "Math/Vector3i.h"
#include "World/Chunk.h"

#include "utilities/Buffer3D.h"
#include "utilities/Span.h"

class VoxelChunk;

// Per voxel of a chunk, which faces are enabled. A face is disabled only when it and the touching face
// of its neighbour in the same chunk both cover the whole side and both are drawn opaque, so face
// combining never draws the hidden faces between solid walls, floors and ceilings.
class VoxelFaceEnableChunk final : public Chunk
{
private:
	Buffer3D<VoxelFaceEnableEntry> entries;
public:
	// Every face starts disabled until the first update.
	void init(const Int2 &position, int height);

	const VoxelFaceEnableEntry &getEntry(int x, int y, int z) const;

	// Recomputes the entries of the listed voxels from the voxel chunk.
	void update(Span<const Int3> voxels, const VoxelChunk &voxelChunk);

	void clear();
};

#endif
