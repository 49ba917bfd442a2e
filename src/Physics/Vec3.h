#ifndef PHYSICS_VEC3_H
#define PHYSICS_VEC3_H

#include "Math/Vector3f.h"

namespace Physics
{
	// A point or direction as the physics world keeps it: double precision, like the game's own geometry, so
	// that a voxel box placed at coordinate 1000 is where the game's ray cast expects it to the last digits.
	using Vec3 = Vector3f<double>;
}

#endif
