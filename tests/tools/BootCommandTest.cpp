#include <cstdint>
#include <optional>
#include <string>

#include "gtest/gtest.h"

#include "kit/CommandRun.h"
#include "kit/PngImage.h"
#include "kit/ScreenPictures.h"
#include "kit/StartUpFolders.h"
#include "kit/TempDirectory.h"

// The developer tool's boot command over the synthetic installation and a base folder with the test layout.
TEST(BootCommand, WritesTheLastFrameOfTheStartedGame)
{
	TestKit::StartUpFolders folders;
	std::string error;
	ASSERT_TRUE(folders.write(false, &error)) << error;

	TestKit::TempDirectory temp;
	const std::string path = temp.file("boot.png");
	const std::vector<std::string> environment = { "SDL_VIDEODRIVER=dummy", "ALSOFT_DRIVERS=null" };
	const TestKit::CommandRun run = TestKit::CommandRun::run(GREYVAULT_TOOL_PATH,
		{ "boot", folders.getGamePath(), "3", path, folders.getBasePath() }, temp, environment);
	ASSERT_EQ(run.status, 0) << run.errors;
	EXPECT_EQ(run.output, path + ": frame 3, 1280x720\n");
	EXPECT_NE(run.errors.find("] Initializing physics with 1 threads, 250000 max bodies.\n"), std::string::npos) << run.errors;

	// The CD edition's intro: its book animation, letterboxed to 960 x 720 (4:3) in the middle, with black bars
	// at the sides and no cursor.
	const std::optional<TestKit::PngImage> image = TestKit::PngImage::read(path);
	ASSERT_TRUE(image.has_value());
	ASSERT_EQ(image->width, 1280);
	ASSERT_EQ(image->height, 720);
	const uint32_t bookColor = TestKit::ScreenPictures::getPicture("INTRO.FLC").getABGR();
	EXPECT_EQ(image->getPixel(160, 0), bookColor);
	EXPECT_EQ(image->getPixel(640, 360), bookColor);
	EXPECT_EQ(image->getPixel(1119, 719), bookColor);
	EXPECT_EQ(image->getPixel(159, 360), 0xFF000000u);
	EXPECT_EQ(image->getPixel(1120, 360), 0xFF000000u);

	// Without a game at the folder start-up fails, and so does the command.
	const TestKit::CommandRun failed =
		TestKit::CommandRun::run(GREYVAULT_TOOL_PATH, { "boot", temp.getPath(), "3", path, folders.getBasePath() }, temp, environment);
	EXPECT_EQ(failed.status, 1);
	EXPECT_NE(failed.errors.find("Error: Couldn't find Dovra executable in these directories: \"" + temp.getPath()), std::string::npos)
		<< failed.errors;

	const TestKit::CommandRun refused = TestKit::CommandRun::run(GREYVAULT_TOOL_PATH, { "boot", folders.getGamePath(), "0", path }, temp);
	EXPECT_EQ(refused.status, 2);
}
