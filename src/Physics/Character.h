#ifndef PHYSICS_CHARACTER_H
#define PHYSICS_CHARACTER_H

#include <cstdint>

#include "Activation.h"
#include "BodyID.h"
#include "CharacterSettings.h"
#include "GroundState.h"
#include "ObjectLayer.h"
#include "Plane.h"
#include "Quat.h"
#include "Shape.h"
#include "SubShapeID.h"
#include "Vec3.h"

namespace Physics
{
	class PhysicsSystem;

	// A walking thing as one rigid body of the physics world: a dynamic body that never rotates and never
	// sleeps, moved by the velocity it is given and stopped by what it touches. After each physics step
	// PostSimulation looks at what the body touches and tells what it stands on. Main thread only, outside the
	// physics step.
	class Character
	{
	private:
		PhysicsSystem *system;
		BodyID bodyID; // INVALID_BODY_ID when the physics system had no room for the body.
		ShapeRef shape;
		Vec3 up;
		Plane supportingVolume;
		double cosMaxSlopeAngle;

		GroundState groundState;
		BodyID groundBodyID;
		SubShapeID groundSubShapeID;
		Vec3 groundPosition; // The contact point on the ground body.
		Vec3 groundNormal;   // From the ground towards the character.
	public:
		// Makes the body (not yet in the world) at the position; the system must outlive the character.
		Character(const CharacterSettings &settings, const Vec3 &position, const Quat &rotation, uint64_t userData, PhysicsSystem *system);
		Character(const Character &) = delete;

		// Destroys the body, taking it out of the world first if needed.
		~Character();

		Character &operator=(const Character &) = delete;

		void AddToPhysicsSystem(Activation activation);
		void RemoveFromPhysicsSystem();

		PhysicsSystem &GetPhysicsSystem() const;
		BodyID GetBodyID() const;
		const ShapeRef &GetShape() const;

		Vec3 GetPosition() const;
		void SetPosition(const Vec3 &position, Activation activation);
		Vec3 GetLinearVelocity() const;
		void SetLinearVelocity(const Vec3 &velocity);
		void SetLayer(ObjectLayer layer);

		// Finds the ground among the bodies the shape touches or comes within maxSeparationDistance of, as they
		// stand now, among the bodies the character's layer meets. Of several, a solid body goes before a
		// sensor, then the contact whose normal is nearest the up vector. A character sunk into solid walkable
		// ground, or a hair above it, is put on it along its normal.
		void PostSimulation(float maxSeparationDistance);

		// As the last PostSimulation found it; InAir before the first.
		GroundState GetGroundState() const;
		bool IsSupported() const;       // OnGround or OnSteepGround.
		BodyID GetGroundBodyID() const; // INVALID_BODY_ID in the air.
		SubShapeID GetGroundSubShapeID() const;
		Vec3 GetGroundNormal() const;
	};
} // namespace Physics

#endif
