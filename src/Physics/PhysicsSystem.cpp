#include "BulletWorld.h"
#include "PhysicsSystem.h"

#include "debug/Debug.h"

namespace Physics
{
	PhysicsSystem::PhysicsSystem() = default;

	PhysicsSystem::~PhysicsSystem() = default;

	void PhysicsSystem::Init(int maxBodies, const BroadPhaseLayerInterface &broadPhaseLayerInterface,
		const ObjectVsBroadPhaseLayerFilter &objectVsBroadPhaseLayerFilter, const ObjectLayerPairFilter &objectLayerPairFilter)
	{
		DebugAssert(this->world == nullptr);
		this->world = std::make_unique<BulletWorld>(maxBodies, broadPhaseLayerInterface, objectVsBroadPhaseLayerFilter,
			objectLayerPairFilter);
		this->bodyInterface.init(this->world.get());
	}

	bool PhysicsSystem::isInited() const
	{
		return this->world != nullptr;
	}

	void PhysicsSystem::SetBodyActivationListener(BodyActivationListener *listener)
	{
		DebugAssert(this->isInited());
		this->world->setBodyActivationListener(listener);
	}

	void PhysicsSystem::SetContactListener(ContactListener *listener)
	{
		DebugAssert(this->isInited());
		this->world->setContactListener(listener);
	}

	BodyInterface &PhysicsSystem::GetBodyInterface()
	{
		return this->bodyInterface;
	}

	const BodyInterface &PhysicsSystem::GetBodyInterface() const
	{
		return this->bodyInterface;
	}

	const Body *PhysicsSystem::TryGetBody(BodyID bodyID) const
	{
		DebugAssert(this->isInited());
		return this->world->tryGetBody(bodyID);
	}

	int PhysicsSystem::GetNumBodies() const
	{
		DebugAssert(this->isInited());
		return this->world->getBodyCount();
	}

	int PhysicsSystem::GetMaxBodies() const
	{
		DebugAssert(this->isInited());
		return this->world->getMaxBodies();
	}

	void PhysicsSystem::SetGravity(const Vec3 &gravity)
	{
		DebugAssert(this->isInited());
		this->world->setGravity(gravity);
	}

	Vec3 PhysicsSystem::GetGravity() const
	{
		DebugAssert(this->isInited());
		return this->world->getGravity();
	}

	bool PhysicsSystem::CastRay(const RayCast &ray, RayCastResult &result) const
	{
		DebugAssert(this->isInited());
		return this->world->castRay(ray, result);
	}

	void PhysicsSystem::Update(float deltaTime, int collisionSteps)
	{
		DebugAssert(this->isInited());
		this->world->update(deltaTime, collisionSteps);
	}

	BulletWorld &PhysicsSystem::getWorld()
	{
		DebugAssert(this->isInited());
		return *this->world;
	}
}
