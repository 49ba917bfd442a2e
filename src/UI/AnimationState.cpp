#include <algorithm>
#include <cmath>

#include "AnimationState.h"

AnimationState::AnimationState() : targetSeconds(0.0), currentSeconds(0.0), isLooping(false), onFinished([]() {}) {}

void AnimationState::init(double targetSeconds, bool isLooping)
{
	this->targetSeconds = targetSeconds;
	this->currentSeconds = 0.0;
	this->isLooping = isLooping;
	this->onFinished = []() {};
}

void AnimationState::update(double dt)
{
	if (this->isLooping)
	{
		// A target of 0 would make the remainder NaN.
		if (this->targetSeconds > 0.0)
		{
			this->currentSeconds = std::fmod(this->currentSeconds + dt, this->targetSeconds);
		}

		return;
	}

	if (this->currentSeconds < this->targetSeconds)
	{
		this->currentSeconds += dt;
		if (this->currentSeconds >= this->targetSeconds)
		{
			this->onFinished();
		}
	}
}

double AnimationState::getPercent() const
{
	if (this->targetSeconds <= 0.0)
	{
		return 1.0;
	}

	return std::min(this->currentSeconds / this->targetSeconds, 1.0);
}
