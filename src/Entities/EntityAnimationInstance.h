#ifndef ENTITY_ANIMATION_INSTANCE_H
#define ENTITY_ANIMATION_INSTANCE_H

#include <array>

#include "EntityAnimationDefinition.h"

// The playback state of one animated entity. Its states mirror the definition's in order, so an instance state
// index is a definition state index.
struct EntityAnimationInstance
{
	std::array<double, EntityAnimationDefinition::MAX_STATES> stateTargetSeconds;
	std::array<bool, EntityAnimationDefinition::MAX_STATES> stateIsLooping;
	double currentSeconds;
	double targetSeconds;
	double progressPercent; // 0 to 1 through the current state.
	int currentStateIndex;
	int stateCount;
	bool isLooping;

	EntityAnimationInstance();

	// A full instance logs an error and adds nothing.
	void addState(double targetSeconds, bool isLooping);

	// A bad index is fatal.
	void setStateIndex(int index);

	// A looping state wraps around, any other stops at its end with progress 1. A state of no length has nothing
	// to play: it reports the end (1) when not looping, so that it counts as finished, and the start (0) when
	// looping; either way its one keyframe shows.
	void update(double dt);
};

#endif
