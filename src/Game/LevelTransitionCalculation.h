#ifndef LEVEL_TRANSITION_CALCULATION_H
#define LEVEL_TRANSITION_CALCULATION_H

#include "Math/Vector3f.h"
#include "World/CoordInt3.h"

// A level-transition voxel the player's body touched during the physics step, left for the frame loop to
// turn into a level or map change.
struct LevelTransitionCalculation
{
	CoordInt3 playerCoord; // The player's voxel when it touched; its height counts ceilings.
	CoordInt3 transitionCoord;

	// The voxel of a body position: x and z floored into chunk and voxel, y floored in units of the ceiling
	// height (which must be positive).
	static CoordInt3 makePlayerCoord(const Double3 &bodyPosition, double ceilingScale);
};

#endif
