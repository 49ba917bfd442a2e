#ifndef VISIBILITY_TYPE_H
#define VISIBILITY_TYPE_H

// How much of a box the camera frustum holds.
enum class VisibilityType
{
	Outside = 0, // No part can be seen.
	Inside = 1, // Completely inside.
	Partial = 2
};

#endif
