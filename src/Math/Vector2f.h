#ifndef VECTOR2F_H
#define VECTOR2F_H

#include <cmath>

#include "Constants.h"

template<typename T>
struct Vector2f
{
	static const Vector2f<T> Zero;

	T x, y;

	constexpr Vector2f()
		: x(0), y(0) { }

	constexpr Vector2f(T x, T y)
		: x(x), y(y) { }

	constexpr bool operator==(const Vector2f<T> &other) const = default;

	constexpr Vector2f<T> operator+(const Vector2f<T> &other) const
	{
		return Vector2f<T>(this->x + other.x, this->y + other.y);
	}

	constexpr Vector2f<T> operator-(const Vector2f<T> &other) const
	{
		return Vector2f<T>(this->x - other.x, this->y - other.y);
	}

	constexpr Vector2f<T> operator-() const
	{
		return Vector2f<T>(-this->x, -this->y);
	}

	constexpr Vector2f<T> operator*(T scale) const
	{
		return Vector2f<T>(this->x * scale, this->y * scale);
	}

	constexpr Vector2f<T> operator/(T divisor) const
	{
		return Vector2f<T>(this->x / divisor, this->y / divisor);
	}

	constexpr Vector2f<T> &operator+=(const Vector2f<T> &other)
	{
		*this = *this + other;
		return *this;
	}

	constexpr Vector2f<T> &operator-=(const Vector2f<T> &other)
	{
		*this = *this - other;
		return *this;
	}

	constexpr T dot(const Vector2f<T> &other) const
	{
		return (this->x * other.x) + (this->y * other.y);
	}

	// The z component of the 3D cross product of the two vectors lying in the XY plane.
	constexpr T cross(const Vector2f<T> &other) const
	{
		return (this->x * other.y) - (this->y * other.x);
	}

	T lengthSquared() const
	{
		return this->dot(*this);
	}

	T length() const
	{
		return std::sqrt(this->lengthSquared());
	}

	// No guard for zero length: the components become non-finite.
	Vector2f<T> normalized() const
	{
		const T lengthRecip = static_cast<T>(1) / this->length();
		return Vector2f<T>(this->x * lengthRecip, this->y * lengthRecip);
	}

	bool isNormalized() const
	{
		return std::abs(this->length() - static_cast<T>(1)) < static_cast<T>(Constants::EPSILON);
	}
};

template<typename T>
inline const Vector2f<T> Vector2f<T>::Zero = Vector2f<T>(0, 0);

using Double2 = Vector2f<double>;

#endif
