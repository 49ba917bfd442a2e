#ifndef VOXEL_COMBINE_UTILS_H
#define VOXEL_COMBINE_UTILS_H

#include <array>
#include <cstdint>
#include <vector>

#include "Math/Vector3i.h"

// What face combining and box combining share: the order dirty voxels are regrown in and the greedy
// growth of a box from its lowest corner.
namespace VoxelCombineUtils
{
	// Growth directions in the order tried; growth only goes towards positive coordinates.
	constexpr std::array<Int3, 3> FaceCombineDirections = { Int3(1, 0, 0), Int3(0, 1, 0), Int3(0, 0, 1) };

	// Nearest the chunk's local origin first (squared distance compared unsigned), then by x, y and z, so
	// each box grows from its lowest corner.
	inline bool isBeforeInCombineOrder(const Int3 &a, const Int3 &b)
	{
		const uint32_t aDistance = static_cast<uint32_t>((a.x * a.x) + (a.y * a.y) + (a.z * a.z));
		const uint32_t bDistance = static_cast<uint32_t>((b.x * b.x) + (b.y * b.y) + (b.z * b.z));
		if (aDistance != bDistance)
		{
			return aDistance < bDistance;
		}
		else if (a.x != b.x)
		{
			return a.x < b.x;
		}
		else if (a.y != b.y)
		{
			return a.y < b.y;
		}

		return a.z < b.z;
	}

	// Into combine order without repeats. The voxels must lie in a chunk.
	void sortAndRemoveDuplicates(std::vector<Int3> &voxels);

	constexpr int getAxisValue(const Int3 &voxel, int axis)
	{
		return (axis == 0) ? voxel.x : ((axis == 1) ? voxel.y : voxel.z);
	}

	constexpr void setAxisValue(Int3 &voxel, int axis, int value)
	{
		int &component = (axis == 0) ? voxel.x : ((axis == 1) ? voxel.y : voxel.z);
		component = value;
	}

	// Calls func(voxel) for every voxel of the inclusive box, z outermost, x innermost.
	template<typename Func>
	void forEachVoxel(const Int3 &min, const Int3 &max, Func &&func)
	{
		for (int z = min.z; z <= max.z; z++)
		{
			for (int y = min.y; y <= max.y; y++)
			{
				for (int x = min.x; x <= max.x; x++)
				{
					func(Int3(x, y, z));
				}
			}
		}
	}

	// Grows the box along one axis, towards positive coordinates, one layer at a time: takes the next layer
	// when every voxel r of the box's last layer along it passes with its candidate r + direction. Candidates
	// always lie outside the box, so the caller marks the final box once instead of every layer as it is taken.
	template<int Axis, typename PassesFunc>
	void growAlong(const Int3 &min, Int3 &max, PassesFunc &&passes)
	{
		static_assert((Axis >= 0) && (Axis < 3));
		const Int3 &direction = FaceCombineDirections[Axis];
		while (true)
		{
			Int3 layerMin = min;
			setAxisValue(layerMin, Axis, getAxisValue(max, Axis));

			for (int z = layerMin.z; z <= max.z; z++)
			{
				for (int y = layerMin.y; y <= max.y; y++)
				{
					for (int x = layerMin.x; x <= max.x; x++)
					{
						const Int3 voxel(x, y, z);
						if (!passes(voxel, voxel + direction))
						{
							return;
						}
					}
				}
			}

			max += direction;
		}
	}

	template<typename PassesFunc>
	void growAlong(int axis, const Int3 &min, Int3 &max, PassesFunc &&passes)
	{
		switch (axis)
		{
		case 0:
			growAlong<0>(min, max, passes);
			break;
		case 1:
			growAlong<1>(min, max, passes);
			break;
		default:
			growAlong<2>(min, max, passes);
			break;
		}
	}
}

#endif
