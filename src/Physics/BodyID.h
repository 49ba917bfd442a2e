#ifndef PHYSICS_BODY_ID_H
#define PHYSICS_BODY_ID_H

namespace Physics
{
	// Bodies are named by small integers handed out by the physics system; freed IDs are reused.
	using BodyID = int;

	// The body ID that means no body throughout the game.
	constexpr BodyID INVALID_BODY_ID = -1;
}

#endif
