#ifndef VECTOR3I_H
#define VECTOR3I_H

#include <cstddef>
#include <functional>
#include <string>

#include "Vector2i.h"

#include "debug/Debug.h"

// Voxel coordinates and other integer triples.
template<typename T>
struct Vector3i
{
	static const Vector3i<T> Zero;

	T x, y, z;

	constexpr Vector3i()
		: x(0), y(0), z(0) { }

	constexpr Vector3i(T x, T y, T z)
		: x(x), y(y), z(z) { }

	constexpr bool operator==(const Vector3i<T> &other) const = default;

	constexpr Vector3i<T> operator+(const Vector3i<T> &other) const
	{
		return Vector3i<T>(this->x + other.x, this->y + other.y, this->z + other.z);
	}

	constexpr Vector3i<T> operator-(const Vector3i<T> &other) const
	{
		return Vector3i<T>(this->x - other.x, this->y - other.y, this->z - other.z);
	}

	constexpr Vector3i<T> operator-() const
	{
		return Vector3i<T>(-this->x, -this->y, -this->z);
	}

	constexpr Vector3i<T> operator*(T scale) const
	{
		return Vector3i<T>(this->x * scale, this->y * scale, this->z * scale);
	}

	constexpr Vector3i<T> &operator+=(const Vector3i<T> &other)
	{
		*this = *this + other;
		return *this;
	}

	constexpr Vector3i<T> &operator-=(const Vector3i<T> &other)
	{
		*this = *this - other;
		return *this;
	}

	std::string toString() const
	{
		return Debug::stringFormat("%d, %d, %d", static_cast<int>(this->x), static_cast<int>(this->y), static_cast<int>(this->z));
	}
};

template<typename T>
inline const Vector3i<T> Vector3i<T>::Zero = Vector3i<T>(0, 0, 0);

using Int3 = Vector3i<int>;

template<>
struct std::hash<Vector3i<int>>
{
	size_t operator()(const Vector3i<int> &v) const
	{
		const uint64_t xy = MathHash::combine(MathHash::start(v.x), v.y);
		return static_cast<size_t>(MathHash::combine(xy, v.z));
	}
};

#endif
