#ifndef PHYSICS_AA_BOX_H
#define PHYSICS_AA_BOX_H

#include "Vec3.h"

namespace Physics
{
	// An axis-aligned box, used for the local bounds of a shape.
	struct AABox
	{
		Vec3 min;
		Vec3 max;

		Vec3 GetSize() const { return this->max - this->min; }
		Vec3 GetCenter() const { return (this->min + this->max) * 0.5f; }
	};
}

#endif
