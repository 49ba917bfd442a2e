#include <algorithm>
#include <cmath>

#include "BulletCollision/CollisionDispatch/btManifoldResult.h"
#include "BulletCollision/BroadphaseCollision/btDbvt.h"
#include "BulletCollision/NarrowPhaseCollision/btGjkConvexCast.h"
#include "BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h"
#include "LinearMath/btAabbUtil2.h"

#include "BulletConversions.h"
#include "BulletWorld.h"

#include "debug/Debug.h"

namespace
{
	using Physics::BulletConversions::fromBullet;
	using Physics::BulletConversions::toBullet;

	btVector3 makeLinearFactor(Physics::AllowedDOFs dofs)
	{
		using Physics::AllowedDOFs;
		return btVector3(Physics::hasDOF(dofs, AllowedDOFs::TranslationX) ? 1.0f : 0.0f,
			Physics::hasDOF(dofs, AllowedDOFs::TranslationY) ? 1.0f : 0.0f, Physics::hasDOF(dofs, AllowedDOFs::TranslationZ) ? 1.0f : 0.0f);
	}

	btVector3 makeAngularFactor(Physics::AllowedDOFs dofs)
	{
		using Physics::AllowedDOFs;
		return btVector3(Physics::hasDOF(dofs, AllowedDOFs::RotationX) ? 1.0f : 0.0f,
			Physics::hasDOF(dofs, AllowedDOFs::RotationY) ? 1.0f : 0.0f, Physics::hasDOF(dofs, AllowedDOFs::RotationZ) ? 1.0f : 0.0f);
	}

	// Friction of two touching bodies: the geometric mean; restitution: the larger of the two.
	btScalar combineFriction(const btCollisionObject *body0, const btCollisionObject *body1)
	{
		return std::sqrt(body0->getFriction() * body1->getFriction());
	}

	btScalar combineRestitution(const btCollisionObject *body0, const btCollisionObject *body1)
	{
		return std::max(body0->getRestitution(), body1->getRestitution());
	}

	const Physics::Body &getBodyOf(const btCollisionObject *object)
	{
		return *static_cast<const Physics::Body*>(object->getUserPointer());
	}

	// Gathers the bodies whose bounds a ray crosses, leaving the shape tests to the caller.
	class RayBodyCollector : public btCollisionWorld::RayResultCallback
	{
	public:
		std::vector<const btCollisionObject*> objects;

		bool needsCollision(btBroadphaseProxy *proxy) const override
		{
			const_cast<RayBodyCollector*>(this)->objects.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
			return false;
		}

		btScalar addSingleResult(btCollisionWorld::LocalRayResult&, bool) override
		{
			return 1.0f;
		}
	};

	// The contacts of one body found by the world's contact test, from that body's side.
	class BodyContactCollector : public btCollisionWorld::ContactResultCallback
	{
	private:
		const Physics::BulletWorld &world;
		const Physics::Body &body;
		const btCollisionObject *object; // The body's shape where it is tested.
		const btCollisionObject *excluded; // The body itself.
		double maxSeparation;
		std::vector<Physics::BulletWorld::BodyContact> &contacts;
	public:
		BodyContactCollector(const Physics::BulletWorld &world, const Physics::Body &body, const btCollisionObject *object,
			const btCollisionObject *excluded, double maxSeparation, std::vector<Physics::BulletWorld::BodyContact> &contacts)
			: world(world), body(body), object(object), excluded(excluded), maxSeparation(maxSeparation), contacts(contacts)
		{
			this->m_closestDistanceThreshold = static_cast<btScalar>(maxSeparation);
		}

		bool needsCollision(btBroadphaseProxy *proxy) const override
		{
			const btCollisionObject *other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
			return (other != this->object) && (other != this->excluded) && this->world.acceptsContact(this->body, getBodyOf(other));
		}

