#ifndef PHYSICS_MOTION_TYPE_H
#define PHYSICS_MOTION_TYPE_H

namespace Physics
{
	enum class MotionType
	{
		Static, // Never moves.
		Kinematic, // Moved by its velocity only; pushes dynamic bodies, is never pushed.
		Dynamic // Moved by gravity, its velocity and contacts.
	};
}

#endif
