#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "kit/CommandRun.h"
#include "kit/PngImage.h"
#include "kit/QuickStartPlaces.h"
#include "kit/StartUpFolders.h"
#include "kit/TempDirectory.h"

// The developer tool's scene command enters a city and a premade dungeon of the synthetic installation and
// writes the first frame after the change: the 3D view shows the scene, not the black of a frame without one.
TEST(SceneCommand, WritesTheFirstFrameAfterTheSceneChange)
{
	TestKit::StartUpFolders folders;
	TestKit::QuickStartPlaces::add(folders.installation);
	std::string error;
	ASSERT_TRUE(folders.write(false, &error)) << error;

	TestKit::TempDirectory temp;
	const std::vector<std::string> environment = { "SDL_VIDEODRIVER=dummy", "ALSOFT_DRIVERS=null" };
	for (const char *map : { "city", TestKit::QuickStartPlaces::START_DUNGEON_MIF })
	{
		SCOPED_TRACE(map);
		const std::string path = temp.file(std::string(map) + ".png");
		const TestKit::CommandRun run =
		    TestKit::CommandRun::run(GREYVAULT_TOOL_PATH, { "scene", folders.getGamePath(), map, path }, temp, environment);
		ASSERT_EQ(run.status, 0) << run.errors;
		EXPECT_EQ(run.output, path + ": frame 1, 1280x720\n");
		EXPECT_EQ(run.errors.find("Assertion failed"), std::string::npos) << run.errors;

		const std::optional<TestKit::PngImage> image = TestKit::PngImage::read(path);
		ASSERT_TRUE(image.has_value());
		int sceneTexels = 0;
		for (int y = 100; y < 500; y += 20)
		{
			for (int x = 100; x < 1200; x += 20)
			{
				sceneTexels += ((image->getPixel(x, y) & 0x00FFFFFFu) != 0) ? 1 : 0;
			}
		}

		EXPECT_GT(sceneTexels, 100);
	}

	const TestKit::CommandRun refused =
	    TestKit::CommandRun::run(GREYVAULT_TOOL_PATH, { "scene", folders.getGamePath(), "moon", temp.file("m.png") }, temp, environment);
	EXPECT_EQ(refused.status, 2);
	EXPECT_NE(refused.errors.find("<map> is city, wild, dungeon or a premade dungeon's .MIF file."), std::string::npos) << refused.errors;
}
