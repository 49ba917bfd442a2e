#ifndef PHYSICS_SUB_SHAPE_ID_H
#define PHYSICS_SUB_SHAPE_ID_H

namespace Physics
{
	// The part of a body's shape that a contact touched: the index of a compound's sub-shape in the order
	// the sub-shapes were added, or EMPTY_SUB_SHAPE_ID for a shape that has no parts.
	using SubShapeID = int;
	constexpr SubShapeID EMPTY_SUB_SHAPE_ID = -1;
}

#endif
