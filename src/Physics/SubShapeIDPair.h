#ifndef PHYSICS_SUB_SHAPE_ID_PAIR_H
#define PHYSICS_SUB_SHAPE_ID_PAIR_H

#include <compare>

#include "BodyID.h"
#include "SubShapeID.h"

namespace Physics
{
	// Names one contact: the two bodies (lower ID first) and their touching sub-shapes.
	struct SubShapeIDPair
	{
		BodyID bodyID1 = INVALID_BODY_ID;
		SubShapeID subShapeID1 = EMPTY_SUB_SHAPE_ID;
		BodyID bodyID2 = INVALID_BODY_ID;
		SubShapeID subShapeID2 = EMPTY_SUB_SHAPE_ID;

		auto operator<=>(const SubShapeIDPair &other) const = default;
	};
}

#endif
