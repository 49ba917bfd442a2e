#ifndef PHYSICS_VEC3_H
#define PHYSICS_VEC3_H

#include <cmath>

namespace Physics
{
	// A point or direction as the physics world keeps it: single precision. The game works in doubles and
	// narrows at this boundary.
	struct Vec3
	{
		float x = 0.0f;
		float y = 0.0f;
		float z = 0.0f;

		constexpr Vec3() = default;
		constexpr Vec3(float x, float y, float z)
			: x(x), y(y), z(z) { }

		static constexpr Vec3 sZero() { return Vec3(); }

		constexpr Vec3 operator+(const Vec3 &other) const { return Vec3(this->x + other.x, this->y + other.y, this->z + other.z); }
		constexpr Vec3 operator-(const Vec3 &other) const { return Vec3(this->x - other.x, this->y - other.y, this->z - other.z); }
		constexpr Vec3 operator-() const { return Vec3(-this->x, -this->y, -this->z); }
		constexpr Vec3 operator*(float value) const { return Vec3(this->x * value, this->y * value, this->z * value); }
		constexpr bool operator==(const Vec3 &other) const = default;

		constexpr float Dot(const Vec3 &other) const { return (this->x * other.x) + (this->y * other.y) + (this->z * other.z); }
		float Length() const { return std::sqrt(this->Dot(*this)); }
	};
}

#endif
