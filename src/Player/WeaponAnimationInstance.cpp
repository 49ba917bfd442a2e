#include <algorithm>
#include <cmath>

#include "WeaponAnimationInstance.h"

#include "debug/Debug.h"

WeaponAnimationInstance::WeaponAnimationInstance()
{
	this->stateTargetSeconds.fill(0.0);
	this->clear();
}

void WeaponAnimationInstance::clear()
{
	this->currentSeconds = 0.0;
	this->targetSeconds = 0.0;
	this->progressPercent = 0.0;
	this->currentStateIndex = -1;
	this->nextStateIndex = -1;
	this->stateCount = 0;
}

void WeaponAnimationInstance::addState(double seconds)
{
	if (this->stateCount >= WeaponAnimationDefinition::MAX_STATES)
	{
		DebugLogError("Can't add any more states.");
		return;
	}

	this->stateTargetSeconds[this->stateCount] = seconds;
	this->stateCount++;
}

void WeaponAnimationInstance::setStateIndex(int index)
{
	DebugAssert(index >= 0);
	DebugAssert(index < this->stateCount);
	this->currentSeconds = 0.0;
	this->targetSeconds = this->stateTargetSeconds[index];
	this->progressPercent = 0.0;
	this->currentStateIndex = index;
}

void WeaponAnimationInstance::setNextStateIndex(int index)
{
	this->nextStateIndex = index;
}

void WeaponAnimationInstance::update(double dt)
{
	if (this->targetSeconds <= 0.0)
	{
		this->currentSeconds = 0.0;
		this->progressPercent = 0.0;
		return;
	}

	this->currentSeconds += dt;
	this->progressPercent = std::clamp(this->currentSeconds / this->targetSeconds, 0.0, 1.0);
	if (this->progressPercent < 1.0)
	{
		return;
	}

	if (this->nextStateIndex < 0)
	{
		// Repeats; the progress shows the end for this one frame.
		this->currentSeconds = std::fmod(this->currentSeconds, this->targetSeconds);
	}
	else
	{
		// The time beyond the end of the finished state is dropped.
		this->setStateIndex(this->nextStateIndex);
		this->nextStateIndex = -1;
	}
}
