#ifndef PHYSICS_CHARACTER_SETTINGS_H
#define PHYSICS_CHARACTER_SETTINGS_H

#include <numbers>

#include "ObjectLayer.h"
#include "Plane.h"
#include "Shape.h"
#include "Vec3.h"

namespace Physics
{
	// What a character's rigid body is made from. The defaults are the physics world's usual values.
	struct CharacterSettings
	{
		ShapeRef shape;
		Vec3 up = Vec3(0.0, 1.0, 0.0);

		// In the character's own space: only contacts behind this plane (negative distance) support it. The
		// default accepts every contact.
		Plane supportingVolume = Plane(Vec3(0.0, 1.0, 0.0), -1.0e10);

		float maxSlopeAngle = std::numbers::pi_v<float> * 50.0f / 180.0f; // Radians between the up vector and a floor's normal.
		ObjectLayer layer = 0;
		float mass = 80.0f;
		float friction = 0.2f;
		float gravityFactor = 1.0f;
	};
} // namespace Physics

#endif
