#ifndef RAY_CAST_HIT_TYPE_H
#define RAY_CAST_HIT_TYPE_H

enum class RayCastHitType
{
	None = -1, // Nothing hit yet.
	Voxel = 0,
	Entity = 1
};

#endif
