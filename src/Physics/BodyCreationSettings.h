#ifndef PHYSICS_BODY_CREATION_SETTINGS_H
#define PHYSICS_BODY_CREATION_SETTINGS_H

#include <cstdint>

#include "AllowedDOFs.h"
#include "MotionType.h"
#include "ObjectLayer.h"
#include "Quat.h"
#include "Shape.h"
#include "Vec3.h"

namespace Physics
{
	// Everything a body is made from. The defaults are the physics world's usual values.
	struct BodyCreationSettings
	{
		ShapeRef shape;
		Vec3 position;
		Quat rotation;
		Vec3 linearVelocity;
		MotionType motionType = MotionType::Dynamic;
		ObjectLayer objectLayer = 0;
		bool isSensor = false; // Reports contacts but never pushes or is pushed.
		bool allowSleeping = true;
		bool enhancedInternalEdgeRemoval = false; // Kept for the body; the contact solver doesn't use it.
		AllowedDOFs allowedDOFs = AllowedDOFs::All;
		float friction = 0.2f;
		float restitution = 0.0f;
		float linearDamping = 0.05f; // Per second: v is scaled by max(0, 1 - damping * dt) each sub-step.
		float angularDamping = 0.05f;
		float gravityFactor = 1.0f;
		float massOverride = 0.0f; // Above 0: the mass of a dynamic body instead of the shape's.
		uint64_t userData = 0;

		BodyCreationSettings() = default;
		BodyCreationSettings(const ShapeRef &shape, const Vec3 &position, const Quat &rotation, MotionType motionType,
			ObjectLayer objectLayer)
			: shape(shape), position(position), rotation(rotation), motionType(motionType), objectLayer(objectLayer) { }
	};
}

#endif
