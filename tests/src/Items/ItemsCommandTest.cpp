#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "kit/CommandRun.h"
#include "kit/ExeImageBuilder.h"
#include "kit/TempDirectory.h"

#include "Assets/ExeData.h"

#include "utilities/KeyValueFile.h"

// The developer tool's items command, run as a developer runs it.
namespace
{
	TestKit::CommandRun runItems(const TestKit::TempDirectory &temp, std::vector<std::string> arguments)
	{
		arguments.insert(arguments.begin(), "items");
		return TestKit::CommandRun::run(GREYVAULT_TOOL_PATH, arguments, temp);
	}
} // namespace

TEST(ItemsCommand, PrintsTheItemLibraryOfAGameFolder)
{
	TestKit::TempDirectory game;
	KeyValueFile exeStrings;
	ASSERT_TRUE(exeStrings.init((std::string(GREYVAULT_SOURCE_DIR) + "/" + ExeData::CD_VERSION_MAP_FILENAME).c_str()));
	TestKit::ExeImage image;
	std::string error;
	ASSERT_TRUE(TestKit::writeExeInstallation(game.getPath(), false, exeStrings, &image, &error)) << error;

	TestKit::TempDirectory temp;
	const TestKit::CommandRun run = runItems(temp, { game.getPath() });
	ASSERT_EQ(run.status, 0) << run.output;
	const std::vector<std::string> lines = TestKit::CommandRun::splitLines(run.output);
	ASSERT_EQ(lines.size(), 248u) << run.output;
	EXPECT_EQ(lines[0].substr(0, 20), "ID   type           ");

	// The gold line: its singular name, a value of 1 and no weight; the first bow: its planted price and weight.
	const std::string goldLine = lines[247];
	EXPECT_EQ(goldLine.substr(0, 20), "246  Gold           ");
	EXPECT_NE(goldLine.find("Items.GoldPiece "), std::string::npos) << goldLine;
	EXPECT_EQ(goldLine.substr(goldLine.size() - 19), "       1     0.0000");

	const int64_t bowPrice = image.expected.at({ "Equipment", "WeaponBasePrices" }).rows[0][16];
	const int64_t bowWeight = image.expected.at({ "Equipment", "WeaponWeights" }).rows[0][16];
	char bowNumbers[32];
	std::snprintf(bowNumbers, sizeof(bowNumbers), "  %6d  %9.4f", static_cast<int>(bowPrice), bowWeight / 256.0);
	const std::string bowLine = lines[245];
	EXPECT_EQ(bowLine.substr(0, 20), "244  Weapon         ");
	EXPECT_NE(bowLine.find("Equipment.WeaponNames[16] "), std::string::npos) << bowLine;
	EXPECT_EQ(bowLine.substr(bowLine.size() - 19), bowNumbers) << bowLine;
}

TEST(ItemsCommand, RefusesBadArgumentsAndFoldersWithoutAGame)
{
	TestKit::TempDirectory temp;
	EXPECT_EQ(runItems(temp, {}).status, 2);
	EXPECT_EQ(runItems(temp, { "a", "b" }).status, 2);
	EXPECT_EQ(runItems(temp, { temp.getPath() }).status, 1);
}
