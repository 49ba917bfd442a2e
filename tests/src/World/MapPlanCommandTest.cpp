#include <string>

#include "gtest/gtest.h"

#include "kit/CommandRun.h"
#include "kit/TempDirectory.h"

// The developer tool's dungeon, city-plan and wild-plan commands, run as a developer runs them.
namespace
{
	// The arguments as a developer types them, split at spaces.
	TestKit::CommandRun runTool(const TestKit::TempDirectory &temp, const std::string &arguments)
	{
		return TestKit::CommandRun::run(GREYVAULT_TOOL_PATH, TestKit::CommandRun::splitAtSpaces(arguments), temp);
	}
} // namespace

TEST(MapPlanCommand, DungeonsOfTheWorkedSeeds)
{
	TestKit::TempDirectory temp;
	const TestKit::CommandRun seed1 = runTool(temp, "dungeon 1 2 2");
	EXPECT_EQ(0, seed1.status);
	EXPECT_EQ("dungeon seed 1, 2 x 2 blocks\n"
	          "levels 2\n"
	          "level 0: stair tile 0, block set 16, blocks 16 18 / 16 23\n"
	          "level 1: stair tile 10, block set 24, blocks 26 26 / 27 24\n"
	          "start point 10.5, 10.5 on level 0\n",
	          seed1.output);

	const TestKit::CommandRun seed100 = runTool(temp, "dungeon 100 2 2 artifact");
	EXPECT_EQ(0, seed100.status);
	EXPECT_EQ("dungeon seed 100, 2 x 2 blocks, artifact\n"
	          "levels 4\n"
	          "level 0: stair tile 1, block set 0, blocks 3 7 / 1 3\n"
	          "level 1: stair tile 11, block set 8, blocks 13 15 / 11 12\n"
	          "level 2: stair tile 10, block set 16, blocks 23 23 / 22 20\n"
	          "level 3: stair tile 1, block set 24, blocks 25 24 / 24 29\n"
	          "start point 10.5, 42.5 on level 0\n",
	          seed100.output);

	for (const char *refused : { "dungeon 1 1 1", "dungeon 1 9 2", "dungeon x 2 2", "dungeon 1 2 2 big" })
	{
		EXPECT_EQ(1, runTool(temp, refused).status) << refused;
	}
}

TEST(MapPlanCommand, SameSeedPrintsTheSamePlan)
{
	TestKit::TempDirectory temp;
	const char *commands[] = { "city-plan 0x00100020 4 0,1,2,3,4,5,6,7,8,9", "city-plan 12345 8",
		                       "wild-plan 0x41424344 1,5,6 7,8 9 10 11,12" };

	for (const char *command : commands)
	{
		SCOPED_TRACE(command);
		const TestKit::CommandRun first = runTool(temp, command);
		const TestKit::CommandRun second = runTool(temp, command);
		EXPECT_EQ(0, first.status);
		EXPECT_EQ(first.output, second.output);
		EXPECT_FALSE(first.output.empty());
	}

	// The village of the worked case: ten reserved cells and the six unique blocks.
	EXPECT_EQ("city seed 0x00100020, 4 blocks per side\n"
	          "reserved reserved reserved reserved\n"
	          "reserved reserved reserved reserved\n"
	          "reserved reserved TSBD10B  NBBD2A\n"
	          "EQBD4C   MGBD9A   TPBD6A   TVBD12B\n",
	          runTool(temp, commands[0]).output);

	// 64 rows of 64 blocks, then the level list ending with the city's quarters in walk order.
	const TestKit::CommandRun wild = runTool(temp, commands[2]);
	size_t lineCount = 0;
	for (const char c : wild.output)
	{
		lineCount += (c == '\n') ? 1 : 0;
	}

	EXPECT_EQ(66U, lineCount);
	EXPECT_NE(std::string::npos, wild.output.find(" 3 2 4\n")) << wild.output;

	for (const char *refused : { "city-plan 1 2", "city-plan 1 3 0,1,2,300", "wild-plan 1 - 7 8 9 10" })
	{
		EXPECT_EQ(1, runTool(temp, refused).status) << refused;
	}
}
