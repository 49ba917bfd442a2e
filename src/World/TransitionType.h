#ifndef TRANSITION_TYPE_H
#define TRANSITION_TYPE_H

enum class TransitionType
{
	None = -1,
	CityGate = 0,
	EnterInterior = 1,
	ExitInterior = 2,
	InteriorLevelChange = 3
};

#endif
