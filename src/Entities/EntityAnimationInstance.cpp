#include <algorithm>
#include <cmath>

#include "EntityAnimationInstance.h"

#include "debug/Debug.h"

EntityAnimationInstance::EntityAnimationInstance()
{
	this->stateTargetSeconds.fill(0.0);
	this->stateIsLooping.fill(false);
	this->currentSeconds = 0.0;
	this->targetSeconds = 0.0;
	this->progressPercent = 0.0;
	this->currentStateIndex = -1;
	this->stateCount = 0;
	this->isLooping = false;
}

void EntityAnimationInstance::addState(double targetSeconds, bool isLooping)
{
	if (this->stateCount >= EntityAnimationDefinition::MAX_STATES)
	{
		DebugLogError("Can't add any more states.");
		return;
	}

	this->stateTargetSeconds[this->stateCount] = targetSeconds;
	this->stateIsLooping[this->stateCount] = isLooping;
	this->stateCount++;
}

void EntityAnimationInstance::setStateIndex(int index)
{
	DebugAssert(index >= 0);
	DebugAssert(index < this->stateCount);
	this->currentSeconds = 0.0;
	this->targetSeconds = this->stateTargetSeconds[index];
	this->progressPercent = 0.0;
	this->currentStateIndex = index;
	this->isLooping = this->stateIsLooping[index];
}

void EntityAnimationInstance::update(double dt)
{
	if (this->targetSeconds <= 0.0)
	{
		this->currentSeconds = 0.0;
		this->progressPercent = this->isLooping ? 0.0 : 1.0;
		return;
	}

	this->currentSeconds += dt;
	if (this->isLooping)
	{
		this->currentSeconds = std::fmod(this->currentSeconds, this->targetSeconds);
	}
	else
	{
		this->currentSeconds = std::min(this->currentSeconds, this->targetSeconds);
	}

	this->progressPercent = std::clamp(this->currentSeconds / this->targetSeconds, 0.0, 1.0);
}
