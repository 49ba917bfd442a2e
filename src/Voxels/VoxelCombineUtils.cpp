#include <algorithm>
#include <bit>
#include <cstdint>

#include "VoxelCombineUtils.h"
#include "World/Chunk.h"

#include "debug/Debug.h"

namespace
{
	constexpr int XZ_BITS = 6;
	static_assert((1 << XZ_BITS) == Chunk::WIDTH);
	static_assert((1 << XZ_BITS) == Chunk::DEPTH);
}

// A new chunk sorts every voxel it has, so the combine order is packed into one integer key per voxel
// (distance, then x, y and z from the high bits down) and radix sorted.
void VoxelCombineUtils::sortAndRemoveDuplicates(std::vector<Int3> &voxels)
{
	if (voxels.size() < 2)
	{
		return;
	}

	int maxY = 0;
	for (const Int3 &voxel : voxels)
	{
		DebugAssert((voxel.x >= 0) && (voxel.x < Chunk::WIDTH));
		DebugAssert((voxel.z >= 0) && (voxel.z < Chunk::DEPTH));
		DebugAssert(voxel.y >= 0);
		maxY = std::max(maxY, voxel.y);
	}

	const int yBits = std::bit_width(static_cast<uint32_t>(maxY));
	const int zShift = 0;
	const int yShift = XZ_BITS;
	const int xShift = yShift + yBits;
	const int distanceShift = xShift + XZ_BITS;
	const uint32_t maxDistance = static_cast<uint32_t>((2 * (Chunk::WIDTH - 1) * (Chunk::WIDTH - 1)) + (maxY * maxY));
	DebugAssert((std::bit_width(maxDistance) + distanceShift) <= 64);

	static thread_local std::vector<uint64_t> keys;
	static thread_local std::vector<uint64_t> scratch;
	keys.resize(voxels.size());
	scratch.resize(voxels.size());

	uint64_t maxKey = 0;
	for (size_t i = 0; i < voxels.size(); i++)
	{
		const Int3 &voxel = voxels[i];
		const uint64_t distance = static_cast<uint32_t>((voxel.x * voxel.x) + (voxel.y * voxel.y) + (voxel.z * voxel.z));
		const uint64_t key = (distance << distanceShift) | (static_cast<uint64_t>(voxel.x) << xShift) |
			(static_cast<uint64_t>(voxel.y) << yShift) | (static_cast<uint64_t>(voxel.z) << zShift);
		keys[i] = key;
		maxKey = std::max(maxKey, key);
	}

	// Least significant byte first, only as many bytes as the largest key has.
	const int byteCount = (std::bit_width(maxKey) + 7) / 8;
	for (int byteIndex = 0; byteIndex < byteCount; byteIndex++)
	{
		const int shift = byteIndex * 8;
		size_t counts[257] = {};
		for (const uint64_t key : keys)
		{
			counts[((key >> shift) & 0xFF) + 1]++;
		}

		for (int i = 1; i < 257; i++)
		{
			counts[i] += counts[i - 1];
		}

		for (const uint64_t key : keys)
		{
			scratch[counts[(key >> shift) & 0xFF]++] = key;
		}

		keys.swap(scratch);
	}

	keys.erase(std::unique(keys.begin(), keys.end()), keys.end());

	const uint64_t xzMask = (1u << XZ_BITS) - 1;
	const uint64_t yMask = (uint64_t(1) << yBits) - 1;
	voxels.resize(keys.size());
	for (size_t i = 0; i < keys.size(); i++)
	{
		const uint64_t key = keys[i];
		voxels[i] = Int3(static_cast<int>((key >> xShift) & xzMask), static_cast<int>((key >> yShift) & yMask),
			static_cast<int>((key >> zShift) & xzMask));
	}
}
