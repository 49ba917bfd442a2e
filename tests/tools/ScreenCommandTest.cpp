#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "kit/CommandRun.h"
#include "kit/GameWorldPictures.h"
#include "kit/PngImage.h"
#include "kit/ProvinceMapPlaces.h"
#include "kit/QuickStartPlaces.h"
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
	EXPECT_NE(refused.errors.find("<context> is one of: ChooseClass ChooseClassCreation ChooseGender ChooseName ChooseRace "
	                              "ChooseRaceProvinceConfirm ChooseRaceProvinceConfirmed2 Cinematic GameWorld GameWorldModern Image ImageSequence LoadSave "
	                              "LoadSavePopUp MainMenu ProvinceMap ProvinceMapEstimate ProvinceMapSearch "
	                              "ProvinceMapSearchResults TextCinematic"),
	          std::string::npos)
	    << refused.errors;
}

// The main menu's quick start in both interfaces: the classic bar along the bottom, or the scene down to the window's
// bottom edge.
TEST(ScreenCommand, WritesTheGameWorldInBothInterfaces)
{
	TestKit::StartUpFolders folders;
	TestKit::QuickStartPlaces::add(folders.installation);
	std::string error;
	ASSERT_TRUE(folders.write(true, &error)) << error;

	// Palette entry i of PAL.COL is (i, 255 - i, i / 2); a point of the classic bar right of its buttons.
	const int barIndex = TestKit::GameWorldPictures::BAR_INDEX;
	const uint32_t barColor = 0xFF000000u | (static_cast<uint32_t>(barIndex / 2) << 16) | (static_cast<uint32_t>(255 - barIndex) << 8) |
		static_cast<uint32_t>(barIndex);
	const int barX = 64 + static_cast<int>(250 * 3.6);
	const int barY = static_cast<int>(195 * 3.6);

	TestKit::TempDirectory temp;
	const std::vector<std::string> environment = { "SDL_VIDEODRIVER=dummy", "ALSOFT_DRIVERS=null" };
	for (const char *contextName : { "GameWorld", "GameWorldModern" })
	{
		SCOPED_TRACE(contextName);
		const std::string path = temp.file(std::string(contextName) + ".png");
		const TestKit::CommandRun run =
		    TestKit::CommandRun::run(GREYVAULT_TOOL_PATH, { "screen", folders.getGamePath(), contextName, path }, temp, environment);
		ASSERT_EQ(run.status, 0) << run.errors;
		EXPECT_EQ(run.output, path + ": frame 1, 1280x720\n"); // The synthetic world logs errors of its own.

		const std::optional<TestKit::PngImage> image = TestKit::PngImage::read(path);
		ASSERT_TRUE(image.has_value());
		const bool classic = std::string(contextName) == "GameWorld";
		EXPECT_EQ(image->getPixel(barX, barY) == barColor, classic);
	}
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

// The creation screens over their picture, and the race screen's map under its pop-ups: a point of the lower left
// corner shows the creation picture or the map; below the middle of the race screen, only the confirmation's
// answers cover the map.
TEST(ScreenCommand, WritesTheCharacterCreationScreens)
{
	TestKit::StartUpFolders folders;
	std::string error;
	ASSERT_TRUE(folders.write(false, &error)) << error;

	struct ScreenCase
	{
		const char *contextName;
		int frame;
		bool cornerShowsMap;
		bool belowMiddleShowsParchment;
	};

	const ScreenCase cases[] = { { "ChooseClassCreation", 1, false, false }, { "ChooseClass", 1, false, false },
		                         { "ChooseName", 1, false, false },          { "ChooseGender", 1, false, false },
		                         { "ChooseRace", 1, true, false },           { "ChooseRaceProvinceConfirm", 2, true, true },
		                         { "ChooseRaceProvinceConfirmed2", 2, true, false } };

	// Classic (2, 190) and (100, 140) in the 4:3 screen of the 1280 x 720 window: 3 pixels across, 3.6 down.
	const int cornerX = 160 + (2 * 3) + 1;
	const int cornerY = (190 * 36) / 10 + 1;
	const int belowMiddleX = 160 + (100 * 3) + 1;
	const int belowMiddleY = (140 * 36) / 10 + 1;
	const uint32_t creationColor = TestKit::ScreenPictures::getPicture("STARTGAM.MNU").getABGR();
	const uint32_t parchmentColor = TestKit::ScreenPictures::getPicture("PARCH.CIF").getABGR();

	TestKit::TempDirectory temp;
	const std::vector<std::string> environment = { "SDL_VIDEODRIVER=dummy", "ALSOFT_DRIVERS=null" };
	std::optional<uint32_t> mapCornerColor;
	for (const ScreenCase &screenCase : cases)
	{
		SCOPED_TRACE(screenCase.contextName);
		const std::string path = temp.file(std::string(screenCase.contextName) + ".png");
		const TestKit::CommandRun run = TestKit::CommandRun::run(GREYVAULT_TOOL_PATH,
			{ "screen", folders.getGamePath(), screenCase.contextName, path }, temp, environment);
		ASSERT_EQ(run.status, 0) << run.errors;
		EXPECT_EQ(run.output, path + ": frame " + std::to_string(screenCase.frame) + ", 1280x720\n");
		EXPECT_EQ(run.errors.find("Error: "), std::string::npos) << run.errors;

		const std::optional<TestKit::PngImage> image = TestKit::PngImage::read(path);
		ASSERT_TRUE(image.has_value());
		const uint32_t corner = image->getPixel(cornerX, cornerY);
		if (screenCase.cornerShowsMap)
		{
			EXPECT_NE(corner, creationColor);
			EXPECT_EQ(corner, mapCornerColor.value_or(corner)); // The same map point under every pop-up.
			mapCornerColor = corner;
			EXPECT_EQ(image->getPixel(belowMiddleX, belowMiddleY) == parchmentColor, screenCase.belowMiddleShowsParchment);
		}
		else
		{
			EXPECT_EQ(corner, creationColor);
		}
	}
}
