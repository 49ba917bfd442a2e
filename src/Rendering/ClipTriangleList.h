#ifndef CLIP_TRIANGLE_LIST_H
#define CLIP_TRIANGLE_LIST_H

#include "Math/Vector2f.h"
#include "Math/Vector4f.h"

#include "debug/Debug.h"

// Clip-space triangles (positions x, y, z, w and texture coordinates) as a structure of arrays. Appends
// past the capacity are refused by an assertion; callers size or flush the list so that none happens.
template<int Capacity>
struct ClipTriangleList
{
	static constexpr int CAPACITY = Capacity;

	Double4 position0[Capacity], position1[Capacity], position2[Capacity];
	Double2 uv0[Capacity], uv1[Capacity], uv2[Capacity];
	int count = 0;

	void append(const Double4 &p0, const Double4 &p1, const Double4 &p2, const Double2 &t0, const Double2 &t1, const Double2 &t2)
	{
		DebugAssert(this->count < Capacity);
		const int i = this->count;
		this->position0[i] = p0;
		this->position1[i] = p1;
		this->position2[i] = p2;
		this->uv0[i] = t0;
		this->uv1[i] = t1;
		this->uv2[i] = t2;
		this->count++;
	}
};

#endif
