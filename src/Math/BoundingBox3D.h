#ifndef BOUNDING_BOX_3D_H
#define BOUNDING_BOX_3D_H

#include "Vector3f.h"

// An axis-aligned box. The sizes are derived once from the corners and kept beside them.
struct BoundingBox3D
{
	Double3 min, max;
	double width, height, depth;
	double halfWidth, halfHeight, halfDepth;

	BoundingBox3D();

	// Asserts min <= max on each axis (a non-finite corner fails).
	void init(const Double3 &min, const Double3 &max);

	// A box of the given sizes centred on a point; the sizes must not be negative.
	void initFromCenter(const Double3 &center, double width, double height, double depth);

	Double3 getCenter() const;

	// True when the point lies inside or on the surface.
	bool contains(const Double3 &point) const;

	// The smallest box holding both: the per-axis smaller minimum and larger maximum.
	static BoundingBox3D merge(const BoundingBox3D &a, const BoundingBox3D &b);
};

#endif
