#include <cmath>

#include "BoxShapeSettings.h"

namespace Physics
{
	BoxShapeSettings::BoxShapeSettings(const Vec3 &halfExtent, float convexRadius)
		: halfExtent(halfExtent), convexRadius(convexRadius) { }

	ShapeResult BoxShapeSettings::Create() const
	{
		const Vec3 &half = this->halfExtent;
		const bool isHalfExtentValid = std::isfinite(half.x) && std::isfinite(half.y) && std::isfinite(half.z) &&
			(half.x > 0.0f) && (half.y > 0.0f) && (half.z > 0.0f);
		if (!isHalfExtentValid)
		{
			return ShapeResult::makeError("Invalid box half extent.");
		}

		if (!std::isfinite(this->convexRadius) || (this->convexRadius < 0.0f))
		{
			return ShapeResult::makeError("Invalid convex radius.");
		}

		if (!std::isfinite(this->density) || (this->density <= 0.0f))
		{
			return ShapeResult::makeError("Invalid density.");
		}

		return ShapeResult::makeShape(Shape::makeBox(half, this->convexRadius, this->density));
	}
}
