#ifndef PHYSICS_RAY_CAST_H
#define PHYSICS_RAY_CAST_H

#include "Vec3.h"

namespace Physics
{
	// A ray from the origin to origin + direction: the direction's length is the ray's length.
	struct RayCast
	{
		Vec3 origin;
		Vec3 direction;
	};
}

#endif
