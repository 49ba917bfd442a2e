#include "btBulletDynamicsCommon.h"

#include "Body.h"

namespace Physics
{
	Body::Body()
		: id(INVALID_BODY_ID), motionType(MotionType::Static), objectLayer(0), isSensor(false), allowSleeping(true),
		enhancedInternalEdgeRemoval(false), isAdded(false), wasActive(false), allowedDOFs(AllowedDOFs::All), linearDamping(0.0f),
		angularDamping(0.0f), gravityFactor(1.0f), mass(0.0f), userData(0) { }

	Body::~Body() = default;

	BodyID Body::GetID() const
	{
		return this->id;
	}

	const ShapeRef &Body::GetShape() const
	{
		return this->shape;
	}

	Vec3 Body::GetPosition() const
	{
		const btVector3 &origin = this->rigidBody->getWorldTransform().getOrigin();
		return Vec3(origin.x(), origin.y(), origin.z());
	}

	Vec3 Body::GetCenterOfMassPosition() const
	{
		// Shapes are made around their centre of mass.
		return this->GetPosition();
	}

	Quat Body::GetRotation() const
	{
		const btQuaternion q = this->rigidBody->getWorldTransform().getRotation();
		return Quat(q.x(), q.y(), q.z(), q.w());
	}

	Vec3 Body::GetLinearVelocity() const
	{
		switch (this->motionType)
		{
		case MotionType::Static:
			return Vec3();
		case MotionType::Kinematic:
			return this->kinematicVelocity;
		case MotionType::Dynamic:
		default:
		{
			const btVector3 &v = this->rigidBody->getLinearVelocity();
			return Vec3(v.x(), v.y(), v.z());
		}
		}
	}

	MotionType Body::GetMotionType() const
	{
		return this->motionType;
	}

	bool Body::IsStatic() const
	{
		return this->motionType == MotionType::Static;
	}

	bool Body::IsKinematic() const
	{
		return this->motionType == MotionType::Kinematic;
	}

	bool Body::IsDynamic() const
	{
		return this->motionType == MotionType::Dynamic;
	}

	ObjectLayer Body::GetObjectLayer() const
	{
		return this->objectLayer;
	}

	bool Body::IsSensor() const
	{
		return this->isSensor;
	}

	bool Body::GetAllowSleeping() const
	{
		return this->allowSleeping;
	}

	bool Body::GetEnhancedInternalEdgeRemoval() const
	{
		return this->enhancedInternalEdgeRemoval;
	}

	AllowedDOFs Body::GetAllowedDOFs() const
	{
		return this->allowedDOFs;
	}

	float Body::GetGravityFactor() const
	{
		return this->gravityFactor;
	}

	float Body::GetLinearDamping() const
	{
		return this->linearDamping;
	}

	float Body::GetFriction() const
	{
		return static_cast<float>(this->rigidBody->getFriction());
	}

	uint64_t Body::GetUserData() const
	{
		return this->userData;
	}

	bool Body::IsInBroadPhase() const
	{
		return this->isAdded;
	}

	bool Body::IsActive() const
	{
		return this->isAdded && !this->IsStatic() && this->rigidBody->isActive();
	}

	Vec3 Body::GetSubShapeCenter(SubShapeID subShapeID) const
	{
		return this->GetPosition() + this->GetRotation().Rotate(this->shape->GetSubShapeCenter(subShapeID));
	}
}
