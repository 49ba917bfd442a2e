#ifndef WEAPON_ANIMATION_INSTANCE_H
#define WEAPON_ANIMATION_INSTANCE_H

#include <array>

#include "WeaponAnimationDefinition.h"

// The playback of the weapon in the player's hand. Its states mirror the definition's in order. A state with
// a next state plays once and hands over; one without repeats.
struct WeaponAnimationInstance
{
	std::array<double, WeaponAnimationDefinition::MAX_STATES> stateTargetSeconds;
	double currentSeconds;
	double targetSeconds;
	double progressPercent; // 0 to 1 through the current state.
	int currentStateIndex;  // -1 for none.
	int nextStateIndex;     // -1 for none.
	int stateCount;

	WeaponAnimationInstance();

	void clear();

	// A full instance logs an error and adds nothing.
	void addState(double seconds);

	// A bad index is fatal. The next state stays as it was.
	void setStateIndex(int index);
	void setNextStateIndex(int index);

	// A state of no length ("Sheathed") has nothing to play: its progress stays 0 and it never finishes or
	// hands over.
	void update(double dt);
};

#endif