		btScalar addSingleResult(btManifoldPoint &point, const btCollisionObjectWrapper *wrapper0, int, int index0,
			const btCollisionObjectWrapper *wrapper1, int, int index1) override
		{
			// The threshold only widens the search: points up to the shapes' contact margin come back too.
			if (point.getDistance() > this->maxSeparation)
			{
				return 0.0f;
			}

			// Bullet's normal points from the second object to the first.
			const bool isBodyFirst = wrapper0->getCollisionObject() == this->object;
			const btCollisionObject *otherObject = isBodyFirst ? wrapper1->getCollisionObject() : wrapper0->getCollisionObject();
			const Physics::Body &other = getBodyOf(otherObject);
			Physics::BulletWorld::BodyContact contact;
			contact.otherBodyID = other.GetID();
			contact.otherSubShapeID = Physics::EMPTY_SUB_SHAPE_ID;
			if (other.GetShape()->GetType() == Physics::ShapeType::StaticCompound)
			{
				contact.otherSubShapeID = isBodyFirst ? index1 : index0;
			}

			contact.isOtherSensor = other.IsSensor();
			contact.pointOnOther = fromBullet(isBodyFirst ? point.getPositionWorldOnB() : point.getPositionWorldOnA());
			contact.normal = fromBullet(isBodyFirst ? point.m_normalWorldOnB : -point.m_normalWorldOnB);
			contact.distance = point.getDistance();
			this->contacts.push_back(contact);
			return 0.0f;
		}
	};

	// The parts of a compound whose bounds a ray (in the compound's space) crosses.
	struct CompoundLeafCollector : btDbvt::ICollide
	{
		std::vector<int> childIndices;

		void Process(const btDbvtNode *leaf) override
		{
			this->childIndices.push_back(leaf->dataAsInt);
		}
	};

	// Ray against a convex shape in its own space. A box is met exactly (its convex radius rounds only its
	// contacts); other shapes by the convex cast. Updates fraction when the hit is nearer.
	bool castRayAgainstConvex(const btVector3 &from, const btVector3 &to, const btCollisionShape &shape, btScalar &fraction)
	{
		if (shape.getShapeType() == BOX_SHAPE_PROXYTYPE)
		{
			const btBoxShape &box = static_cast<const btBoxShape&>(shape);
			const btVector3 halfExtent = box.getHalfExtentsWithMargin();
			btScalar param = fraction;
			btVector3 normal;
			if (btRayAabb(from, to, -halfExtent, halfExtent, param, normal) && (param < fraction))
			{
				fraction = param;
				return true;
			}

			return false;
		}

		DebugAssert(shape.isConvex());
		btSphereShape point(0.0f);
		point.setMargin(0.0f);
		btVoronoiSimplexSolver simplexSolver;
		btGjkConvexCast caster(&point, static_cast<const btConvexShape*>(&shape), &simplexSolver);
		btConvexCast::CastResult castResult;
		castResult.m_fraction = fraction;
		btTransform fromTransform = btTransform::getIdentity();
		fromTransform.setOrigin(from);
		btTransform toTransform = btTransform::getIdentity();
		toTransform.setOrigin(to);
		const btTransform identity = btTransform::getIdentity();
		if (caster.calcTimeOfImpact(fromTransform, toTransform, identity, identity, castResult) && (castResult.m_fraction < fraction))
		{
			fraction = castResult.m_fraction;
			return true;
		}

		return false;
	}
}

namespace Physics
{
	LayerOverlapFilter::LayerOverlapFilter(const BulletWorld &world)
		: world(world) { }

	bool LayerOverlapFilter::needBroadphaseCollision(btBroadphaseProxy *proxy0, btBroadphaseProxy *proxy1) const
	{
		const Body &body0 = getBodyOf(static_cast<const btCollisionObject*>(proxy0->m_clientObject));
		const Body &body1 = getBodyOf(static_cast<const btCollisionObject*>(proxy1->m_clientObject));
		return this->world.acceptsContact(body0, body1) || this->world.acceptsContact(body1, body0);
	}

