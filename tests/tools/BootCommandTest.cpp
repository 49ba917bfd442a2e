#include <cstdint>
#include <optional>
#include <string>

#include "gtest/gtest.h"

#include "kit/CommandRun.h"
#include "kit/PngImage.h"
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

	// Only the "Global" context shows: the default cursor, twice its size, at the mouse in the top-left
	// corner, its edge palette entry 255 of PAL.COL, (255, 0, 127); everything else is black.
	const std::optional<TestKit::PngImage> image = TestKit::PngImage::read(path);
	ASSERT_TRUE(image.has_value());
	ASSERT_EQ(image->width, 1280);
	ASSERT_EQ(image->height, 720);
	constexpr uint32_t CURSOR_EDGE = 0xFF7F00FF; // Red in the lowest byte.
	EXPECT_EQ(image->getPixel(0, 0), CURSOR_EDGE);
	EXPECT_EQ(image->getPixel(3, 3), CURSOR_EDGE);
	EXPECT_EQ(image->getPixel(640, 360), 0xFF000000u);

	// Without a game at the folder start-up fails, and so does the command.
	const TestKit::CommandRun failed =
		TestKit::CommandRun::run(GREYVAULT_TOOL_PATH, { "boot", temp.getPath(), "3", path, folders.getBasePath() }, temp, environment);
	EXPECT_EQ(failed.status, 1);
	EXPECT_NE(failed.errors.find("Error: Couldn't find Dovra executable in these directories: \"" + temp.getPath()), std::string::npos)
		<< failed.errors;

	const TestKit::CommandRun refused = TestKit::CommandRun::run(GREYVAULT_TOOL_PATH, { "boot", folders.getGamePath(), "0", path }, temp);
	EXPECT_EQ(refused.status, 2);
}
