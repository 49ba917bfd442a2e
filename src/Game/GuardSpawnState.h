#ifndef GUARD_SPAWN_STATE_H
#define GUARD_SPAWN_STATE_H

#include <functional>

// The deferred city-guard spawn: armed after a crime, fired by the entity tick when the countdown runs out.
struct GuardSpawnState
{
	double remainingSeconds;        // Infinite while nothing is armed.
	std::function<void()> callback; // Does nothing while nothing is armed.

	GuardSpawnState();

	// Back to idle without running the armed routine.
	void clearQueue();

	// Counts an armed spawn down; when it reaches 0 the spawn goes back to idle and then its routine runs
	// once (so the routine may arm the next one). An idle spawn stays idle.
	void tick(double dt);
};

#endif
