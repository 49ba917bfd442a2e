#ifndef PHYSICS_BODY_H
#define PHYSICS_BODY_H

#include <cstdint>
#include <memory>

#include "AllowedDOFs.h"
#include "BodyID.h"
#include "MotionType.h"
#include "ObjectLayer.h"
#include "Quat.h"
#include "Shape.h"
#include "SubShapeID.h"
#include "Vec3.h"

class btRigidBody;

namespace Physics
{
	// One body of the physics world as the contact listener and readers see it. Changed only through the
	// body interface.
	class Body
	{
	private:
		BodyID id;
		std::unique_ptr<btRigidBody> rigidBody;
		ShapeRef shape;
		MotionType motionType;
		ObjectLayer objectLayer;
		bool isSensor;
		bool allowSleeping;
		bool enhancedInternalEdgeRemoval;
		bool isAdded;
		bool wasActive; // As last told to the activation listener.
		AllowedDOFs allowedDOFs;
		float linearDamping;
		float angularDamping;
		float gravityFactor;
		float mass; // Of a dynamic body.
		Vec3 kinematicVelocity; // Kept here: a kinematic body is moved by it, not by the contact solver.
		uint64_t userData;

		friend class BodyInterface;
		friend class BulletWorld;
	public:
		Body();
		~Body();

		BodyID GetID() const;
		const ShapeRef &GetShape() const;

		// The body's origin (its shape's centre of mass) in the world.
		Vec3 GetPosition() const;
		Vec3 GetCenterOfMassPosition() const;
		Quat GetRotation() const;
		Vec3 GetLinearVelocity() const;

		MotionType GetMotionType() const;
		bool IsStatic() const;
		bool IsKinematic() const;
		bool IsDynamic() const;
		ObjectLayer GetObjectLayer() const;
		bool IsSensor() const;
		bool GetAllowSleeping() const;
		bool GetEnhancedInternalEdgeRemoval() const;
		AllowedDOFs GetAllowedDOFs() const;
		float GetGravityFactor() const;
		float GetLinearDamping() const;
		float GetFriction() const;
		uint64_t GetUserData() const;

		// In the world (added and not removed).
		bool IsInBroadPhase() const;
		bool IsActive() const;

		// The centre of a part of the body's shape in the world (a compound's box centre, for example).
		Vec3 GetSubShapeCenter(SubShapeID subShapeID) const;
	};
}

#endif
