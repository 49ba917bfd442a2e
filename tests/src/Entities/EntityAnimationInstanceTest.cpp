#include <string>

#include "gtest/gtest.h"

#include "Entities/EntityAnimationInstance.h"
#include "debug/Debug.h"
#include "kit/TestPatterns.h"

TEST(EntityAnimationInstanceTest, UpdateWrapsLoopingStatesAndStopsOthersAtTheirEnd)
{
	struct Case
	{
		const char *name;
		double seconds;
		bool isLooping;
		double dt;
		double expectedSeconds, expectedProgress;
	};

	const Case cases[] = {
		{ "looping, 2.5 passes", 1.0, true, 2.5, 0.5, 0.5 },
		{ "not looping, past the end", 1.0, false, 2.5, 1.0, 1.0 },
		{ "not looping, halfway", 2.0, false, 0.5, 0.5, 0.25 },
		// A state of no length shows its one keyframe: finished when it doesn't loop, at its start when it does.
		{ "0 seconds, not looping", 0.0, false, 0.1, 0.0, 1.0 },
		{ "0 seconds, looping", 0.0, true, 0.1, 0.0, 0.0 },
	};

	for (const Case &c : cases)
	{
		EntityAnimationInstance instance;
		instance.addState(99.0, true);
		instance.addState(c.seconds, c.isLooping);
		instance.setStateIndex(1);
		EXPECT_EQ(1, instance.currentStateIndex) << c.name;
		EXPECT_EQ(c.isLooping, instance.isLooping) << c.name;
		instance.update(c.dt);
		EXPECT_DOUBLE_EQ(c.expectedSeconds, instance.currentSeconds) << c.name;
		EXPECT_DOUBLE_EQ(c.expectedProgress, instance.progressPercent) << c.name;
	}
}

TEST(EntityAnimationInstanceTest, SettingAStateRestartsIt)
{
	EntityAnimationInstance instance;
	instance.addState(1.0, false);
	instance.addState(4.0, true);
	instance.setStateIndex(0);
	instance.update(0.75);
	instance.setStateIndex(1);
	EXPECT_EQ(0.0, instance.currentSeconds);
	EXPECT_EQ(0.0, instance.progressPercent);
	EXPECT_EQ(4.0, instance.targetSeconds);
	instance.update(5.0);
	EXPECT_DOUBLE_EQ(0.25, instance.progressPercent);
}

TEST(EntityAnimationInstanceTest, AFullInstanceRefusesStatesAndBadIndicesAreFatal)
{
	EntityAnimationInstance instance;
	for (int i = 0; i < EntityAnimationDefinition::MAX_STATES; i++)
	{
		instance.addState(1.0 + i, false);
	}

	const std::string log = TestKit::captureStderr([&]() { instance.addState(50.0, true); });
	EXPECT_NE(std::string::npos, log.find("Error: Can't add any more states.")) << log;
	EXPECT_EQ(EntityAnimationDefinition::MAX_STATES, instance.stateCount);

	Debug::setMessageBoxEnabled(false);
	EXPECT_EXIT(instance.setStateIndex(8), testing::ExitedWithCode(1), TestKit::escapeRegex("index < this->stateCount"));
	EXPECT_EXIT(instance.setStateIndex(-1), testing::ExitedWithCode(1), TestKit::escapeRegex("index >= 0"));
}
