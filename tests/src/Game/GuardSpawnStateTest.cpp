#include <cmath>

#include "gtest/gtest.h"

#include "Game/GuardSpawnState.h"

// A countdown that doesn't move at dt 0 doesn't fire; one that reaches exactly 0 fires in that frame, once,
// and may arm the next spawn from its routine.
TEST(GuardSpawnState, AnArmedSpawnFiresOnceWhenItsCountdownReachesZero)
{
	GuardSpawnState state;
	int fired = 0;
	state.remainingSeconds = 0.5;
	state.callback = [&state, &fired]()
	{
		fired++;
		if (fired == 1)
		{
			state.remainingSeconds = 2.0;
			state.callback = [&fired]() { fired += 10; };
		}
	};

	state.tick(0.0);
	EXPECT_EQ(state.remainingSeconds, 0.5);
	EXPECT_EQ(fired, 0);

	state.tick(0.5);
	EXPECT_EQ(fired, 1);
	EXPECT_EQ(state.remainingSeconds, 2.0);

	state.tick(2.5);
	EXPECT_EQ(fired, 11);
	EXPECT_TRUE(std::isinf(state.remainingSeconds));

	// Idle: nothing counts down and nothing runs.
	state.tick(100.0);
	EXPECT_EQ(fired, 11);
	EXPECT_TRUE(std::isinf(state.remainingSeconds));
}
