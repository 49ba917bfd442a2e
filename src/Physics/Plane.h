#ifndef PHYSICS_PLANE_H
#define PHYSICS_PLANE_H

#include "Vec3.h"

namespace Physics
{
	// The points p with normal . p + constant = 0; positive distances lie on the normal's side.
	struct Plane
	{
		Vec3 normal = Vec3(0.0, 1.0, 0.0);
		double constant = 0.0;

		constexpr Plane() = default;
		constexpr Plane(const Vec3 &normal, double constant) : normal(normal), constant(constant) {}

		constexpr double SignedDistance(const Vec3 &point) const { return this->normal.dot(point) + this->constant; }
	};
} // namespace Physics

#endif
