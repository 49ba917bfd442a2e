#include <cmath>

#include "LevelTransitionCalculation.h"

#include "Voxels/VoxelUtils.h"

#include "debug/Debug.h"

CoordInt3 LevelTransitionCalculation::makePlayerCoord(const Double3 &bodyPosition, double ceilingScale)
{
	DebugAssert(ceilingScale > 0.0);
	const Int3 worldVoxel(static_cast<int>(std::floor(bodyPosition.x)), static_cast<int>(std::floor(bodyPosition.y / ceilingScale)),
	                      static_cast<int>(std::floor(bodyPosition.z)));
	return VoxelUtils::worldVoxelToCoord(worldVoxel);
}
