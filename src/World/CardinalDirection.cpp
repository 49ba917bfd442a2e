#include <cmath>
#include <string>

#include "CardinalDirection.h"

#include "debug/Debug.h"

namespace
{
	constexpr double DIAGONAL = 0.70710678118654752440; // sin(pi/4).

	// Minimum dot product with a name's direction: the cosine of about 23.6 degrees, a little over half of
	// the 45 degrees between names, so every direction matches at least one.
	constexpr double MATCH_THRESHOLD = 11.0 / 12.0;

	const Double2 DIRECTIONS[CardinalDirection::NAME_COUNT] =
	{
		Double2(-1.0, 0.0), // North
		Double2(-DIAGONAL, -DIAGONAL), // NorthEast
		Double2(0.0, -1.0), // East
		Double2(DIAGONAL, -DIAGONAL), // SouthEast
		Double2(1.0, 0.0), // South
		Double2(DIAGONAL, DIAGONAL), // SouthWest
		Double2(0.0, 1.0), // West
		Double2(-DIAGONAL, DIAGONAL) // NorthWest
	};
}

const Double3 CardinalDirection::North3D(-1.0, 0.0, 0.0);

Double2 CardinalDirection::getDirection(CardinalDirectionName name)
{
	const int index = static_cast<int>(name);
	DebugAssertIndex(index, CardinalDirection::NAME_COUNT);
	return DIRECTIONS[index];
}

CardinalDirectionName CardinalDirection::getDirectionName(const Double2 &direction)
{
	const double lengthSquared = (direction.x * direction.x) + (direction.y * direction.y);
	if (!std::isfinite(lengthSquared) || (lengthSquared == 0.0))
	{
		DebugLogWarningFormat("Invalid CardinalDirection (%s, %s).", std::to_string(direction.x).c_str(),
			std::to_string(direction.y).c_str());
		return CardinalDirectionName::North;
	}

	// Unit vectors are compared as given (so ties resolve exactly); others by their direction, since a
	// long vector would pass the threshold for a neighbouring name first and a short one for none.
	Double2 unitDirection = direction;
	const double length = std::sqrt(lengthSquared);
	if (std::abs(length - 1.0) > 1e-9)
	{
		unitDirection = Double2(direction.x / length, direction.y / length);
	}

	int bestIndex = 0;
	double bestDot = -2.0;
	for (int i = 0; i < CardinalDirection::NAME_COUNT; i++)
	{
		const double dot = (unitDirection.x * DIRECTIONS[i].x) + (unitDirection.y * DIRECTIONS[i].y);
		if (dot >= MATCH_THRESHOLD)
		{
			return static_cast<CardinalDirectionName>(i);
		}

		if (dot > bestDot)
		{
			bestDot = dot;
			bestIndex = i;
		}
	}

	// Only reachable through rounding of a unit vector; the nearest name is the sound answer.
	return static_cast<CardinalDirectionName>(bestIndex);
}
