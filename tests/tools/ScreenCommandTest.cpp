#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "kit/CommandRun.h"
#include "kit/PngImage.h"
#include "kit/ScreenPictures.h"
#include "kit/StartUpFolders.h"
#include "kit/TempDirectory.h"

// The developer tool's screen command opens each screen over the synthetic installation: the middle of the
// frame shows the picture of that screen (every picture is one flat colour).
TEST(ScreenCommand, WritesTheFrameOfEachScreen)
{
	TestKit::StartUpFolders folders;
	std::string error;
	ASSERT_TRUE(folders.write(true, &error)) << error;

	struct ScreenCase
	{
		const char *contextName;
		const char *filename;
	};

	const ScreenCase cases[] = { { "Cinematic", "SCROLL.FLC" },  { "Image", "TITLE.IMG" },         { "ImageSequence", "SCROLL01.IMG" },
		                         { "LoadSave", "LOADSAVE.IMG" }, { "LoadSavePopUp", nullptr }, // The dark box over the middle.
		                         { "MainMenu", "MENU.IMG" },     { "TextCinematic", "VISION.FLC" } };

	TestKit::TempDirectory temp;
	const std::vector<std::string> environment = { "SDL_VIDEODRIVER=dummy", "ALSOFT_DRIVERS=null" };
	for (const ScreenCase &screenCase : cases)
	{
		SCOPED_TRACE(screenCase.contextName);
		const std::string path = temp.file(std::string(screenCase.contextName) + ".png");
		const TestKit::CommandRun run = TestKit::CommandRun::run(GREYVAULT_TOOL_PATH,
			{ "screen", folders.getGamePath(), screenCase.contextName, path }, temp, environment);
		ASSERT_EQ(run.status, 0) << run.errors;
		const bool isPopUp = screenCase.filename == nullptr;
		EXPECT_EQ(run.output, path + (isPopUp ? ": frame 2, 1280x720\n" : ": frame 1, 1280x720\n"));
		EXPECT_EQ(run.errors.find("Error: "), std::string::npos) << run.errors;

		const std::optional<TestKit::PngImage> image = TestKit::PngImage::read(path);
		ASSERT_TRUE(image.has_value());
		const uint32_t listColor = TestKit::ScreenPictures::getPicture("LOADSAVE.IMG").getABGR();
		if (isPopUp)
		{
			EXPECT_NE(image->getPixel(640, 360), listColor);
			EXPECT_EQ(image->getPixel(200, 360), listColor); // The list beside the box.
		}
		else
		{
			EXPECT_EQ(image->getPixel(640, 360), TestKit::ScreenPictures::getPicture(screenCase.filename).getABGR());
		}
	}

	const std::vector<std::string> unknownContext = { "screen", folders.getGamePath(), "Automap", temp.file("a.png") };
	const TestKit::CommandRun refused = TestKit::CommandRun::run(GREYVAULT_TOOL_PATH, unknownContext, temp, environment);
	EXPECT_EQ(refused.status, 2);
	EXPECT_NE(refused.errors.find("<context> is one of: Cinematic Image ImageSequence LoadSave LoadSavePopUp MainMenu TextCinematic"),
	          std::string::npos)
	    << refused.errors;
}
