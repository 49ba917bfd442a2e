#include "gtest/gtest.h"

#include "Rendering/DovraRenderUtils.h"
#include "Time/Clock.h"
#include "Time/ClockLibrary.h"

#include "debug/Debug.h"

namespace
{
	// Brightening 6:00 to 6:30, dimming 18:00 to 18:45.
	constexpr double BrighteningStart = 6.0 * 3600.0;
	constexpr double BrighteningEnd = 6.5 * 3600.0;
	constexpr double DimmingStart = 18.0 * 3600.0;
	constexpr double DimmingEnd = 18.75 * 3600.0;

	double getAmbient(double timeSeconds, int mapType, bool isFoggy)
	{
		return DovraRenderUtils::getAmbientPercent(timeSeconds, mapType, isFoggy, BrighteningStart, BrighteningEnd, DimmingStart, DimmingEnd);
	}
}

TEST(DovraRenderUtils, AmbientPercentByTimeOfDay)
{
	struct Case
	{
		double timeSeconds;
		double expected;
	};

	const Case cases[] =
	{
		{ 0.0, 0.0 },
		{ BrighteningStart - 0.5, 0.0 },
		{ BrighteningStart, 0.0 },
		{ BrighteningStart + 900.0, 0.5 },
		{ BrighteningEnd - 0.25, 1.0 - (0.25 / 1800.0) }, // Fractions of a second count.
		{ BrighteningEnd, 1.0 },
		{ 12.0 * 3600.0, 1.0 },
		{ DimmingStart, 1.0 }, // The dimming ramp starts at 1.
		{ DimmingStart + 675.0, 0.75 },
		{ DimmingEnd, 0.0 },
		{ 23.9 * 3600.0, 0.0 },
	};

	for (const Case &c : cases)
	{
		EXPECT_DOUBLE_EQ(getAmbient(c.timeSeconds, 1, false), c.expected) << c.timeSeconds;
		EXPECT_DOUBLE_EQ(getAmbient(c.timeSeconds, 2, false), c.expected) << c.timeSeconds;
		EXPECT_EQ(getAmbient(c.timeSeconds, 0, false), 0.0) << "interior at " << c.timeSeconds;
		EXPECT_EQ(getAmbient(c.timeSeconds, 1, true), 0.0) << "fog at " << c.timeSeconds;
	}
}

// The clock form reads the ramps from the clock library by name; the game's clock keeps a fraction of a second.
TEST(DovraRenderUtils, AmbientPercentFromTheGameClock)
{
	ClockLibrary clocks;
	ASSERT_TRUE(clocks.initFromText("[Clocks]\nAmbientBrighteningStart = 6,0,0\nAmbientBrighteningEnd = 6,30,0\n"
		"AmbientDimmingStart = 18,0,0\nAmbientDimmingEnd = 18,45,0\n", "Clocks.txt"));

	Clock clock;
	clock.init(6, 15, 0);
	EXPECT_DOUBLE_EQ(DovraRenderUtils::getAmbientPercent(clock, MapType::City, false, clocks), 0.5);
	EXPECT_EQ(DovraRenderUtils::getAmbientPercent(clock, MapType::Interior, false, clocks), 0.0);
	EXPECT_EQ(DovraRenderUtils::getAmbientPercent(clock, MapType::Wilderness, true, clocks), 0.0);

	clock.init(6, 29, 59);
	clock.currentSecond = 0.75;
	EXPECT_DOUBLE_EQ(DovraRenderUtils::getAmbientPercent(clock, MapType::Wilderness, false, clocks), 1.0 - (0.25 / 1800.0));
	clock.init(18, 33, 45);
	clock.currentSecond = 0.0;
	EXPECT_DOUBLE_EQ(DovraRenderUtils::getAmbientPercent(clock, MapType::City, false, clocks), 0.25);
}

TEST(DovraRenderUtilsDeathTest, UnknownMapTypeIsFatal)
{
	Debug::setMessageBoxEnabled(false);
	EXPECT_EXIT(getAmbient(0.0, 3, false), testing::ExitedWithCode(1), "Assertion failed: Unhandled return: 3\n");
}
