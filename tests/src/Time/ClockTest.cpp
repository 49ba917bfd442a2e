#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "Assets/ExeData.h"
#include "Time/Clock.h"
#include "Time/ClockLibrary.h"
#include "Time/Date.h"
#include "Time/DovraClockUtils.h"
#include "Time/DovraDateUtils.h"

#include "debug/Debug.h"
#include "kit/TempDirectory.h"
#include "kit/TestPatterns.h"

namespace
{
	using TestKit::captureStderr;

	Clock makeClock(int hours, int minutes, int seconds, double fraction = 0.0)
	{
		Clock clock;
		clock.init(hours, minutes, seconds);
		clock.currentSecond = fraction;
		return clock;
	}

	std::string shippedClocksPath()
	{
		return std::string(GREYVAULT_SOURCE_DIR) + "/data/Clocks.txt";
	}
}

TEST(Clock, TotalSecondsIncludeTheFraction)
{
	const Clock clock = makeClock(5, 59, 59, 0.9);
	EXPECT_DOUBLE_EQ(clock.getTotalSeconds(), 5.0 * 3600.0 + 59.0 * 60.0 + 59.0 + 0.9);

	Clock later = makeClock(23, 59, 59, 0.5);
	later.init(1, 2, 3);
	EXPECT_EQ(later.currentSecond, 0.0);
	EXPECT_DOUBLE_EQ(later.getTotalSeconds(), 3723.0);
}

TEST(ClockDeathTest, InitRejectsOutOfRangeValues)
{
	Debug::setMessageBoxEnabled(false);
	const struct
	{
		int h, m, s;
		const char *pattern;
	} cases[] =
	{
		{ 24, 0, 0, "Assertion failed: hours < 24" },
		{ -1, 0, 0, "Assertion failed: hours >= 0" },
		{ 0, 60, 0, "Assertion failed: minutes < 60" },
		{ 0, 0, -1, "Assertion failed: seconds >= 0" },
		{ 0, 0, 60, "Assertion failed: seconds < 60" },
	};

	for (const auto &c : cases)
	{
		EXPECT_EXIT({ Clock clock; clock.init(c.h, c.m, c.s); }, testing::ExitedWithCode(1), c.pattern);
	}
}

TEST(ClockLibrary, BadEntriesAreLoggedAndLeftUnnamed)
{
	const struct
	{
		const char *key;
		const char *value;
		const char *errorLine; // Empty when the entry loads.
	} cases[] =
	{
		{ "First", "1,2,3", "" },
		{ "TwoParts", "21,0", "Error: Invalid clock value \"21,0\".\n" },
		{ "FourParts", "21,0,0,0", "Error: Invalid clock value \"21,0,0,0\".\n" },
		{ "TrailingLetter", "21,0,5x", "" },
		{ "SpaceAfterComma", "21, 0,0", "Error: Couldn't parse clock value \"21, 0,0\".\n" },
		{ "NoDigits", "21,-,0", "Error: Couldn't parse clock value \"21,-,0\".\n" },
		{ "TooBig", "2147483648,0,0", "Error: Couldn't parse clock value \"2147483648,0,0\".\n" },
		{ "HourOutOfRange", "24,0,0", "Warning: Clock value \"24,0,0\" out of range.\n" },
		{ "Negative", "-1,0,0", "Warning: Clock value \"-1,0,0\" out of range.\n" },
		{ "Last", "23,59,59", "" },
	};

	std::string text = "[Clocks]\n";
	for (const auto &c : cases)
	{
		text += std::string(c.key) + "=" + c.value + "\n";
	}

	ClockLibrary library;
	bool success = false;
	const std::string log = captureStderr([&]() { success = library.initFromText(text, "Clocks.txt"); });
	ASSERT_TRUE(success);
	ASSERT_EQ(library.getClockCount(), static_cast<int>(std::size(cases)));

	std::string expectedLog;
	for (const auto &c : cases)
	{
		if (std::string(c.errorLine).empty())
		{
			continue;
		}

		EXPECT_NE(log.find(c.errorLine), std::string::npos) << c.key;
		expectedLog += c.errorLine;
	}

	// One line per bad entry and nothing else.
	EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), std::count(expectedLog.begin(), expectedLog.end(), '\n'));

	const Clock &trailing = library.getClock("TrailingLetter");
	EXPECT_EQ(trailing.hours, 21);
	EXPECT_EQ(trailing.seconds, 5);
	EXPECT_EQ(library.getClock("Last").getTotalSeconds(), 86399.0);

	// A failed entry can't be found: the lookup reports it and answers with the first clock.
	for (const char *name : { "TwoParts", "SpaceAfterComma", "HourOutOfRange", "" })
	{
		const Clock *found = nullptr;
		const std::string lookupLog = captureStderr([&]() { found = &library.getClock(name); });
		EXPECT_EQ(found, &library.getClock("First")) << name;
		EXPECT_NE(lookupLog.find("Error: Couldn't find clock \"" + std::string(name) + "\".\n"), std::string::npos);
	}
}

