#include <string>

#include "VoxelUtils.h"
#include "World/Chunk.h"

#include "debug/Debug.h"

static_assert(Chunk::WIDTH == Chunk::DEPTH, "Chunk conversions assume square chunks.");

int VoxelUtils::worldToChunkComponent(int worldValue)
{
	// Arithmetic shift is floor division by 64 for negative values too.
	static_assert(Chunk::WIDTH == 64);
	return worldValue >> 6;
}

int VoxelUtils::worldToVoxelComponent(int worldValue)
{
	return worldValue & (Chunk::WIDTH - 1);
}

Int3 VoxelUtils::coordToWorldVoxel(const CoordInt3 &coord)
{
	return Int3((coord.chunk.x * Chunk::WIDTH) + coord.voxel.x, coord.voxel.y, (coord.chunk.y * Chunk::DEPTH) + coord.voxel.z);
}

Int2 VoxelUtils::coordToWorldVoxel(const CoordInt2 &coord)
{
	return Int2((coord.chunk.x * Chunk::WIDTH) + coord.voxel.x, (coord.chunk.y * Chunk::DEPTH) + coord.voxel.y);
}

CoordInt3 VoxelUtils::worldVoxelToCoord(const Int3 &worldVoxel)
{
	const Int2 chunk(VoxelUtils::worldToChunkComponent(worldVoxel.x), VoxelUtils::worldToChunkComponent(worldVoxel.z));
	const Int3 voxel(VoxelUtils::worldToVoxelComponent(worldVoxel.x), worldVoxel.y, VoxelUtils::worldToVoxelComponent(worldVoxel.z));
	return CoordInt3(chunk, voxel);
}

CoordInt2 VoxelUtils::worldVoxelToCoord(const Int2 &worldVoxel)
{
	const Int2 chunk(VoxelUtils::worldToChunkComponent(worldVoxel.x), VoxelUtils::worldToChunkComponent(worldVoxel.y));
	const Int2 voxel(VoxelUtils::worldToVoxelComponent(worldVoxel.x), VoxelUtils::worldToVoxelComponent(worldVoxel.y));
	return CoordInt2(chunk, voxel);
}

CoordInt3 VoxelUtils::normalizeCoord(const CoordInt3 &coord)
{
	return VoxelUtils::worldVoxelToCoord(VoxelUtils::coordToWorldVoxel(coord));
}

VoxelFacing3D VoxelUtils::convertFaceTo3D(VoxelFacing2D facing)
{
	switch (facing)
	{
	case VoxelFacing2D::PositiveX:
		return VoxelFacing3D::PositiveX;
	case VoxelFacing2D::NegativeX:
		return VoxelFacing3D::NegativeX;
	case VoxelFacing2D::PositiveZ:
		return VoxelFacing3D::PositiveZ;
	case VoxelFacing2D::NegativeZ:
		return VoxelFacing3D::NegativeZ;
	default:
		Debug::failMessageAssertion(__FILE__, __LINE__, "Unhandled return: " + std::to_string(static_cast<int>(facing)));
	}
}
