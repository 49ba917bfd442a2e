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

namespace
{
	// The combine order packed into one integer key per voxel (distance, then x, y and z from the high bits
	// down) and radix sorted.
	void radixSortAndRemoveDuplicates(std::vector<Int3> &voxels, int maxY);

	// A voxel of a grid 64 wide and deep packed as x | z << 6 | y << 12.
	uint32_t packVoxel(const Int3 &voxel)
	{
		return static_cast<uint32_t>(voxel.x) | (static_cast<uint32_t>(voxel.z) << XZ_BITS) |
			(static_cast<uint32_t>(voxel.y) << (2 * XZ_BITS));
	}

	Int3 unpackVoxel(uint32_t packed)
	{
		constexpr uint32_t xzMask = (1u << XZ_BITS) - 1;
		return Int3(static_cast<int>(packed & xzMask), static_cast<int>(packed >> (2 * XZ_BITS)),
			static_cast<int>((packed >> XZ_BITS) & xzMask));
	}

	// Every voxel of a grid the given number of voxels high, packed, in combine order; built once per height.
	const std::vector<uint32_t> &getGridCombineOrder(int gridHeight)
	{
		static thread_local std::vector<std::vector<uint32_t>> orders;
		if (static_cast<int>(orders.size()) <= gridHeight)
		{
			orders.resize(gridHeight + 1);
		}

		std::vector<uint32_t> &order = orders[gridHeight];
		if (order.empty())
		{
			std::vector<Int3> voxels;
			voxels.reserve(Chunk::WIDTH * gridHeight * Chunk::DEPTH);
			VoxelCombineUtils::forEachVoxel(Int3(0, 0, 0), Int3(Chunk::WIDTH - 1, gridHeight - 1, Chunk::DEPTH - 1),
				[&voxels](const Int3 &voxel) { voxels.emplace_back(voxel); });
			radixSortAndRemoveDuplicates(voxels, gridHeight - 1);

			order.reserve(voxels.size());
			for (const Int3 &voxel : voxels)
			{
				order.emplace_back(packVoxel(voxel));
			}
		}

		return order;
	}
}

// A new chunk sorts every voxel it has. When the list covers a good part of its grid, the voxels are marked
// in the grid and collected in the grid's precomputed order instead, which also drops the repeats.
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

	const size_t gridSize = static_cast<size_t>(Chunk::WIDTH) * static_cast<size_t>(maxY + 1) * Chunk::DEPTH;
	if ((voxels.size() * 8) < gridSize)
	{
		radixSortAndRemoveDuplicates(voxels, maxY);
		return;
	}

	static thread_local std::vector<uint8_t> marks;
	marks.assign(gridSize, 0);
	for (const Int3 &voxel : voxels)
	{
		marks[packVoxel(voxel)] = 1;
	}

	voxels.clear();
	for (const uint32_t packed : getGridCombineOrder(maxY + 1))
	{
		if (marks[packed] != 0)
		{
			voxels.emplace_back(unpackVoxel(packed));
		}
	}
}

namespace
{
	void radixSortAndRemoveDuplicates(std::vector<Int3> &voxels, int maxY)
	{
		if (voxels.size() < 2)
		{
			return;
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
}
