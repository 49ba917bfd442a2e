#ifndef CARDINAL_DIRECTION_H
#define CARDINAL_DIRECTION_H

#include "CardinalDirectionName.h"

#include "Math/Vector2f.h"
#include "Math/Vector3f.h"

// Compass directions on the ground plane (x, z). North is -X.
namespace CardinalDirection
{
	constexpr int NAME_COUNT = 8;

	extern const Double3 North3D;

	// The unit direction a name stands for.
	Double2 getDirection(CardinalDirectionName name);

	// The first name whose direction is within acos(11/12) of the given one. Any finite non-zero vector
	// is measured by its direction alone; a zero or non-finite one is logged and answered with North.
	CardinalDirectionName getDirectionName(const Double2 &direction);
}

#endif
