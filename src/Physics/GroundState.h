#ifndef PHYSICS_GROUND_STATE_H
#define PHYSICS_GROUND_STATE_H

namespace Physics
{
	// What a character stands on after the last physics step.
	enum class GroundState
	{
		OnGround,      // On a surface no steeper than the maximum slope.
		OnSteepGround, // On a surface steeper than the maximum slope.
		NotSupported,  // Touching something only outside the supporting volume.
		InAir          // Touching nothing.
	};
} // namespace Physics

#endif