	BulletWorld::BulletWorld(int maxBodies, const BroadPhaseLayerInterface &broadPhaseLayerInterface,
		const ObjectVsBroadPhaseLayerFilter &objectVsBroadPhaseLayerFilter, const ObjectLayerPairFilter &objectLayerPairFilter)
		: dispatcher(&this->configuration), world(&this->dispatcher, &this->broadphase, &this->solver, &this->configuration),
		overlapFilter(*this), broadPhaseLayerInterface(broadPhaseLayerInterface),
		objectVsBroadPhaseLayerFilter(objectVsBroadPhaseLayerFilter), objectLayerPairFilter(objectLayerPairFilter),
		activationListener(nullptr), contactListener(nullptr), bodyCount(0), maxBodies(maxBodies), gravity(0.0f, -9.81f, 0.0f)
	{
		DebugAssert(maxBodies >= 0);

		// Gravity and damping are applied by this class before each sub-step, so the world has none.
		this->world.setGravity(btVector3(0.0f, 0.0f, 0.0f));
		// Penetration is always resolved apart from the velocities: pushed into the contact's normal impulse, the
		// correction would also raise the friction it allows, and a player walking into a wall at a slant would
		// stick to it instead of sliding along.
		this->world.getSolverInfo().m_splitImpulsePenetrationThreshold = 0.0f;
		this->world.getPairCache()->setOverlapFilterCallback(&this->overlapFilter);
		this->world.setInternalTickCallback(BulletWorld::onPreTick, this, true);
		this->world.setInternalTickCallback(BulletWorld::onPostTick, this, false);
		gCalculateCombinedFrictionCallback = combineFriction;
		gCalculateCombinedRestitutionCallback = combineRestitution;
	}

	BulletWorld::~BulletWorld()
	{
		// The world still refers to added bodies; take them out before anything is freed.
		for (std::unique_ptr<Body> &body : this->bodies)
		{
			if ((body != nullptr) && body->isAdded)
			{
				this->world.removeRigidBody(body->rigidBody.get());
				body->isAdded = false;
			}
		}
	}

	void BulletWorld::setBodyActivationListener(BodyActivationListener *listener)
	{
		this->activationListener = listener;
	}

	void BulletWorld::setContactListener(ContactListener *listener)
	{
		this->contactListener = listener;
	}

	void BulletWorld::setGravity(const Vec3 &gravity)
	{
		this->gravity = gravity;
	}

	Vec3 BulletWorld::getGravity() const
	{
		return this->gravity;
	}

	int BulletWorld::getBodyCount() const
	{
		return this->bodyCount;
	}

	int BulletWorld::getMaxBodies() const
	{
		return this->maxBodies;
	}

	bool BulletWorld::acceptsContact(const Body &searching, const Body &other) const
	{
		if (searching.IsStatic())
		{
			return false;
		}

		const BroadPhaseLayer otherBroadPhaseLayer = this->broadPhaseLayerInterface.GetBroadPhaseLayer(other.objectLayer);
		return this->objectVsBroadPhaseLayerFilter.ShouldCollide(searching.objectLayer, otherBroadPhaseLayer) &&
			this->objectLayerPairFilter.ShouldCollide(searching.objectLayer, other.objectLayer);
	}

	const Body *BulletWorld::tryGetBody(BodyID bodyID) const
	{
		if ((bodyID < 0) || (bodyID >= static_cast<int>(this->bodies.size())))
		{
			return nullptr;
		}

		return this->bodies[bodyID].get();
	}

	Body &BulletWorld::getBody(BodyID bodyID)
	{
		const Body *body = this->tryGetBody(bodyID);
		if (body == nullptr)
		{
			DebugCrashFormat("Invalid body ID %d.", bodyID);
		}

		return *const_cast<Body*>(body);
	}

