#include <cstdint>
#include <optional>
#include <string>

#include "gtest/gtest.h"

#include "MapCommandTest.h"

#include "kit/PngImage.h"
#include "kit/QuickStartPlaces.h"

using SceneCommand = MapCommandTest;

// The developer tool's scene command enters a city and a premade dungeon of the synthetic installation and
// writes the first frame after the change: the 3D view shows the scene, not the black of a frame without one.
TEST_F(SceneCommand, WritesTheFirstFrameAfterTheSceneChange)
{
	for (const char *map : { "city", TestKit::QuickStartPlaces::START_DUNGEON_MIF })
	{
		SCOPED_TRACE(map);
		const std::string path = this->temp.file(std::string(map) + ".png");
		const std::optional<TestKit::PngImage> image = this->writePicture("scene", map, path, "frame 1, 1280x720");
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

	this->expectUnknownMapRefused("scene");
}
