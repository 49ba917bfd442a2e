#ifndef FRAME_LOOP_HOST_H
#define FRAME_LOOP_HOST_H

#include <cstdint>
#include <functional>

#include "FrameStage.h"

// What the frame loop asks of the machine: the steady clock, sleeping and yielding the processor. The
// real host asks the operating system; tests hand in their own clock to drive the pacing, and a stage
// hook to act inside a frame.
struct FrameLoopHost
{
	std::function<int64_t()> getNanoseconds; // A steady clock.
	std::function<void(int64_t nanoseconds)> sleepFor; // Returns at once for 0 or less.
	std::function<void()> yield;

	// Called inside each stage's guard before the stage runs; empty in the program.
	std::function<void(FrameStage stage)> onStageBegin;

	static FrameLoopHost makeSystem();
};

#endif
