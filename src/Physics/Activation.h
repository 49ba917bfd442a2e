#ifndef PHYSICS_ACTIVATION_H
#define PHYSICS_ACTIVATION_H

namespace Physics
{
	// Whether a body added to the world starts awake.
	enum class Activation
	{
		Activate,
		DontActivate
	};
}

#endif
