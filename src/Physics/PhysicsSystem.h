#ifndef PHYSICS_PHYSICS_SYSTEM_H
#define PHYSICS_PHYSICS_SYSTEM_H

#include <memory>

#include "Body.h"
#include "BodyActivationListener.h"
#include "BodyID.h"
#include "BodyInterface.h"
#include "BroadPhaseLayerInterface.h"
#include "ContactListener.h"
#include "ObjectLayerPairFilter.h"
#include "ObjectVsBroadPhaseLayerFilter.h"
#include "RayCast.h"
#include "RayCastResult.h"
#include "Vec3.h"

namespace Physics
{
	class BulletWorld;

	// The physics world: its bodies, the layer filters that decide which bodies meet, and the step.
	// Everything, including the listeners, runs on the calling thread.
	class PhysicsSystem
	{
	private:
		std::unique_ptr<BulletWorld> world;
		BodyInterface bodyInterface;
	public:
		PhysicsSystem();
		~PhysicsSystem();

		// The layer objects must outlive the system. Creating a body beyond maxBodies fails.
		void Init(int maxBodies, const BroadPhaseLayerInterface &broadPhaseLayerInterface,
			const ObjectVsBroadPhaseLayerFilter &objectVsBroadPhaseLayerFilter, const ObjectLayerPairFilter &objectLayerPairFilter);
		bool isInited() const;

		// Listeners are not owned; null removes one.
		void SetBodyActivationListener(BodyActivationListener *listener);
		void SetContactListener(ContactListener *listener);

		BodyInterface &GetBodyInterface();
		const BodyInterface &GetBodyInterface() const;

		// A body for reading, or null when the ID names none.
		const Body *TryGetBody(BodyID bodyID) const;

		int GetNumBodies() const;
		int GetMaxBodies() const;

		// Default (0, -9.81, 0); each dynamic body scales it by its gravity factor.
		void SetGravity(const Vec3 &gravity);
		Vec3 GetGravity() const;

		// The first body in the world that the ray meets, sensors included. False, with the result untouched,
		// when it meets none.
		bool CastRay(const RayCast &ray, RayCastResult &result) const;

		// Advances the world by deltaTime seconds in collisionSteps equal sub-steps (at least one). The
		// contact listener hears after each sub-step; the activation listener after the whole step.
		void Update(float deltaTime, int collisionSteps);

		// For the adapter's own classes only.
		BulletWorld &getWorld();
	};
}

#endif
