#ifndef PHYSICS_RAY_CAST_RESULT_H
#define PHYSICS_RAY_CAST_RESULT_H

#include "BodyID.h"
#include "SubShapeID.h"

namespace Physics
{
	// The first body a ray meets: the hit point is origin + direction * fraction.
	struct RayCastResult
	{
		BodyID bodyID = INVALID_BODY_ID;
		double fraction = 1.0;
		SubShapeID subShapeID = EMPTY_SUB_SHAPE_ID; // The part of a compound that was hit.
	};
}

#endif
