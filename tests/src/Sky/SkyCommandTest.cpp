#include <string>

#include "gtest/gtest.h"

#include "kit/CommandRun.h"
#include "kit/TempDirectory.h"

// The developer tool's sky command, run as a developer runs it.
namespace
{
	// The arguments as a developer types them, split at spaces.
	TestKit::CommandRun runSky(const TestKit::TempDirectory &temp, const std::string &arguments)
	{
		return TestKit::CommandRun::run(GREYVAULT_TOOL_PATH, TestKit::CommandRun::splitAtSpaces("sky " + arguments), temp);
	}
} // namespace

TEST(SkyCommand, SameSeedPrintsTheSameSkyOnEveryRun)
{
	TestKit::TempDirectory temp;
	const TestKit::CommandRun first = runSky(temp, "0x1234 0 0 5");
	const TestKit::CommandRun second = runSky(temp, "0x1234 0 0 5");
	ASSERT_EQ(first.status, 0);
	ASSERT_EQ(second.status, 0);
	EXPECT_EQ(first.output, second.output);

	// The hand-checked sky of seed 0x1234 (five land objects, seven clouds, moons on days 5 and 19).
	const char *lines[] = {
		"sky seed 0x00001234, climate 0, weather 0, day 5, 40 stars, stand-in file names\n",
		("land definitions: 5\n  0 ambient LAND01.IMG\n  1 ambient LAND04.IMG\n  2 ambient LAND09.IMG\n  3 ambient LAND10.IMG\n"
		 "  4 ambient LAND05.IMG\n"),
		"land 0 angle -0.331340\n",
		"air 0 angles 3.227496 0.177260\n",
		"moon 0 orbit 0.156250 latitude 15.000000 image 5\nmoon 1 orbit 0.593750 latitude 30.000000 image 19\n",
		"sun 0 latitude 0.130000\n"
	};

	for (const char *line : lines)
	{
		EXPECT_NE(first.output.find(line), std::string::npos) << line << "in:\n" << first.output;
	}

	// Another seed, another sky; a storm brings the six bolts.
	EXPECT_NE(runSky(temp, "0x1235 0 0 5").output, first.output);
	const TestKit::CommandRun storm = runSky(temp, "7 2 2 0 --storm");
	EXPECT_EQ(storm.status, 0);
	EXPECT_NE(storm.output.find("lightning definitions: 6\n"), std::string::npos) << storm.output;
}

TEST(SkyCommand, BadArgumentsPrintUsage)
{
	TestKit::TempDirectory temp;
	EXPECT_EQ(runSky(temp, "").status, 2);
	EXPECT_EQ(runSky(temp, "1 3").status, 2);   // No climate 3.
	EXPECT_EQ(runSky(temp, "1 0 4").status, 2); // No weather 4.
	EXPECT_EQ(runSky(temp, "x 0").status, 2);
	EXPECT_EQ(runSky(temp, "1 0 0 0 0 --land 5").status, 2);
}
