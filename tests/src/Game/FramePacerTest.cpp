#include <cstdint>

#include "gtest/gtest.h"

#include "Game/FramePacer.h"
#include "kit/BootedGame.h"

namespace
{
	constexpr int64_t MILLISECOND = 1000000;
}

TEST(FramePacer, AnEarlyFrameSleepsHalfTheWaitThenYieldsPastIt)
{
	// 60 FPS is 16,666,666 ns a frame; after 5 ms the wait is 16,666,666 - 5,000,000 - 5,000 = 11,661,666.
	TestKit::FakeFrameClock clock;
	FramePacer pacer(clock.makeHost());
	clock.now += 5 * MILLISECOND;

	// Each yield moves the clock by the sleep's length, so the first lands exactly on the wait, which isn't
	// yet past it, and the second goes beyond.
	clock.yieldNanoseconds = 5830833;
	const int64_t elapsed = pacer.waitForNextFrame(60);
	EXPECT_EQ(clock.sleepCount, 1);
	EXPECT_EQ(clock.sleptNanoseconds, 5830833);
	EXPECT_EQ(clock.yieldCount, 2);
	EXPECT_EQ(elapsed, (5 * MILLISECOND) + (3 * 5830833));

	// The next frame is measured from where this one's wait ended.
	clock.now += 20 * MILLISECOND;
	EXPECT_EQ(pacer.waitForNextFrame(60), 20 * MILLISECOND);
}

TEST(FramePacer, ALateFrameStartsTheNextAtOnce)
{
	TestKit::FakeFrameClock clock;
	FramePacer pacer(clock.makeHost());
	clock.now += 20 * MILLISECOND;
	EXPECT_EQ(pacer.waitForNextFrame(60), 20 * MILLISECOND);
	EXPECT_EQ(clock.sleepCount, 0);
	EXPECT_EQ(clock.yieldCount, 0);

	// Exactly one frame long is not early either.
	clock.now += 16666666;
	EXPECT_EQ(pacer.waitForNextFrame(60), 16666666);
	EXPECT_EQ(clock.sleepCount, 0);
}

TEST(FramePacer, TheTimeStepIsCappedAtFifteenFramesPerSecond)
{
	struct StepCase
	{
		int64_t elapsed;
		double deltaTime;
		int physicsSteps;
	};

	const StepCase cases[] =
	{
		{ 200 * MILLISECOND, 0.066666666, 16 },
		{ 66666666, 0.066666666, 16 },
		{ 16600000, 0.0166, 4 },
		{ 4 * MILLISECOND, 0.004, 1 },
		{ 4166666, 0.004166666, 1 }, // Just under one physics step.
		{ 4166667, 0.004166667, 2 }, // Just over.
		{ 0, 0.0, 0 }
	};

	for (const StepCase &stepCase : cases)
	{
		SCOPED_TRACE(stepCase.elapsed);
		const double deltaTime = FramePacer::makeDeltaTime(stepCase.elapsed);
		EXPECT_EQ(deltaTime, stepCase.deltaTime);
		EXPECT_EQ(FramePacer::makePhysicsStepCount(deltaTime), stepCase.physicsSteps);
	}
}
