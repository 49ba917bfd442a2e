#ifndef VOXEL_DOOR_UTILS_H
#define VOXEL_DOOR_UTILS_H

#include <array>

#include "Math/Constants.h"
#include "Math/Vector3f.h"

// Where each of a door voxel's four faces hinges. The door mesh is one face on the voxel's -X side
// with its hinge at the origin; face i is that mesh turned by BaseAngles[i] about the vertical axis
// and moved to SwingingHingeOffsets[i], giving faces on the -X, +X, -Z and +Z sides in that order.
namespace VoxelDoorUtils
{
	constexpr int FACE_COUNT = 4;

	inline const std::array<double, FACE_COUNT> BaseAngles =
	{
		0.0,
		Constants::PI,
		Constants::HALF_PI,
		Constants::PI + Constants::HALF_PI
	};

	inline const std::array<Double3, FACE_COUNT> SwingingHingeOffsets =
	{
		Double3(0.0, 0.0, 0.0),
		Double3(1.0, 0.0, 1.0),
		Double3(1.0, 0.0, 0.0),
		Double3(0.0, 0.0, 1.0)
	};
}

#endif
