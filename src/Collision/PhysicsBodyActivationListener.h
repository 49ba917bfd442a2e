#ifndef PHYSICS_BODY_ACTIVATION_LISTENER_GAME_H
#define PHYSICS_BODY_ACTIVATION_LISTENER_GAME_H

#include "Physics/BodyActivationListener.h"

// The game needs nothing when bodies wake or sleep.
class PhysicsBodyActivationListener : public Physics::BodyActivationListener
{
public:
	~PhysicsBodyActivationListener() override = default;

	void OnBodyActivated(const Physics::BodyID &bodyID, uint64_t userData) override;
	void OnBodyDeactivated(const Physics::BodyID &bodyID, uint64_t userData) override;
};

#endif
