#include <cmath>

#include "CapsuleShapeSettings.h"

namespace Physics
{
	CapsuleShapeSettings::CapsuleShapeSettings(float halfHeightOfCylinder, float radius)
		: halfHeightOfCylinder(halfHeightOfCylinder), radius(radius) { }

	ShapeResult CapsuleShapeSettings::Create() const
	{
		if (!std::isfinite(this->radius) || (this->radius <= 0.0f))
		{
			return ShapeResult::makeError("Invalid capsule radius.");
		}

		if (!std::isfinite(this->halfHeightOfCylinder) || (this->halfHeightOfCylinder < 0.0f))
		{
			return ShapeResult::makeError("Invalid capsule height.");
		}

		if (!std::isfinite(this->density) || (this->density <= 0.0f))
		{
			return ShapeResult::makeError("Invalid density.");
		}

		return ShapeResult::makeShape(Shape::makeCapsule(this->halfHeightOfCylinder, this->radius, this->density));
	}
}
