#ifndef VOXEL_UTILS_H
#define VOXEL_UTILS_H

#include "VoxelFacing2D.h"
#include "VoxelFacing3D.h"
#include "Math/Vector2i.h"
#include "Math/Vector3i.h"
#include "World/CoordInt2.h"
#include "World/CoordInt3.h"

namespace VoxelUtils
{
	// Floor division by the chunk size, so -1 lies in chunk -1 at voxel 63.
	int worldToChunkComponent(int worldValue);
	int worldToVoxelComponent(int worldValue);

	// The world voxel of a chunk voxel: (chunk.x * 64 + x, y, chunk.z * 64 + z).
	Int3 coordToWorldVoxel(const CoordInt3 &coord);
	Int2 coordToWorldVoxel(const CoordInt2 &coord);

	// The chunk and in-chunk voxel of a world voxel.
	CoordInt3 worldVoxelToCoord(const Int3 &worldVoxel);
	CoordInt2 worldVoxelToCoord(const Int2 &worldVoxel);

	// Moves the voxel back inside its chunk when x or z lies outside 0..63, adjusting the chunk.
	CoordInt3 normalizeCoord(const CoordInt3 &coord);

	VoxelFacing3D convertFaceTo3D(VoxelFacing2D facing);
}

#endif
