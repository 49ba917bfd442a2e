#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "kit/CommandRun.h"
#include "kit/PngImage.h"
#include "kit/ProvinceMapPlaces.h"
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
	EXPECT_NE(refused.errors.find("<context> is one of: Cinematic Image ImageSequence LoadSave LoadSavePopUp MainMenu ProvinceMap "
	                              "ProvinceMapEstimate ProvinceMapSearch ProvinceMapSearchResults TextCinematic"),
	          std::string::npos)
	    << refused.errors;
}

// The province map of a new game's first province, and its pop-ups over it in the second frame.
TEST(ScreenCommand, WritesTheProvinceMapAndItsPopUps)
{
	TestKit::StartUpFolders folders;
	TestKit::ProvinceMapPlaces::add(folders.installation);
	std::string error;
	ASSERT_TRUE(folders.write(true, &error)) << error;

	TestKit::TempDirectory temp;
	const std::vector<std::string> environment = { "SDL_VIDEODRIVER=dummy", "ALSOFT_DRIVERS=null" };
	uint32_t mapColor = 0;
	for (const char *contextName : { "ProvinceMap", "ProvinceMapEstimate", "ProvinceMapSearch", "ProvinceMapSearchResults" })
	{
		SCOPED_TRACE(contextName);
		const std::string path = temp.file(std::string(contextName) + ".png");
		const TestKit::CommandRun run =
		    TestKit::CommandRun::run(GREYVAULT_TOOL_PATH, { "screen", folders.getGamePath(), contextName, path }, temp, environment);
		ASSERT_EQ(run.status, 0) << run.errors;
		const bool isPopUp = std::string(contextName) != "ProvinceMap";
		EXPECT_EQ(run.output, path + (isPopUp ? ": frame 2, 1280x720\n" : ": frame 1, 1280x720\n"));
		EXPECT_EQ(run.errors.find("Error: "), std::string::npos) << run.errors;

		// The picture's one colour beside the pop-ups, which cover the middle.
		const std::optional<TestKit::PngImage> image = TestKit::PngImage::read(path);
		ASSERT_TRUE(image.has_value());
		if (!isPopUp)
		{
			mapColor = image->getPixel(1100, 650);
			EXPECT_EQ(image->getPixel(640, 360), mapColor);
		}
		else
		{
			EXPECT_EQ(image->getPixel(1100, 650), mapColor);
			EXPECT_NE(image->getPixel(640, 360), mapColor);
		}
	}
}
