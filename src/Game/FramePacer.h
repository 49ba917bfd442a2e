#ifndef FRAME_PACER_H
#define FRAME_PACER_H

#include <cstdint>

#include "FrameLoopHost.h"

// Holds the frame loop to the option TargetFPS. It sleeps for only half of the expected wait, because a
// sleep may overshoot, and spends the rest reading the clock and yielding the processor.
class FramePacer
{
public:
	static constexpr int64_t NANOSECONDS_PER_SECOND = 1000000000;

	// One frame at 15 frames per second, the lowest rate TargetFPS admits; no world step is longer.
	static constexpr int64_t MAX_DELTA_NANOSECONDS = 66666666;

	static constexpr double PHYSICS_STEP_SECONDS = 1.0 / 240.0;
private:
	FrameLoopHost host;
	int64_t previousNanoseconds; // When the previous frame began.
public:
	// The clock's reading now counts as the start of the previous frame.
	explicit FramePacer(const FrameLoopHost &host);

	// Waits until a frame of the target rate has passed since the previous one began and returns the
	// duration measured (a frame that already took longer returns at once with its own duration).
	int64_t waitForNextFrame(int targetFPS);

	// The time step the world advances by: the measured duration, at most MAX_DELTA_NANOSECONDS.
	static double makeDeltaTime(int64_t elapsedNanoseconds);

	// Physics steps of at most 1/240 s each that cover the time step.
	static int makePhysicsStepCount(double deltaTime);
};

#endif
