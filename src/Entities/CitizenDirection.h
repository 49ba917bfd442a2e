#ifndef CITIZEN_DIRECTION_H
#define CITIZEN_DIRECTION_H

#include <array>

#include "Math/Vector3f.h"
#include "World/CardinalDirectionName.h"

// A way a citizen walks: along one axis, named by its compass direction.
struct CitizenDirection
{
	CardinalDirectionName name;
	Double3 direction;
};

constexpr std::array<CitizenDirection, 4> CitizenDirections = { CitizenDirection { CardinalDirectionName::North, Double3(-1.0, 0.0, 0.0) },
	                                                            CitizenDirection { CardinalDirectionName::East, Double3(0.0, 0.0, -1.0) },
	                                                            CitizenDirection { CardinalDirectionName::South, Double3(1.0, 0.0, 0.0) },
	                                                            CitizenDirection { CardinalDirectionName::West, Double3(0.0, 0.0, 1.0) } };

#endif