	void BulletWorld::applyMotionType(Body &body)
	{
		DebugAssert(!body.isAdded);
		btRigidBody &rigidBody = *body.rigidBody;
		int flags = rigidBody.getCollisionFlags() &
			~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
		if (body.isSensor)
		{
			flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
		}

		if (body.motionType == MotionType::Dynamic)
		{
			btVector3 inertia(0.0f, 0.0f, 0.0f);
			body.shape->getBulletShape()->calculateLocalInertia(body.mass, inertia);
			rigidBody.setMassProps(body.mass, inertia);
			rigidBody.setLinearFactor(makeLinearFactor(body.allowedDOFs));
			rigidBody.setAngularFactor(makeAngularFactor(body.allowedDOFs));
		}
		else
		{
			rigidBody.setMassProps(0.0f, btVector3(0.0f, 0.0f, 0.0f));
			rigidBody.setLinearFactor(btVector3(1.0f, 1.0f, 1.0f));
			rigidBody.setAngularFactor(btVector3(1.0f, 1.0f, 1.0f));
			rigidBody.setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
			rigidBody.setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
			flags |= (body.motionType == MotionType::Static) ? btCollisionObject::CF_STATIC_OBJECT : btCollisionObject::CF_KINEMATIC_OBJECT;
		}

		rigidBody.setCollisionFlags(flags);
		rigidBody.updateInertiaTensor();

		// Kinematic bodies move every sub-step by their velocity, so they are never left to sleep.
		const bool neverSleeps = (body.motionType == MotionType::Kinematic) || !body.allowSleeping;
		if (neverSleeps)
		{
			rigidBody.forceActivationState(DISABLE_DEACTIVATION);
		}
		else if (rigidBody.getActivationState() == DISABLE_DEACTIVATION)
		{
			rigidBody.forceActivationState(ACTIVE_TAG);
		}
	}

	BodyID BulletWorld::createBody(const BodyCreationSettings &settings)
	{
		DebugAssert(settings.shape != nullptr);
		if (this->bodyCount >= this->maxBodies)
		{
			return INVALID_BODY_ID;
		}

		auto body = std::make_unique<Body>();
		btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, settings.shape->getBulletShape());
		info.m_startWorldTransform = btTransform(toBullet(settings.rotation), toBullet(settings.position));
		info.m_friction = settings.friction;
		info.m_restitution = settings.restitution;
		info.m_linearDamping = 0.0f;
		info.m_angularDamping = 0.0f;
		body->rigidBody = std::make_unique<btRigidBody>(info);
		body->rigidBody->setUserPointer(body.get());
		body->shape = settings.shape;
		body->motionType = settings.motionType;
		body->objectLayer = settings.objectLayer;
		body->isSensor = settings.isSensor;
		body->allowSleeping = settings.allowSleeping;
		body->enhancedInternalEdgeRemoval = settings.enhancedInternalEdgeRemoval;
		body->allowedDOFs = settings.allowedDOFs;
		body->linearDamping = settings.linearDamping;
		body->angularDamping = settings.angularDamping;
		body->gravityFactor = settings.gravityFactor;
		body->mass = (settings.massOverride > 0.0f) ? settings.massOverride : settings.shape->GetMass();
		body->userData = settings.userData;
		this->applyMotionType(*body);

		BodyID bodyID;
		if (!this->freeIDs.empty())
		{
			bodyID = this->freeIDs.back();
			this->freeIDs.pop_back();
		}
		else
		{
			bodyID = static_cast<BodyID>(this->bodies.size());
			this->bodies.emplace_back();
		}

