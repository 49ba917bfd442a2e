#ifndef COORD_DOUBLE3_H
#define COORD_DOUBLE3_H

#include "Math/Vector2i.h"
#include "Math/Vector3f.h"

// A point named by its chunk and its position relative to that chunk's origin corner.
struct CoordDouble3
{
	Int2 chunk;
	Double3 point;

	CoordDouble3() = default;

	CoordDouble3(const Int2 &chunk, const Double3 &point)
		: chunk(chunk), point(point) { }

	bool operator==(const CoordDouble3 &other) const = default;
};

#endif
