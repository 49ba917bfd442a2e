#ifndef PHYSICS_CHARACTER_VIRTUAL_SETTINGS_H
#define PHYSICS_CHARACTER_VIRTUAL_SETTINGS_H

#include <numbers>

#include "Plane.h"
#include "Shape.h"
#include "Vec3.h"

namespace Physics
{
	// How a virtual character would sweep its shape through the world. Kept with the character; nothing in
	// the world is moved by it.
	struct CharacterVirtualSettings
	{
		ShapeRef shape;
		Vec3 up = Vec3(0.0, 1.0, 0.0);
		Plane supportingVolume = Plane(Vec3(0.0, 1.0, 0.0), -1.0e10);
		float maxSlopeAngle = std::numbers::pi_v<float> * 50.0f / 180.0f;
		float mass = 70.0f;
		float maxStrength = 100.0f; // Newtons it may push other bodies with.
		float predictiveContactDistance = 0.1f;
		float characterPadding = 0.02f;
		float collisionTolerance = 1.0e-3f;
		float minTimeRemaining = 1.0e-4f;
		int maxCollisionIterations = 5;
		int maxConstraintIterations = 15;
		bool collideWithBackFaces = true;
		int maxNumHits = 256;
		float hitReductionCosMaxAngle = 0.999f;
		float penetrationRecoverySpeed = 1.0f;
		ShapeRef innerBodyShape; // Null: no inner rigid body.
	};
} // namespace Physics

#endif
