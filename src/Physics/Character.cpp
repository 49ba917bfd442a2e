#include <algorithm>
#include <cmath>
#include <vector>

#include "BodyCreationSettings.h"
#include "BulletWorld.h"
#include "Character.h"
#include "PhysicsSystem.h"

#include "debug/Debug.h"

namespace Physics
{
	namespace
	{
		// Deeper than Bullet's distance error on shapes with margins and a seam's bump, shallower than a frame of
		// a jump.
		constexpr double GROUND_PROBE_DEPTH = 0.01;
		constexpr double GROUND_PROBE_MAX_RISING_SPEED = 0.25;
	}

	Character::Character(const CharacterSettings &settings, const Vec3 &position, const Quat &rotation, uint64_t userData,
	                     PhysicsSystem *system)
	    : system(system), shape(settings.shape), up(settings.up), supportingVolume(settings.supportingVolume),
	      cosMaxSlopeAngle(std::cos(settings.maxSlopeAngle)), groundState(GroundState::InAir), groundBodyID(INVALID_BODY_ID),
	      groundSubShapeID(EMPTY_SUB_SHAPE_ID)
	{
		DebugAssert(system != nullptr);
		DebugAssert(settings.shape != nullptr);

		BodyCreationSettings bodySettings(settings.shape, position, rotation, MotionType::Dynamic, settings.layer);
		bodySettings.allowedDOFs = AllowedDOFs::TranslationX | AllowedDOFs::TranslationY | AllowedDOFs::TranslationZ;
		bodySettings.allowSleeping = false;
		bodySettings.friction = settings.friction;
		bodySettings.gravityFactor = settings.gravityFactor;
		bodySettings.massOverride = settings.mass;
		bodySettings.userData = userData;
		this->bodyID = system->GetBodyInterface().CreateBody(bodySettings);
	}

	Character::~Character()
	{
		if (this->bodyID != INVALID_BODY_ID)
		{
			this->system->GetBodyInterface().DestroyBody(this->bodyID);
		}
	}

	void Character::AddToPhysicsSystem(Activation activation)
	{
		this->system->GetBodyInterface().AddBody(this->bodyID, activation);
	}

	void Character::RemoveFromPhysicsSystem()
	{
		this->system->GetBodyInterface().RemoveBody(this->bodyID);
	}

	PhysicsSystem &Character::GetPhysicsSystem() const
	{
		return *this->system;
	}

	BodyID Character::GetBodyID() const
	{
		return this->bodyID;
	}

	const ShapeRef &Character::GetShape() const
	{
		return this->shape;
	}

	Vec3 Character::GetPosition() const
	{
		return this->system->GetBodyInterface().GetPosition(this->bodyID);
	}

	void Character::SetPosition(const Vec3 &position, Activation activation)
	{
		this->system->GetBodyInterface().SetPosition(this->bodyID, position, activation);
	}

	Vec3 Character::GetLinearVelocity() const
	{
		return this->system->GetBodyInterface().GetLinearVelocity(this->bodyID);
	}

	void Character::SetLinearVelocity(const Vec3 &velocity)
	{
		this->system->GetBodyInterface().SetLinearVelocity(this->bodyID, velocity);
	}

	void Character::SetLayer(ObjectLayer layer)
	{
		this->system->GetBodyInterface().SetObjectLayer(this->bodyID, layer);
	}

	void Character::PostSimulation(float maxSeparationDistance)
	{
		std::vector<BulletWorld::BodyContact> contacts;
		BulletWorld &world = this->system->getWorld();
		world.collideBody(this->bodyID, Vec3(), maxSeparationDistance, contacts);

		// Bullet finds no contact between shapes that are apart, however near, and a character walking over the
		// seams of a floor's boxes rides up to a millimetre or two above it now and then. Without walkable ground
		// touched, the shape is tried a little lower, and what it meets there is ground at its true distance; not while
		// it rises on purpose (a jump, a climb), faster than any such bump lifts it.
		const bool touchesWalkable = std::any_of(contacts.begin(), contacts.end(),
		                                         [this](const BulletWorld::BodyContact &contact)
		                                         { return !contact.isOtherSensor && (contact.normal.dot(this->up) >= this->cosMaxSlopeAngle); });
		const bool isRising = this->GetLinearVelocity().dot(this->up) > GROUND_PROBE_MAX_RISING_SPEED;
		if (!touchesWalkable && !isRising)
		{
			std::vector<BulletWorld::BodyContact> below;
			world.collideBody(this->bodyID, this->up * -GROUND_PROBE_DEPTH, maxSeparationDistance, below);
			for (BulletWorld::BodyContact &contact : below)
			{
				const double dot = contact.normal.dot(this->up);
				if (!contact.isOtherSensor && (dot >= this->cosMaxSlopeAngle))
				{
					contact.distance += GROUND_PROBE_DEPTH * dot;
					contacts.push_back(contact);
				}
			}
		}

		const BulletWorld::BodyContact *best = nullptr;
		double bestDot = 0.0;
		for (const BulletWorld::BodyContact &contact : contacts)
		{
			// A sensor stands in for ground only when nothing solid is touched.
			const double dot = contact.normal.dot(this->up);
			const bool isBetter = (best == nullptr) || (best->isOtherSensor && !contact.isOtherSensor) ||
			                      ((best->isOtherSensor == contact.isOtherSensor) && (dot > bestDot));
			if (isBetter)
			{
				best = &contact;
				bestDot = dot;
			}
		}

		if (best == nullptr)
		{
			this->groundState = GroundState::InAir;
			this->groundBodyID = INVALID_BODY_ID;
			this->groundSubShapeID = EMPTY_SUB_SHAPE_ID;
			this->groundPosition = Vec3();
			this->groundNormal = Vec3();
			return;
		}

		this->groundBodyID = best->otherBodyID;
		this->groundSubShapeID = best->otherSubShapeID;
		this->groundPosition = best->pointOnOther;
		this->groundNormal = best->normal;

		// The supporting volume lies in the character's own space; the character never rotates.
		if (bestDot < this->cosMaxSlopeAngle)
		{
			this->groundState = GroundState::OnSteepGround;
		}
		else if (this->supportingVolume.SignedDistance(this->groundPosition - this->GetPosition()) > 0.0)
		{
			this->groundState = GroundState::NotSupported;
		}
		else
		{
			this->groundState = GroundState::OnGround;

			// A landing may leave the shape sunk by up to a sub-step's fall, which the solver would only work off
			// over the next frames, or a hair above; standing on it means standing exactly on it.
			if (!best->isOtherSensor && (best->distance != 0.0))
			{
				this->SetPosition(this->GetPosition() - (this->groundNormal * best->distance), Activation::Activate);
			}
		}
	}

	GroundState Character::GetGroundState() const
	{
		return this->groundState;
	}

	bool Character::IsSupported() const
	{
		return (this->groundState == GroundState::OnGround) || (this->groundState == GroundState::OnSteepGround);
	}

	BodyID Character::GetGroundBodyID() const
	{
		return this->groundBodyID;
	}

	SubShapeID Character::GetGroundSubShapeID() const
	{
		return this->groundSubShapeID;
	}

	Vec3 Character::GetGroundNormal() const
	{
		return this->groundNormal;
	}
} // namespace Physics
