#include "PhysicsBodyActivationListener.h"

void PhysicsBodyActivationListener::OnBodyActivated(const Physics::BodyID&, uint64_t) { }

void PhysicsBodyActivationListener::OnBodyDeactivated(const Physics::BodyID&, uint64_t) { }
