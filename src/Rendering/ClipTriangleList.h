#ifndef CLIP_TRIANGLE_LIST_H
#define CLIP_TRIANGLE_LIST_H

#include <type_traits>

#include "Math/Vector2f.h"
#include "Math/Vector4f.h"

#include "debug/Debug.h"

// Clip-space triangles (positions x, y, z, w and texture coordinates) as a structure of arrays. Appends
// past the capacity are refused by an assertion; callers size or flush the list so that none happens.
// Elements from count on are undefined: the arrays are left unwritten at construction, so a list only
// touches the memory its triangles reach (a worker's lists are most of a megabyte and start-up makes one
// set per render thread).
template<int Capacity>
struct ClipTriangleList
{
	static constexpr int CAPACITY = Capacity;

	// One anonymous union per array keeps the vectors' zeroing constructors from running; an element
	// comes to life when append assigns it.
	union
	{
		Double4 position0[Capacity];
	};
	union
	{
		Double4 position1[Capacity];
	};
	union
	{
		Double4 position2[Capacity];
	};
	union
	{
		Double2 uv0[Capacity];
	};
	union
	{
		Double2 uv1[Capacity];
	};
	union
	{
		Double2 uv2[Capacity];
	};
	int count = 0;

	ClipTriangleList() { }

	static_assert(std::is_trivially_copyable_v<Double4> && std::is_trivially_copyable_v<Double2>);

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
