#ifndef COORD_INT2_H
#define COORD_INT2_H

#include "Math/Vector2i.h"

// A voxel column named by its chunk and its (x, z) inside that chunk.
struct CoordInt2
{
	Int2 chunk;
	Int2 voxel;

	constexpr CoordInt2() = default;

	constexpr CoordInt2(const Int2 &chunk, const Int2 &voxel)
		: chunk(chunk), voxel(voxel) { }

	constexpr bool operator==(const CoordInt2 &other) const = default;
};

#endif
