#ifndef PHYSICS_BODY_ACTIVATION_LISTENER_H
#define PHYSICS_BODY_ACTIVATION_LISTENER_H

#include <cstdint>

#include "BodyID.h"

namespace Physics
{
	// Told when a moving body wakes up or falls asleep. Called on the main thread by the physics step and
	// by adding a body with activation.
	class BodyActivationListener
	{
	public:
		virtual ~BodyActivationListener() = default;

		virtual void OnBodyActivated(const BodyID &bodyID, uint64_t userData) = 0;
		virtual void OnBodyDeactivated(const BodyID &bodyID, uint64_t userData) = 0;
	};
}

#endif