TEST(ClockLibrary, LookupIsCaseInsensitiveButNotByPrefix)
{
	ClockLibrary library;
	ASSERT_TRUE(library.initFromText("[Clocks]\nMidnight=0,0,0\nLamppostActivate=18,0,0\n", "Clocks.txt"));
	EXPECT_EQ(library.getClock("lamppostactivate").hours, 18);
	EXPECT_EQ(library.getClock("LAMPPOSTACTIVATE").hours, 18);

	const Clock *found = nullptr;
	const std::string log = captureStderr([&]() { found = &library.getClock("Lamppost"); });
	EXPECT_EQ(found->hours, 0);
	EXPECT_NE(log.find("Error: Couldn't find clock \"Lamppost\".\n"), std::string::npos);
}

TEST(ClockLibrary, MissingFileFailsWithItsName)
{
	TestKit::TempDirectory folder;
	const std::string path = folder.getPath() + "/Missing.txt";
	ClockLibrary library;
	bool success = true;
	const std::string log = captureStderr([&]() { success = library.init(path.c_str()); });
	EXPECT_FALSE(success);
	EXPECT_NE(log.find("Error: Couldn't init KeyValueFile \"" + path + "\".\n"), std::string::npos);
}

TEST(ClockLibraryDeathTest, EmptyLibraryOrFileWithoutSectionsIsFatal)
{
	Debug::setMessageBoxEnabled(false);
	EXPECT_EXIT({ ClockLibrary library; library.getClock("Noon"); }, testing::ExitedWithCode(1),
		"Assertion failed: this->isValid\\(\\)");
	EXPECT_EXIT({ ClockLibrary library; library.initFromText("# nothing\n", "Clocks.txt"); },
		testing::ExitedWithCode(1), "Index '0' out of bounds.");
}

TEST(ClockLibrary, ShippedFileDefinesEveryNameCleanly)
{
	ClockLibrary library;
	bool success = false;
	const std::string log = captureStderr([&]() { success = library.init(shippedClocksPath().c_str()); });
	ASSERT_TRUE(success);
	EXPECT_EQ(log, "");

	for (const char *name : DovraClockUtils::AllNames)
	{
		const std::string lookupLog = captureStderr([&]() { library.getClock(name); });
		EXPECT_EQ(lookupLog, "") << name;
	}

	// The shipped times must keep the rules sensible: night around midnight, day around noon.
	const Clock midnight = makeClock(0, 0, 0);
	const Clock noon = makeClock(12, 0, 0);
	EXPECT_TRUE(DovraClockUtils::nightLightsAreActive(midnight, library));
	EXPECT_FALSE(DovraClockUtils::nightLightsAreActive(noon, library));
	EXPECT_TRUE(DovraClockUtils::nightMusicIsActive(midnight, library));
	EXPECT_FALSE(DovraClockUtils::nightMusicIsActive(noon, library));
	EXPECT_FALSE(DovraClockUtils::isDaytimeFogActive(midnight, library));
	EXPECT_TRUE(DovraClockUtils::isDaytimeFogActive(noon, library));
}

