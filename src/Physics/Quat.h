#ifndef PHYSICS_QUAT_H
#define PHYSICS_QUAT_H

#include <cmath>

#include "Vec3.h"

namespace Physics
{
	// A rotation as a unit quaternion (x, y, z vector part, w scalar part).
	struct Quat
	{
		double x = 0.0;
		double y = 0.0;
		double z = 0.0;
		double w = 1.0;

		constexpr Quat() = default;
		constexpr Quat(double x, double y, double z, double w)
			: x(x), y(y), z(z), w(w) { }

		static constexpr Quat sIdentity() { return Quat(); }

		// A turn of the given radians about the unit axis.
		static Quat sRotation(const Vec3 &axis, double angle)
		{
			const double halfSin = std::sin(angle * 0.5);
			return Quat(axis.x * halfSin, axis.y * halfSin, axis.z * halfSin, std::cos(angle * 0.5));
		}

		Vec3 Rotate(const Vec3 &v) const
		{
			// v' = v + 2w(q x v) + 2(q x (q x v))
			const Vec3 q(this->x, this->y, this->z);
			const Vec3 t(2.0 * ((q.y * v.z) - (q.z * v.y)), 2.0 * ((q.z * v.x) - (q.x * v.z)), 2.0 * ((q.x * v.y) - (q.y * v.x)));
			const Vec3 qxt((q.y * t.z) - (q.z * t.y), (q.z * t.x) - (q.x * t.z), (q.x * t.y) - (q.y * t.x));
			return v + (t * this->w) + qxt;
		}
	};
}

#endif
