#ifndef ANIMATION_STATE_H
#define ANIMATION_STATE_H

#include <functional>

// A timer of a screen's animation: elapsed seconds towards a target, either wrapping round (looping) or
// stopping at the target with a call of its completion function.
struct AnimationState
{
	double targetSeconds;
	double currentSeconds;
	bool isLooping;
	std::function<void()> onFinished;

	AnimationState();

	// Elapsed 0 and a completion function that does nothing.
	void init(double targetSeconds, bool isLooping);

	// Looping: elapsed = (elapsed + dt) modulo the target. Otherwise dt is added while below the target and the
	// completion function runs once on reaching it.
	void update(double dt);

	// min(elapsed / target, 1); 1 for a target of 0 or less.
	double getPercent() const;
};

#endif
