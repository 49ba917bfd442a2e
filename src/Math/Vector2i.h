#ifndef VECTOR2I_H
#define VECTOR2I_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "debug/Debug.h"

template<typename T>
struct Vector2i
{
	static const Vector2i<T> Zero;

	T x, y;

	constexpr Vector2i()
		: x(0), y(0) { }

	constexpr Vector2i(T x, T y)
		: x(x), y(y) { }

	constexpr bool operator==(const Vector2i<T> &other) const = default;

	constexpr Vector2i<T> operator+(const Vector2i<T> &other) const
	{
		return Vector2i<T>(this->x + other.x, this->y + other.y);
	}

	constexpr Vector2i<T> operator-(const Vector2i<T> &other) const
	{
		return Vector2i<T>(this->x - other.x, this->y - other.y);
	}

	constexpr Vector2i<T> operator-() const
	{
		return Vector2i<T>(-this->x, -this->y);
	}

	constexpr Vector2i<T> operator*(T scale) const
	{
		return Vector2i<T>(this->x * scale, this->y * scale);
	}

	constexpr Vector2i<T> &operator+=(const Vector2i<T> &other)
	{
		*this = *this + other;
		return *this;
	}

	constexpr Vector2i<T> &operator-=(const Vector2i<T> &other)
	{
		*this = *this - other;
		return *this;
	}

	std::string toString() const
	{
		return Debug::stringFormat("%d, %d", static_cast<int>(this->x), static_cast<int>(this->y));
	}
};

template<typename T>
inline const Vector2i<T> Vector2i<T>::Zero = Vector2i<T>(0, 0);

using Int2 = Vector2i<int>;

namespace MathHash
{
	constexpr uint64_t GOLDEN_RATIO = 0x9E3779B9;

	// One step of the boost-style combine over sign-extended components, in 64 bits.
	constexpr uint64_t combine(uint64_t hash, int component)
	{
		const uint64_t value = static_cast<uint64_t>(static_cast<int64_t>(component));
		return hash ^ (value + GOLDEN_RATIO + (hash << 6) + (hash >> 2));
	}

	constexpr uint64_t start(int component)
	{
		return static_cast<uint64_t>(static_cast<int64_t>(component)) + GOLDEN_RATIO;
	}
}

template<>
struct std::hash<Vector2i<int>>
{
	size_t operator()(const Vector2i<int> &v) const
	{
		return static_cast<size_t>(MathHash::combine(MathHash::start(v.x), v.y));
	}
};

#endif