TEST(DovraClockUtils, PredicatesAtTheirBoundaries)
{
	ClockLibrary library;
	ASSERT_TRUE(library.initFromText(
		"[Clocks]\n"
		"LamppostActivate=18,0,0\nLamppostDeactivate=6,0,0\n"
		"MusicSwitchToNight=19,30,0\nMusicSwitchToDay=6,30,0\n"
		"AmbientBrighteningEnd=7,0,0\nAmbientDimmingStart=17,0,0\n", "Clocks.txt"));

	const struct
	{
		Clock clock;
		bool lights, music, fog;
	} cases[] =
	{
		{ makeClock(5, 59, 59, 0.9), true, true, false },
		{ makeClock(6, 0, 0), false, true, false },
		{ makeClock(6, 30, 0), false, false, false },
		{ makeClock(7, 0, 0), false, false, true },
		{ makeClock(16, 59, 59, 0.9), false, false, true },
		{ makeClock(17, 0, 0), false, false, false },
		{ makeClock(17, 59, 59, 0.9), false, false, false },
		{ makeClock(18, 0, 0), true, false, false },
		{ makeClock(19, 30, 0), true, true, false },
		{ makeClock(0, 0, 0), true, true, false },
	};

	for (const auto &c : cases)
	{
		const double t = c.clock.getTotalSeconds();
		EXPECT_EQ(DovraClockUtils::nightLightsAreActive(c.clock, library), c.lights) << t;
		EXPECT_EQ(DovraClockUtils::nightMusicIsActive(c.clock, library), c.music) << t;
		EXPECT_EQ(DovraClockUtils::isDaytimeFogActive(c.clock, library), c.fog) << t;
	}
}

TEST(DovraDateUtils, DateSentenceFillsTheTemplateInOrder)
{
	ExeData exeData;
	exeData.status.date = "Today is %s, the %u%s of %s in the year %d";
	for (int i = 0; i < 7; i++)
	{
		exeData.calendar.weekdayNames[i] = "Weekday" + std::to_string(i);
	}

	for (int i = 0; i < 12; i++)
	{
		exeData.calendar.monthNames[i] = "Month" + std::to_string(i);
	}

	const struct
	{
		int day;
		const char *dayText;
		const char *weekday;
	} cases[] =
	{
		{ 0, "1st", "Weekday0" }, { 1, "2nd", "Weekday1" }, { 2, "3rd", "Weekday2" }, { 3, "4th", "Weekday3" },
		{ 10, "11th", "Weekday3" }, { 11, "12th", "Weekday4" }, { 12, "13th", "Weekday5" }, { 20, "21st", "Weekday6" },
		{ 21, "22nd", "Weekday0" }, { 22, "23rd", "Weekday1" }, { 29, "30th", "Weekday1" },
	};

	for (const auto &c : cases)
	{
		const Date date(389, 11, c.day);
		const std::string expected = std::string("Today is ") + c.weekday + ", the " + c.dayText +
			" of Month11 in the year 389";
		EXPECT_EQ(DovraDateUtils::makeDateString(date, exeData), expected);
	}
}

TEST(DovraDateUtilsDeathTest, NegativeDayOrLateMonthIsFatal)
{
	Debug::setMessageBoxEnabled(false);
	EXPECT_EXIT({ ExeData exeData; DovraDateUtils::makeDateString(Date(1, 0, -1), exeData); },
		testing::ExitedWithCode(1), "Index '-1' out of bounds.");
	EXPECT_EXIT({ ExeData exeData; DovraDateUtils::makeDateString(Date(1, 12, 0), exeData); },
		testing::ExitedWithCode(1), "Index '12' out of bounds.");
}

TEST(Date, IncrementRollsMonthAndYear)
{
	Date date(389, 11, 28);
	date.incrementDay();
	EXPECT_EQ(date.day, 29);
	date.incrementDay();
	EXPECT_EQ(date.day, 0);
	EXPECT_EQ(date.month, 0);
	EXPECT_EQ(date.year, 390);
}
