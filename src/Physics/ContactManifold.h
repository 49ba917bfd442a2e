#ifndef PHYSICS_CONTACT_MANIFOLD_H
#define PHYSICS_CONTACT_MANIFOLD_H

#include "SubShapeID.h"
#include "Vec3.h"

namespace Physics
{
	// One contact between two bodies, per pair of touching sub-shapes.
	struct ContactManifold
	{
		SubShapeID subShapeID1 = EMPTY_SUB_SHAPE_ID; // Touched part of the first body's shape.
		SubShapeID subShapeID2 = EMPTY_SUB_SHAPE_ID; // Touched part of the second body's shape.
		Vec3 worldSpaceNormal; // From the first body towards the second.
		float penetrationDepth = 0.0f; // Positive when the shapes overlap.
	};
}

#endif
