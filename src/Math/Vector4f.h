#ifndef VECTOR4F_H
#define VECTOR4F_H

#include "Vector3f.h"

// A homogeneous point or direction, and one column of a Matrix4.
template<typename T>
struct Vector4f
{
	T x, y, z, w;

	constexpr Vector4f()
		: x(0), y(0), z(0), w(0) { }

	constexpr Vector4f(T x, T y, T z, T w)
		: x(x), y(y), z(z), w(w) { }

	constexpr Vector4f(const Vector3f<T> &xyz, T w)
		: x(xyz.x), y(xyz.y), z(xyz.z), w(w) { }

	constexpr bool operator==(const Vector4f<T> &other) const = default;

	constexpr Vector4f<T> operator+(const Vector4f<T> &other) const
	{
		return Vector4f<T>(this->x + other.x, this->y + other.y, this->z + other.z, this->w + other.w);
	}

	constexpr Vector4f<T> operator-(const Vector4f<T> &other) const
	{
		return Vector4f<T>(this->x - other.x, this->y - other.y, this->z - other.z, this->w - other.w);
	}

	constexpr Vector4f<T> operator*(T scale) const
	{
		return Vector4f<T>(this->x * scale, this->y * scale, this->z * scale, this->w * scale);
	}

	constexpr T dot(const Vector4f<T> &other) const
	{
		return (this->x * other.x) + (this->y * other.y) + (this->z * other.z) + (this->w * other.w);
	}

	constexpr Vector3f<T> getXYZ() const
	{
		return Vector3f<T>(this->x, this->y, this->z);
	}
};

using Double4 = Vector4f<double>;

#endif
