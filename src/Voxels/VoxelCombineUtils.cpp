#include <algorithm>

#include "VoxelCombineUtils.h"

void VoxelCombineUtils::sortAndRemoveDuplicates(std::vector<Int3> &voxels)
{
	std::sort(voxels.begin(), voxels.end(), VoxelCombineUtils::isBeforeInCombineOrder);
	voxels.erase(std::unique(voxels.begin(), voxels.end()), voxels.end());
}
