#include <sstream>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "kit/CommandRun.h"
#include "kit/ProvinceMapPlaces.h"
#include "kit/StartUpFolders.h"
#include "kit/TempDirectory.h"

// The developer tool's travel command walks the line between two locations of the synthetic installation and adds up
// its pixels' costs.
TEST(TravelCommand, PrintsEveryPixelOfTheJourneyWithItsCostTheTotalAndTheDays)
{
	TestKit::StartUpFolders folders;
	TestKit::ProvinceMapPlaces::add(folders.installation);
	std::string error;
	ASSERT_TRUE(folders.write(true, &error)) << error;

	// From city-state 0 of province 0 at (0, 3) to town 8 of province 1 at (121, 12) on the world map.
	TestKit::TempDirectory temp;
	const TestKit::CommandRun run =
	    TestKit::CommandRun::run(GREYVAULT_TOOL_PATH, { "travel", folders.getGamePath(), "0", "0", "1", "8" }, temp);
	ASSERT_EQ(run.status, 0) << run.errors;
	EXPECT_EQ(run.errors.find("Error"), std::string::npos) << run.errors;

	std::istringstream lines(run.output);
	std::string line;
	std::getline(lines, line);
	EXPECT_EQ(line.rfind("From \"P0 location 0\" at (0, 3) to \"P1 location 8\" at (121, 12), starting in month 0:", 0), 0u) << line;
	std::getline(lines, line);
	EXPECT_EQ(line, "x y quarter climate month weather factor cost");

	int pixelCount = 0;
	unsigned int sum = 0;
	while (std::getline(lines, line) && (line.rfind("T ", 0) != 0))
	{
		std::istringstream values(line);
		int x = 0, y = 0, quarter = 0, climate = 0, month = 0, weather = 0, factor = 0;
		unsigned int cost = 0;
		values >> x >> y >> quarter >> climate >> month >> weather >> factor >> cost;
		ASSERT_FALSE(values.fail()) << line;
		EXPECT_EQ(climate, 0) << line;                                   // The first band of the terrain.
		EXPECT_EQ(quarter, (x < 53) ? 0 : ((x <= 106) ? 1 : 4)) << line; // Province 0's west and east, then province 1's west.
		EXPECT_EQ(cost, 2000u / static_cast<unsigned int>(factor)) << line;
		pixelCount++;
		sum += cost;
	}

	EXPECT_EQ(pixelCount, 122);
	EXPECT_EQ(line, "T " + std::to_string(sum));
	// A journey of 21 days or more spreads by -5 to +4.
	ASSERT_GE(sum, 2100u);
	std::getline(lines, line);
	const int days = std::stoi(line.substr(5));
	EXPECT_GE(days, static_cast<int>(sum / 100) - 5) << line;
	EXPECT_LE(days, static_cast<int>(sum / 100) + 4) << line;

	for (const std::vector<std::string> &arguments : { std::vector<std::string> { "travel", folders.getGamePath(), "9", "0", "1", "8" },
	                                                   std::vector<std::string> { "travel", folders.getGamePath(), "0", "48", "1", "8" },
	                                                   std::vector<std::string> { "travel", folders.getGamePath(), "0", "0", "1" } })
	{
		EXPECT_EQ(TestKit::CommandRun::run(GREYVAULT_TOOL_PATH, arguments, temp).status, 2) << arguments[2] << " " << arguments[3];
	}
}
