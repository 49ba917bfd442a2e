#include <limits>

#include "GuardSpawnState.h"

GuardSpawnState::GuardSpawnState()
{
	this->clearQueue();
}

void GuardSpawnState::clearQueue()
{
	this->remainingSeconds = std::numeric_limits<double>::infinity();
	this->callback = []() {};
}
