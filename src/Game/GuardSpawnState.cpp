#include <cmath>
#include <limits>
#include <utility>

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

void GuardSpawnState::tick(double dt)
{
	if (!std::isfinite(this->remainingSeconds))
	{
		return;
	}

	this->remainingSeconds -= dt;
	if (this->remainingSeconds <= 0.0)
	{
		const std::function<void()> armedCallback = std::move(this->callback);
		this->clearQueue();
		armedCallback();
	}
}