		body->id = bodyID;
		this->bodies[bodyID] = std::move(body);
		this->bodyCount++;
		this->setLinearVelocity(bodyID, settings.linearVelocity);
		return bodyID;
	}

	void BulletWorld::addToWorld(Body &body)
	{
		DebugAssert(!body.isAdded);
		this->world.addRigidBody(body.rigidBody.get());
		body.isAdded = true;
	}

	void BulletWorld::removeFromWorld(Body &body)
	{
		DebugAssert(body.isAdded);
		this->world.removeRigidBody(body.rigidBody.get());
		body.isAdded = false;
	}

	void BulletWorld::addBody(BodyID bodyID, Activation activation)
	{
		Body &body = this->getBody(bodyID);
		if (body.isAdded)
		{
			DebugLogWarningFormat("Body %d is already added.", bodyID);
			return;
		}

		this->addToWorld(body);
		if (activation == Activation::Activate)
		{
			this->activateBody(bodyID);
		}
		else if (body.IsDynamic() && body.allowSleeping)
		{
			body.rigidBody->forceActivationState(ISLAND_SLEEPING);
		}
	}

	void BulletWorld::forgetContacts(BodyID bodyID)
	{
		auto isOfBody = [bodyID](const Contact &contact)
		{
			return (contact.first.bodyID1 == bodyID) || (contact.first.bodyID2 == bodyID);
		};

		std::vector<SubShapeIDPair> removed;
		for (const Contact &contact : this->contacts)
		{
			if (isOfBody(contact))
			{
				removed.push_back(contact.first);
			}
		}

		this->contacts.erase(std::remove_if(this->contacts.begin(), this->contacts.end(), isOfBody), this->contacts.end());
		if (this->contactListener != nullptr)
		{
			for (const SubShapeIDPair &pair : removed)
			{
				this->contactListener->OnContactRemoved(pair);
			}
		}
	}

	void BulletWorld::removeBody(BodyID bodyID)
	{
		Body &body = this->getBody(bodyID);
		if (!body.isAdded)
		{
			DebugLogWarningFormat("Body %d is not added.", bodyID);
			return;
		}

		this->removeFromWorld(body);
		this->forgetContacts(bodyID);
		if (body.wasActive)
		{
			body.wasActive = false;
			if (this->activationListener != nullptr)
			{
				this->activationListener->OnBodyDeactivated(bodyID, body.userData);
			}
		}
	}

	void BulletWorld::destroyBody(BodyID bodyID)
	{
		Body &body = this->getBody(bodyID);
		if (body.isAdded)
		{
			// Sound even when the caller forgot: the world must never keep a freed body.
			this->removeBody(bodyID);
		}

		this->bodies[bodyID].reset();
		this->freeIDs.push_back(bodyID);
		this->bodyCount--;
	}

	void BulletWorld::placeBody(Body &body, BodyID bodyID, const btTransform &transform, Activation activation)
	{
		// Both transforms move so that interpolation doesn't draw the body sliding from its old place.
		body.rigidBody->setWorldTransform(transform);
		body.rigidBody->setInterpolationWorldTransform(transform);
		if (body.isAdded)
		{
			this->world.updateSingleAabb(body.rigidBody.get());
			if (activation == Activation::Activate)
			{
				this->activateBody(bodyID);
			}
		}
	}

	void BulletWorld::setPosition(BodyID bodyID, const Vec3 &position, Activation activation)
	{
		Body &body = this->getBody(bodyID);
		btTransform transform = body.rigidBody->getWorldTransform();
		transform.setOrigin(toBullet(position));
		this->placeBody(body, bodyID, transform, activation);
	}

	void BulletWorld::setRotation(BodyID bodyID, const Quat &rotation, Activation activation)
	{
		Body &body = this->getBody(bodyID);
		btTransform transform = body.rigidBody->getWorldTransform();
		transform.setRotation(toBullet(rotation));
		this->placeBody(body, bodyID, transform, activation);
	}

	void BulletWorld::setLinearVelocity(BodyID bodyID, const Vec3 &velocity)
	{
		Body &body = this->getBody(bodyID);
		switch (body.motionType)
		{
		case MotionType::Static:
			break;
		case MotionType::Kinematic:
			body.kinematicVelocity = velocity;
			break;
		case MotionType::Dynamic:
		{
			const btVector3 masked = toBullet(velocity) * makeLinearFactor(body.allowedDOFs);
			body.rigidBody->setLinearVelocity(masked);
			if (body.isAdded && !masked.fuzzyZero())
			{
				this->activateBody(bodyID);
			}

			break;
		}
		}
	}

	void BulletWorld::setMotionType(BodyID bodyID, MotionType motionType, Activation activation)
	{
		Body &body = this->getBody(bodyID);
		if (body.motionType == motionType)
		{
			return;
		}

		const Vec3 velocity = body.GetLinearVelocity();
		const bool wasAdded = body.isAdded;
		if (wasAdded)
		{
			// Bullet decides which pairs to consider when a body enters the world, so re-enter it.
			this->removeFromWorld(body);
		}

		body.motionType = motionType;
		body.kinematicVelocity = Vec3();
		this->applyMotionType(body);
		this->setLinearVelocity(bodyID, velocity);

		if (wasAdded)
		{
			this->addToWorld(body);
			if (activation == Activation::Activate)
			{
				this->activateBody(bodyID);
			}
		}
	}

	void BulletWorld::setObjectLayer(BodyID bodyID, ObjectLayer layer)
	{
		Body &body = this->getBody(bodyID);
		if (body.objectLayer == layer)
		{
			return;
		}

		body.objectLayer = layer;
		if (body.isAdded)
		{
			// The pair cache only asks the layer filters when a body enters it.
			this->removeFromWorld(body);
			this->addToWorld(body);
		}
	}

	void BulletWorld::activateBody(BodyID bodyID)
	{
		Body &body = this->getBody(bodyID);
		if (!body.isAdded || body.IsStatic())
		{
			return;
		}

		body.rigidBody->activate(true);
		if (!body.wasActive)
		{
			body.wasActive = true;
			if (this->activationListener != nullptr)
			{
				this->activationListener->OnBodyActivated(bodyID, body.userData);
			}
		}
	}

	void BulletWorld::onPreTick(btDynamicsWorld *world, btScalar timeStep)
	{
		static_cast<BulletWorld*>(world->getWorldUserInfo())->applyVelocityLaws(static_cast<float>(timeStep));
	}

	void BulletWorld::onPostTick(btDynamicsWorld *world, btScalar timeStep)
	{
		static_cast<BulletWorld*>(world->getWorldUserInfo())->moveKinematicBodies(static_cast<float>(timeStep));
	}

	void BulletWorld::applyVelocityLaws(float dt)
	{
		// Velocity integration of the game's physics: v += g * gravityFactor * dt, then v *= max(0, 1 - damping * dt).
		btAlignedObjectArray<btRigidBody*> &movingBodies = this->world.getNonStaticRigidBodies();
		for (int i = 0; i < movingBodies.size(); i++)
		{
			btRigidBody &rigidBody = *movingBodies[i];
			const Body &body = getBodyOf(&rigidBody);
			if (body.motionType == MotionType::Kinematic)
			{
				// The world derives a kinematic body's velocity from its last move; use the one it was given.
				rigidBody.setLinearVelocity(toBullet(body.kinematicVelocity));
				continue;
			}

			if (!rigidBody.isActive())
			{
				continue;
			}

			const btVector3 linearFactor = makeLinearFactor(body.allowedDOFs);
			btVector3 v = rigidBody.getLinearVelocity() + (toBullet(this->gravity) * (body.gravityFactor * dt));
			v *= std::max(0.0f, 1.0f - (body.linearDamping * dt));
			rigidBody.setLinearVelocity(v * linearFactor);

			const btVector3 w = rigidBody.getAngularVelocity() * std::max(0.0f, 1.0f - (body.angularDamping * dt));
			rigidBody.setAngularVelocity(w * makeAngularFactor(body.allowedDOFs));
		}
	}

	void BulletWorld::moveKinematicBodies(float dt)
	{
		btAlignedObjectArray<btRigidBody*> &movingBodies = this->world.getNonStaticRigidBodies();
		for (int i = 0; i < movingBodies.size(); i++)
		{
			btRigidBody &rigidBody = *movingBodies[i];
			const Body &body = getBodyOf(&rigidBody);
			if (body.motionType != MotionType::Kinematic)
			{
				continue;
			}

			btTransform transform = rigidBody.getWorldTransform();
			transform.setOrigin(transform.getOrigin() + (toBullet(body.kinematicVelocity) * dt));
			rigidBody.setWorldTransform(transform);
			rigidBody.setInterpolationWorldTransform(transform);
		}
	}

	std::vector<BulletWorld::Contact> BulletWorld::gatherContacts()
	{
		std::vector<Contact> found;
		const int manifoldCount = this->dispatcher.getNumManifolds();
		for (int i = 0; i < manifoldCount; i++)
		{
			const btPersistentManifold *manifold = this->dispatcher.getManifoldByIndexInternal(i);
			const int pointCount = manifold->getNumContacts();
			if (pointCount == 0)
			{
				continue;
			}

			const Body &body0 = getBodyOf(manifold->getBody0());
			const Body &body1 = getBodyOf(manifold->getBody1());
			const bool isCompound0 = body0.shape->GetType() == ShapeType::StaticCompound;
			const bool isCompound1 = body1.shape->GetType() == ShapeType::StaticCompound;
			const bool isBody0First = body0.id < body1.id;
			for (int j = 0; j < pointCount; j++)
			{
				const btManifoldPoint &point = manifold->getContactPoint(j);
				const SubShapeID subShape0 = isCompound0 ? point.m_index0 : EMPTY_SUB_SHAPE_ID;
				const SubShapeID subShape1 = isCompound1 ? point.m_index1 : EMPTY_SUB_SHAPE_ID;

				// Bullet's normal points from the second body to the first.
				const Vec3 normalFrom0To1 = -fromBullet(point.m_normalWorldOnB);
				Contact contact;
				contact.second.penetrationDepth = -static_cast<float>(point.getDistance());
				if (isBody0First)
				{
					contact.first = SubShapeIDPair { body0.id, subShape0, body1.id, subShape1 };
					contact.second.subShapeID1 = subShape0;
					contact.second.subShapeID2 = subShape1;
					contact.second.worldSpaceNormal = normalFrom0To1;
				}
				else
				{
					contact.first = SubShapeIDPair { body1.id, subShape1, body0.id, subShape0 };
					contact.second.subShapeID1 = subShape1;
					contact.second.subShapeID2 = subShape0;
					contact.second.worldSpaceNormal = -normalFrom0To1;
				}

				found.push_back(contact);
			}
		}

		// One entry per sub-shape pair, keeping its deepest point.
		std::sort(found.begin(), found.end(),
			[](const Contact &a, const Contact &b)
			{
				if (a.first != b.first)
				{
					return a.first < b.first;
				}

				return a.second.penetrationDepth > b.second.penetrationDepth;
			});

		found.erase(std::unique(found.begin(), found.end(), [](const Contact &a, const Contact &b) { return a.first == b.first; }),
			found.end());
		return found;
	}

	void BulletWorld::reportContacts()
	{
		std::vector<Contact> current = this->gatherContacts();
		if (this->contactListener == nullptr)
		{
			this->contacts = std::move(current);
			return;
		}

		// Both lists are sorted: walk them together. The stored list is replaced first and the walk uses local
		// copies, so a listener that removes or destroys a body (which edits the stored list) is safe.
		const std::vector<Contact> previous = std::move(this->contacts);
		this->contacts = current;
		size_t p = 0;
		for (const Contact &contact : current)
		{
			while ((p < previous.size()) && (previous[p].first < contact.first))
			{
				this->contactListener->OnContactRemoved(previous[p].first);
				p++;
			}

			const bool wasTouching = (p < previous.size()) && (previous[p].first == contact.first);
			if (wasTouching)
			{
				p++;
			}

			const Body *body1 = this->tryGetBody(contact.first.bodyID1);
			const Body *body2 = this->tryGetBody(contact.first.bodyID2);
			if ((body1 == nullptr) || (body2 == nullptr) || !body1->isAdded || !body2->isAdded)
			{
				continue; // Taken out by an earlier callback; its removal was reported then.
			}

			if (wasTouching)
			{
				this->contactListener->OnContactPersisted(*body1, *body2, contact.second);
			}
			else
			{
				this->contactListener->OnContactAdded(*body1, *body2, contact.second);
			}
		}

		for (; p < previous.size(); p++)
		{
			this->contactListener->OnContactRemoved(previous[p].first);
		}
	}

	void BulletWorld::reportActivations()
	{
		if (this->activationListener == nullptr)
		{
			return;
		}

		btAlignedObjectArray<btRigidBody*> &movingBodies = this->world.getNonStaticRigidBodies();
		for (int i = 0; i < movingBodies.size(); i++)
		{
			Body &body = *static_cast<Body*>(movingBodies[i]->getUserPointer());
			const bool isActive = movingBodies[i]->isActive();
			if (isActive != body.wasActive)
			{
				body.wasActive = isActive;
				if (isActive)
				{
					this->activationListener->OnBodyActivated(body.id, body.userData);
				}
				else
				{
					this->activationListener->OnBodyDeactivated(body.id, body.userData);
				}
			}
		}
	}

	bool BulletWorld::castRay(const RayCast &ray, RayCastResult &result)
	{
		const btVector3 from = toBullet(ray.origin);
		const btVector3 to = toBullet(ray.origin + ray.direction);
		RayBodyCollector collector;
		this->world.rayTest(from, to, collector);

		btScalar bestFraction = 1.0f;
		const Body *bestBody = nullptr;
		SubShapeID bestSubShapeID = EMPTY_SUB_SHAPE_ID;
		for (const btCollisionObject *object : collector.objects)
		{
			const Body &body = getBodyOf(object);
			const btTransform toLocal = object->getWorldTransform().inverse();
			const btVector3 localFrom = toLocal * from;
			const btVector3 localTo = toLocal * to;
			const btCollisionShape &shape = *object->getCollisionShape();
			if (body.shape->GetType() == ShapeType::StaticCompound)
			{
				const btCompoundShape &compound = static_cast<const btCompoundShape&>(shape);
				CompoundLeafCollector leaves;
				btDbvt::rayTest(compound.getDynamicAabbTree()->m_root, localFrom, localTo, leaves);
				for (const int childIndex : leaves.childIndices)
				{
					const btTransform toChild = compound.getChildTransform(childIndex).inverse();
					if (castRayAgainstConvex(toChild * localFrom, toChild * localTo, *compound.getChildShape(childIndex), bestFraction))
					{
						bestBody = &body;
						bestSubShapeID = childIndex;
					}
				}
			}
			else if (castRayAgainstConvex(localFrom, localTo, shape, bestFraction))
			{
				bestBody = &body;
				bestSubShapeID = EMPTY_SUB_SHAPE_ID;
			}
		}

		if (bestBody == nullptr)
		{
			return false;
		}

		result.bodyID = bestBody->id;
		result.fraction = bestFraction;
		result.subShapeID = bestSubShapeID;
		return true;
	}

	void BulletWorld::collideBody(BodyID bodyID, const Vec3 &offset, double maxSeparation, std::vector<BodyContact> &contacts)
	{
		Body &body = this->getBody(bodyID);
		btCollisionObject moved;
		moved.setCollisionShape(body.rigidBody->getCollisionShape());
		btTransform transform = body.rigidBody->getWorldTransform();
		transform.setOrigin(transform.getOrigin() + toBullet(offset));
		moved.setWorldTransform(transform);
		moved.setUserPointer(body.rigidBody->getUserPointer());
		BodyContactCollector collector(*this, body, &moved, body.rigidBody.get(), maxSeparation, contacts);
		this->world.contactTest(&moved, collector);
	}

	void BulletWorld::update(float deltaTime, int collisionSteps)
	{
		// A frame always gets at least one sub-step; without time it only looks for contacts.
		const int steps = std::max(collisionSteps, 1);
		const float subStepTime = deltaTime / static_cast<float>(steps);
		for (int i = 0; i < steps; i++)
		{
			if (subStepTime > 0.0f)
			{
				this->world.stepSimulation(subStepTime, 0, subStepTime);
			}
			else
			{
				this->world.performDiscreteCollisionDetection();
			}

			this->reportContacts();
		}

		this->reportActivations();
	}
}
