#ifndef DOVRA_DOOR_TYPE_H
#define DOVRA_DOOR_TYPE_H

// How a door opens.
enum class DovraDoorType
{
	Swinging = 0,
	Sliding = 1,
	Raising = 2,
	Splitting = 3
};

#endif
