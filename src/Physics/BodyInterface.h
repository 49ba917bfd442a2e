#ifndef PHYSICS_BODY_INTERFACE_H
#define PHYSICS_BODY_INTERFACE_H

#include <cstdint>

#include "Activation.h"
#include "BodyCreationSettings.h"
#include "BodyID.h"
#include "MotionType.h"
#include "ObjectLayer.h"
#include "Quat.h"
#include "Shape.h"
#include "Vec3.h"

namespace Physics
{
	class BulletWorld;

	// Makes, changes and reads bodies by ID. Main thread only, outside the physics step. An ID that names no
	// body ends the program.
	class BodyInterface
	{
	private:
		BulletWorld *world;
	public:
		BodyInterface();

		void init(BulletWorld *world);

		// INVALID_BODY_ID when the physics system already holds its maximum number of bodies.
		BodyID CreateBody(const BodyCreationSettings &settings);

		// Puts the body into the world, where it moves and touches others.
		void AddBody(BodyID bodyID, Activation activation);
		BodyID CreateAndAddBody(const BodyCreationSettings &settings, Activation activation);

		// Takes the body out of the world; its contacts are reported removed.
		void RemoveBody(BodyID bodyID);

		// Frees the body and its ID (taking it out of the world first if needed).
		void DestroyBody(BodyID bodyID);

		bool IsAdded(BodyID bodyID) const;
		bool IsActive(BodyID bodyID) const;
		void ActivateBody(BodyID bodyID);

		Vec3 GetPosition(BodyID bodyID) const;
		Vec3 GetCenterOfMassPosition(BodyID bodyID) const;
		void SetPosition(BodyID bodyID, const Vec3 &position, Activation activation);
		Quat GetRotation(BodyID bodyID) const;
		void SetRotation(BodyID bodyID, const Quat &rotation, Activation activation);

		Vec3 GetLinearVelocity(BodyID bodyID) const;
		// Ignored for static bodies; a dynamic body loses the parts along its locked axes.
		void SetLinearVelocity(BodyID bodyID, const Vec3 &velocity);

		MotionType GetMotionType(BodyID bodyID) const;
		// Keeps the velocity; the body re-enters the world so that its pairs are decided anew.
		void SetMotionType(BodyID bodyID, MotionType motionType, Activation activation);

		float GetGravityFactor(BodyID bodyID) const;
		void SetGravityFactor(BodyID bodyID, float gravityFactor);

		ObjectLayer GetObjectLayer(BodyID bodyID) const;
		// The body re-enters the world so that the layer filters see its new layer.
		void SetObjectLayer(BodyID bodyID, ObjectLayer layer);

		ShapeRef GetShape(BodyID bodyID) const;
		bool IsSensor(BodyID bodyID) const;
		uint64_t GetUserData(BodyID bodyID) const;
	};
}

#endif
