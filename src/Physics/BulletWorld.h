#ifndef PHYSICS_BULLET_WORLD_H
#define PHYSICS_BULLET_WORLD_H

// The physics system's inner state. Seen only by the adapter's own source files.

#include <memory>
#include <utility>
#include <vector>

#include "btBulletDynamicsCommon.h"

#include "Activation.h"
#include "Body.h"
#include "BodyActivationListener.h"
#include "BodyCreationSettings.h"
#include "BroadPhaseLayerInterface.h"
#include "ContactListener.h"
#include "ContactManifold.h"
#include "ObjectLayerPairFilter.h"
#include "ObjectVsBroadPhaseLayerFilter.h"
#include "RayCast.h"
#include "RayCastResult.h"
#include "SubShapeIDPair.h"
#include "Vec3.h"

namespace Physics
{
	class BulletWorld;

	// Lets a pair of bodies into the pair cache when either of them, searching from its own layer, accepts the
	// other's layer. Static bodies never search.
	class LayerOverlapFilter : public btOverlapFilterCallback
	{
	private:
		const BulletWorld &world;
	public:
		LayerOverlapFilter(const BulletWorld &world);

		bool needBroadphaseCollision(btBroadphaseProxy *proxy0, btBroadphaseProxy *proxy1) const override;
	};

	class BulletWorld
	{
	public:
		using Contact = std::pair<SubShapeIDPair, ContactManifold>;

		// One body's contact with another as the two stand now.
		struct BodyContact
		{
			BodyID otherBodyID;
			SubShapeID otherSubShapeID;
			bool isOtherSensor;
			Vec3 pointOnOther;
			Vec3 normal; // From the other body towards the body.
			double distance; // Negative when the shapes overlap.
		};
	private:
		btDefaultCollisionConfiguration configuration;
		btCollisionDispatcher dispatcher;
		btDbvtBroadphase broadphase;
		btSequentialImpulseConstraintSolver solver;
		btDiscreteDynamicsWorld world;
		LayerOverlapFilter overlapFilter;

		const BroadPhaseLayerInterface &broadPhaseLayerInterface;
		const ObjectVsBroadPhaseLayerFilter &objectVsBroadPhaseLayerFilter;
		const ObjectLayerPairFilter &objectLayerPairFilter;
		BodyActivationListener *activationListener;
		ContactListener *contactListener;

		std::vector<std::unique_ptr<Body>> bodies; // Indexed by body ID; null when free.
		std::vector<BodyID> freeIDs;
		int bodyCount;
		int maxBodies;
		Vec3 gravity;

		std::vector<Contact> contacts; // Touching sub-shape pairs after the last sub-step, sorted.

		void applyMotionType(Body &body);
		void addToWorld(Body &body);
		void removeFromWorld(Body &body);
		void forgetContacts(BodyID bodyID);
		void placeBody(Body &body, BodyID bodyID, const btTransform &transform, Activation activation);

		static void onPreTick(btDynamicsWorld *world, btScalar timeStep);
		static void onPostTick(btDynamicsWorld *world, btScalar timeStep);
		void applyVelocityLaws(float dt);
		void moveKinematicBodies(float dt);
		std::vector<Contact> gatherContacts();
		void reportContacts();
		void reportActivations();
	public:
		BulletWorld(int maxBodies, const BroadPhaseLayerInterface &broadPhaseLayerInterface,
			const ObjectVsBroadPhaseLayerFilter &objectVsBroadPhaseLayerFilter, const ObjectLayerPairFilter &objectLayerPairFilter);
		~BulletWorld();

		void setBodyActivationListener(BodyActivationListener *listener);
		void setContactListener(ContactListener *listener);
		void setGravity(const Vec3 &gravity);
		Vec3 getGravity() const;
		int getBodyCount() const;
		int getMaxBodies() const;

		// Whether a body searching for contacts from its layer accepts the other body.
		bool acceptsContact(const Body &searching, const Body &other) const;

		// Null for an ID that names no body.
		const Body *tryGetBody(BodyID bodyID) const;
		Body &getBody(BodyID bodyID);

		BodyID createBody(const BodyCreationSettings &settings);
		void addBody(BodyID bodyID, Activation activation);
		void removeBody(BodyID bodyID);
		void destroyBody(BodyID bodyID);
		void setPosition(BodyID bodyID, const Vec3 &position, Activation activation);
		void setRotation(BodyID bodyID, const Quat &rotation, Activation activation);
		void setLinearVelocity(BodyID bodyID, const Vec3 &velocity);
		void setMotionType(BodyID bodyID, MotionType motionType, Activation activation);
		void setObjectLayer(BodyID bodyID, ObjectLayer layer);
		void activateBody(BodyID bodyID);

		bool castRay(const RayCast &ray, RayCastResult &result);

		// Every contact of the body's shape, moved by the offset from its current place, with the bodies its layer
		// meets (never the body itself), down to those within maxSeparation; the body need not be in the world.
		void collideBody(BodyID bodyID, const Vec3 &offset, double maxSeparation, std::vector<BodyContact> &contacts);

		void update(float deltaTime, int collisionSteps);
	};
}

#endif
