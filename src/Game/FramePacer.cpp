#include <algorithm>
#include <cmath>

#include "FramePacer.h"

#include "debug/Debug.h"

FramePacer::FramePacer(const FrameLoopHost &host)
	: host(host)
{
	this->previousNanoseconds = this->host.getNanoseconds();
}

int64_t FramePacer::waitForNextFrame(int targetFPS)
{
	DebugAssert(targetFPS > 0);
	const int64_t frameNanoseconds = NANOSECONDS_PER_SECOND / targetFPS;
	const int64_t now = this->host.getNanoseconds();
	int64_t elapsed = now - this->previousNanoseconds;
	const int64_t remaining = frameNanoseconds - elapsed;
	if (remaining <= 0)
	{
		this->previousNanoseconds = now;
		return elapsed;
	}

	// A thousandth of the frame so far comes off the wait.
	const int64_t wait = remaining - (elapsed / 1000);
	this->host.sleepFor(wait / 2);
	while ((this->host.getNanoseconds() - now) <= wait)
	{
		this->host.yield();
	}

	const int64_t end = this->host.getNanoseconds();
	elapsed = end - this->previousNanoseconds;
	this->previousNanoseconds = end;
	return elapsed;
}

double FramePacer::makeDeltaTime(int64_t elapsedNanoseconds)
{
	return std::min(static_cast<double>(elapsedNanoseconds), static_cast<double>(MAX_DELTA_NANOSECONDS)) /
		static_cast<double>(NANOSECONDS_PER_SECOND);
}

int FramePacer::makePhysicsStepCount(double deltaTime)
{
	return static_cast<int>(std::ceil(deltaTime / PHYSICS_STEP_SECONDS));
}
