#ifndef COORD_INT3_H
#define COORD_INT3_H

#include "Math/Vector2i.h"
#include "Math/Vector3i.h"

// A voxel named by its chunk and its (x, y, z) inside that chunk; x and z are 0..63 when normalised.
struct CoordInt3
{
	Int2 chunk;
	Int3 voxel;

	constexpr CoordInt3() = default;

	constexpr CoordInt3(const Int2 &chunk, const Int3 &voxel)
		: chunk(chunk), voxel(voxel) { }

	constexpr bool operator==(const CoordInt3 &other) const = default;
};

#endif
