#ifndef PHYSICS_UTILS_H
#define PHYSICS_UTILS_H

// Set-up values of the game's physics world, created with the frame loop.
namespace PhysicsUtils
{
	constexpr int MAX_BODIES = 250000;
	constexpr int MAX_BODY_PAIRS = 65536;
	constexpr int MAX_CONTACT_CONSTRAINTS = 16384;

	// Worker threads for the physics step from the machine's thread count: 1 below 2, half below 6, else 3.
	int getJobThreadCount(int platformThreadCount);
}

#endif
