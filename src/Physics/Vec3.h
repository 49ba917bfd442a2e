#ifndef PHYSICS_VEC3_H
#define PHYSICS_VEC3_H

#include "Math/Vector3f.h"

namespace Physics
{
	// A point or direction as the physics world keeps it: single precision. The game works in doubles and
	// narrows at this boundary.
	using Vec3 = Vector3f<float>;
}

#endif
