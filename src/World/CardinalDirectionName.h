#ifndef CARDINAL_DIRECTION_NAME_H
#define CARDINAL_DIRECTION_NAME_H

enum class CardinalDirectionName
{
	North = 0,
	NorthEast = 1,
	East = 2,
	SouthEast = 3,
	South = 4,
	SouthWest = 5,
	West = 6,
	NorthWest = 7
};

#endif
