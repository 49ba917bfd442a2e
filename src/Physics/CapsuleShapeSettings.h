#ifndef PHYSICS_CAPSULE_SHAPE_SETTINGS_H
#define PHYSICS_CAPSULE_SHAPE_SETTINGS_H

#include "BoxShapeSettings.h"
#include "ShapeResult.h"

namespace Physics
{
	// A capsule standing along Y, centred on its origin: a cylinder of the given half height with a
	// half sphere of the radius on each end.
	struct CapsuleShapeSettings
	{
		float halfHeightOfCylinder = 0.0f;
		float radius = 0.0f;
		float density = DEFAULT_DENSITY;

		CapsuleShapeSettings() = default;
		CapsuleShapeSettings(float halfHeightOfCylinder, float radius);

		ShapeResult Create() const;
	};
}

#endif
