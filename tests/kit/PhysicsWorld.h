#ifndef TEST_KIT_PHYSICS_WORLD_H
#define TEST_KIT_PHYSICS_WORLD_H

#include <vector>

#include "Collision/PhysicsBroadPhaseLayerInterface.h"
#include "Collision/PhysicsObjectLayerPairFilter.h"
#include "Collision/PhysicsObjectVsBroadPhaseLayerFilter.h"
#include "Physics/BodyCreationSettings.h"
#include "Physics/ContactListener.h"
#include "Physics/PhysicsSystem.h"
#include "Physics/StaticCompoundShapeSettings.h"

namespace TestKit
{
	// A physics system with the game's layer objects, and makers of the bodies tests and benchmarks use.
	class PhysicsWorld
	{
	private:
		PhysicsBroadPhaseLayerInterface broadPhaseLayerInterface;
		PhysicsObjectVsBroadPhaseLayerFilter objectVsBroadPhaseLayerFilter;
		PhysicsObjectLayerPairFilter objectLayerPairFilter;
	public:
		Physics::PhysicsSystem system;

		explicit PhysicsWorld(int maxBodies = 1024);

		Physics::BodyInterface &bodies();

		// Runs whole frames of 1/60 s with 4 sub-steps each (the game's 240 sub-steps per second).
		void runFrames(int frameCount);

		// A static compound of unit voxel boxes (convex radius 0.02) covering x0..x1 by z0..z1 (inclusive voxel
		// columns) whose tops lie at y = top; sub-shapes are added z outer, x inner.
		static Physics::ShapeRef makeVoxelFloorShape(int x0, int z0, int x1, int z1, float top);

		// A capsule of the game's moving things: radius 0.2 and cylinder half height 0.038281247.
		static Physics::ShapeRef makeCapsuleShape();

		Physics::BodyID addStatic(const Physics::ShapeRef &shape, Physics::ObjectLayer layer, bool isSensor = false);
		Physics::BodyID addDynamic(const Physics::ShapeRef &shape, const Physics::Vec3 &position, Physics::ObjectLayer layer,
			float gravityFactor = 1.0f);
	};

	// Remembers everything the physics system reports.
	class RecordingContactListener : public Physics::ContactListener
	{
	public:
		struct Added
		{
			Physics::BodyID bodyID1;
			Physics::BodyID bodyID2;
			Physics::ContactManifold manifold;
			Physics::Vec3 subShapeCenter1; // Centre of the touched part, in the world.
			Physics::Vec3 subShapeCenter2;
		};

		std::vector<Added> added;
		int persistedCount = 0;
		std::vector<Physics::SubShapeIDPair> removed;

		void OnContactAdded(const Physics::Body &body1, const Physics::Body &body2, const Physics::ContactManifold &manifold) override;
		void OnContactPersisted(const Physics::Body &body1, const Physics::Body &body2, const Physics::ContactManifold &manifold) override;
		void OnContactRemoved(const Physics::SubShapeIDPair &subShapePair) override;

		// Added contacts between the two bodies (in either order).
		int countAdded(Physics::BodyID a, Physics::BodyID b) const;
		int countRemoved(Physics::BodyID a, Physics::BodyID b) const;
	};
}

#endif
