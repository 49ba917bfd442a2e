#ifndef PHYSICS_BOX_SHAPE_SETTINGS_H
#define PHYSICS_BOX_SHAPE_SETTINGS_H

#include "ShapeResult.h"
#include "Vec3.h"

namespace Physics
{
	constexpr float DEFAULT_CONVEX_RADIUS = 0.05f;
	constexpr float DEFAULT_DENSITY = 1000.0f;

	// A box centred on its origin. The convex radius rounds its edges inside the given extent; it is
	// reduced to the smallest half extent for thin boxes.
	struct BoxShapeSettings
	{
		Vec3 halfExtent;
		float convexRadius = DEFAULT_CONVEX_RADIUS;
		float density = DEFAULT_DENSITY;

		BoxShapeSettings() = default;
		BoxShapeSettings(const Vec3 &halfExtent, float convexRadius = DEFAULT_CONVEX_RADIUS);

		ShapeResult Create() const;
	};
}

#endif
