#ifndef PHYSICS_BULLET_CONVERSIONS_H
#define PHYSICS_BULLET_CONVERSIONS_H

#include "btBulletCollisionCommon.h"

#include "Quat.h"
#include "Vec3.h"

// Between the adapter's vector and rotation types and Bullet's; only the adapter's own files see Bullet.
namespace Physics::BulletConversions
{
	inline btVector3 toBullet(const Vec3 &v)
	{
		return btVector3(v.x, v.y, v.z);
	}

	inline btQuaternion toBullet(const Quat &q)
	{
		return btQuaternion(q.x, q.y, q.z, q.w);
	}

	inline Vec3 fromBullet(const btVector3 &v)
	{
		return Vec3(v.x(), v.y(), v.z());
	}
}

#endif
