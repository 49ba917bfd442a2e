#include "BodyInterface.h"
#include "BulletWorld.h"

#include "debug/Debug.h"

namespace Physics
{
	BodyInterface::BodyInterface()
		: world(nullptr) { }

	void BodyInterface::init(BulletWorld *world)
	{
		this->world = world;
	}

	BodyID BodyInterface::CreateBody(const BodyCreationSettings &settings)
	{
		DebugAssert(this->world != nullptr);
		return this->world->createBody(settings);
	}

	void BodyInterface::AddBody(BodyID bodyID, Activation activation)
	{
		this->world->addBody(bodyID, activation);
	}

	BodyID BodyInterface::CreateAndAddBody(const BodyCreationSettings &settings, Activation activation)
	{
		const BodyID bodyID = this->CreateBody(settings);
		if (bodyID != INVALID_BODY_ID)
		{
			this->AddBody(bodyID, activation);
		}

		return bodyID;
	}

	void BodyInterface::RemoveBody(BodyID bodyID)
	{
		this->world->removeBody(bodyID);
	}

	void BodyInterface::DestroyBody(BodyID bodyID)
	{
		this->world->destroyBody(bodyID);
	}

	bool BodyInterface::IsAdded(BodyID bodyID) const
	{
		return this->world->getBody(bodyID).IsInBroadPhase();
	}

	bool BodyInterface::IsActive(BodyID bodyID) const
	{
		return this->world->getBody(bodyID).IsActive();
	}

	void BodyInterface::ActivateBody(BodyID bodyID)
	{
		this->world->activateBody(bodyID);
	}

	Vec3 BodyInterface::GetPosition(BodyID bodyID) const
	{
		return this->world->getBody(bodyID).GetPosition();
	}

	Vec3 BodyInterface::GetCenterOfMassPosition(BodyID bodyID) const
	{
		return this->world->getBody(bodyID).GetCenterOfMassPosition();
	}

	void BodyInterface::SetPosition(BodyID bodyID, const Vec3 &position, Activation activation)
	{
		this->world->setPosition(bodyID, position, activation);
	}

	Quat BodyInterface::GetRotation(BodyID bodyID) const
	{
		return this->world->getBody(bodyID).GetRotation();
	}

	void BodyInterface::SetRotation(BodyID bodyID, const Quat &rotation, Activation activation)
	{
		this->world->setRotation(bodyID, rotation, activation);
	}

	Vec3 BodyInterface::GetLinearVelocity(BodyID bodyID) const
	{
		return this->world->getBody(bodyID).GetLinearVelocity();
	}

	void BodyInterface::SetLinearVelocity(BodyID bodyID, const Vec3 &velocity)
	{
		this->world->setLinearVelocity(bodyID, velocity);
	}

	MotionType BodyInterface::GetMotionType(BodyID bodyID) const
	{
		return this->world->getBody(bodyID).GetMotionType();
	}

	void BodyInterface::SetMotionType(BodyID bodyID, MotionType motionType, Activation activation)
	{
		this->world->setMotionType(bodyID, motionType, activation);
	}

	float BodyInterface::GetGravityFactor(BodyID bodyID) const
	{
		return this->world->getBody(bodyID).GetGravityFactor();
	}

	void BodyInterface::SetGravityFactor(BodyID bodyID, float gravityFactor)
	{
		this->world->getBody(bodyID).gravityFactor = gravityFactor;
	}

	ObjectLayer BodyInterface::GetObjectLayer(BodyID bodyID) const
	{
		return this->world->getBody(bodyID).GetObjectLayer();
	}

	void BodyInterface::SetObjectLayer(BodyID bodyID, ObjectLayer layer)
	{
		this->world->setObjectLayer(bodyID, layer);
	}

	ShapeRef BodyInterface::GetShape(BodyID bodyID) const
	{
		return this->world->getBody(bodyID).GetShape();
	}

	bool BodyInterface::IsSensor(BodyID bodyID) const
	{
		return this->world->getBody(bodyID).IsSensor();
	}

	uint64_t BodyInterface::GetUserData(BodyID bodyID) const
	{
		return this->world->getBody(bodyID).GetUserData();
	}
}
