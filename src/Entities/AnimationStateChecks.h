#ifndef ANIMATION_STATE_CHECKS_H
#define ANIMATION_STATE_CHECKS_H

#include "debug/Debug.h"

// What every kind of animation definition asks of a state before adding it.
namespace AnimationStateChecks
{
	// Whether a state of the name and period fits a definition holding stateCount of at most maxStates states; an error
	// line says why not.
	inline bool canAddState(const char *name, double seconds, int stateCount, int maxStates)
	{
		if ((name == nullptr) || (name[0] == '\0'))
		{
			DebugLogError("Can't add animation state with no name.");
			return false;
		}

		if (seconds < 0.0)
		{
			DebugLogError("Can't add animation state with negative period.");
			return false;
		}

		if (stateCount >= maxStates)
		{
			DebugLogError("Can't add any more animation states.");
			return false;
		}

		return true;
	}
} // namespace AnimationStateChecks

#endif
