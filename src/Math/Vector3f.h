#ifndef VECTOR3F_H
#define VECTOR3F_H

#include <cmath>

#include "Constants.h"

template<typename T>
struct Vector3f
{
	static const Vector3f<T> Zero;
	static const Vector3f<T> UnitX;
	static const Vector3f<T> UnitY;
	static const Vector3f<T> UnitZ;

	T x, y, z;

	constexpr Vector3f()
		: x(0), y(0), z(0) { }

	constexpr Vector3f(T x, T y, T z)
		: x(x), y(y), z(z) { }

	constexpr bool operator==(const Vector3f<T> &other) const = default;

	constexpr Vector3f<T> operator+(const Vector3f<T> &other) const
	{
		return Vector3f<T>(this->x + other.x, this->y + other.y, this->z + other.z);
	}

	constexpr Vector3f<T> operator-(const Vector3f<T> &other) const
	{
		return Vector3f<T>(this->x - other.x, this->y - other.y, this->z - other.z);
	}

	constexpr Vector3f<T> operator-() const
	{
		return Vector3f<T>(-this->x, -this->y, -this->z);
	}

	constexpr Vector3f<T> operator*(T scale) const
	{
		return Vector3f<T>(this->x * scale, this->y * scale, this->z * scale);
	}

	constexpr Vector3f<T> operator/(T divisor) const
	{
		return Vector3f<T>(this->x / divisor, this->y / divisor, this->z / divisor);
	}

	constexpr Vector3f<T> &operator+=(const Vector3f<T> &other)
	{
		*this = *this + other;
		return *this;
	}

	constexpr Vector3f<T> &operator-=(const Vector3f<T> &other)
	{
		*this = *this - other;
		return *this;
	}

	constexpr T dot(const Vector3f<T> &other) const
	{
		return (this->x * other.x) + (this->y * other.y) + (this->z * other.z);
	}

	constexpr Vector3f<T> cross(const Vector3f<T> &other) const
	{
		return Vector3f<T>(
			(this->y * other.z) - (this->z * other.y),
			(this->z * other.x) - (this->x * other.z),
			(this->x * other.y) - (this->y * other.x));
	}

	T lengthSquared() const
	{
		return this->dot(*this);
	}

	T length() const
	{
		return std::sqrt(this->lengthSquared());
	}

	// Multiplies by the reciprocal of the length. No guard for zero length: the components become non-finite.
	Vector3f<T> normalized() const
	{
		const T lengthRecip = static_cast<T>(1) / this->length();
		return Vector3f<T>(this->x * lengthRecip, this->y * lengthRecip, this->z * lengthRecip);
	}

	bool isNormalized() const
	{
		return std::abs(this->length() - static_cast<T>(1)) < static_cast<T>(Constants::EPSILON);
	}
};

template<typename T>
inline const Vector3f<T> Vector3f<T>::Zero = Vector3f<T>(0, 0, 0);

template<typename T>
inline const Vector3f<T> Vector3f<T>::UnitX = Vector3f<T>(1, 0, 0);

template<typename T>
inline const Vector3f<T> Vector3f<T>::UnitY = Vector3f<T>(0, 1, 0);

template<typename T>
inline const Vector3f<T> Vector3f<T>::UnitZ = Vector3f<T>(0, 0, 1);

using Double3 = Vector3f<double>;

#endif
