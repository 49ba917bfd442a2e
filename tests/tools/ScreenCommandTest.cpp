#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <utility>
#include <optional>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "Interface/AutomapUiMVC.h"
#include "Math/Vector2i.h"
#include "kit/AutomapPictures.h"
#include "kit/CharacterSheetKit.h"
#include "kit/CommandRun.h"
#include "kit/ConversationListKit.h"
#include "kit/GameWorldPictures.h"
#include "kit/PngImage.h"
#include "kit/ProvinceMapPlaces.h"
#include "kit/QuickStartPlaces.h"
#include "kit/ScreenPictures.h"
#include "kit/StartUpFolders.h"
#include "kit/TempDirectory.h"
#include "kit/WorldMapTravel.h"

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
		                         { "MainMenu", "MENU.IMG" },     { "PauseMenu", "OP.IMG" },        { "TextCinematic", "VISION.FLC" } };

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

	const std::vector<std::string> unknownContext = { "screen", folders.getGamePath(), "Nowhere", temp.file("a.png") };
	const TestKit::CommandRun refused = TestKit::CommandRun::run(GREYVAULT_TOOL_PATH, unknownContext, temp, environment);
	EXPECT_EQ(refused.status, 2);
	EXPECT_NE(refused.errors.find("<context> is one of: Automap Character CharacterEquipment CharacterEquipmentDropItemModal "
	                              "CharacterEquipmentItemDetail ChooseAttributes ChooseAttributesSaveReroll ChooseAttributesRemainingPointsPopUp "
	                              "ChooseAttributesPortraitPopUp ChooseClass ChooseClassCreation ChooseGender ChooseName ChooseRace "
	                              "ChooseRaceProvinceConfirm ChooseRaceProvinceConfirmed2 Cinematic GameWorld GameWorldModern GameWorldStatus "
	                              "GameWorldNpcGeneral GameWorldNpcRumors GameWorldEquipmentStore GameWorldEquipmentStoreBuy "
	                              "GameWorldMagesGuild GameWorldMagesGuildBuy GameWorldMagesGuildSteal GameWorldTavern GameWorldTavernRumors "
	                              "GameWorldTemple GameWorldListWhereIs GameWorldListEquipmentStoreBuyWeapons "
	                              "GameWorldListEquipmentStoreBuyArmor GameWorldListEquipmentStoreSell GameWorldListEquipmentStoreRepair "
	                              "GameWorldListMagesGuildBuyPotions GameWorldListMagesGuildBuyMagicItems GameWorldListMagesGuildBuySpells "
	                              "GameWorldListTavernBuyDrinks GameWorldListTavernGetRoom GameWorldListTempleCure Image ImageSequence "
	                              "LevelUp LoadSave LoadSavePopUp Logbook MainMenu MainQuestSplash Options OptionsAudio OptionsInput "
	                              "OptionsMisc OptionsDev "
	                              "PauseMenu ProvinceMap ProvinceMapEstimate ProvinceMapSearch ProvinceMapSearchResults TextCinematic WorldMap "
	                              "WorldMapTravel"),
	          std::string::npos)
	    << refused.errors;
}

// The main menu's quick start in both interfaces: the classic bar along the bottom, or the scene down to the window's
// bottom edge; and the classic one's status pop-up over the middle in the second frame.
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
	std::optional<uint32_t> middleColor;
	for (const char *contextName : { "GameWorld", "GameWorldModern", "GameWorldStatus" })
	{
		SCOPED_TRACE(contextName);
		const std::string path = temp.file(std::string(contextName) + ".png");
		const TestKit::CommandRun run =
		    TestKit::CommandRun::run(GREYVAULT_TOOL_PATH, { "screen", folders.getGamePath(), contextName, path }, temp, environment);
		ASSERT_EQ(run.status, 0) << run.errors;
		const bool status = std::string(contextName) == "GameWorldStatus";
		// The synthetic world logs errors of its own.
		EXPECT_EQ(run.output, path + (status ? ": frame 2, 1280x720\n" : ": frame 1, 1280x720\n"));

		const std::optional<TestKit::PngImage> image = TestKit::PngImage::read(path);
		ASSERT_TRUE(image.has_value());
		const bool classic = std::string(contextName) != "GameWorldModern";
		EXPECT_EQ(image->getPixel(barX, barY) == barColor, classic);
		if (std::string(contextName) == "GameWorld")
		{
			middleColor = image->getPixel(640, 300);
		}
		else if (status)
		{
			ASSERT_TRUE(middleColor.has_value());
			EXPECT_NE(image->getPixel(640, 300), *middleColor);
		}
	}
}

// The automap over the quick start's start dungeon: the kit's frame around the map's window, where the room's walls
// and the player's arrow are drawn, and the automap's own cursor.
TEST(ScreenCommand, WritesTheAutomapOverTheStartDungeon)
{
	TestKit::StartUpFolders folders;
	TestKit::QuickStartPlaces::add(folders.installation);
	std::string error;
	ASSERT_TRUE(folders.write(true, &error)) << error;

	TestKit::TempDirectory temp;
	const std::vector<std::string> environment = { "SDL_VIDEODRIVER=dummy", "ALSOFT_DRIVERS=null" };
	const std::string path = temp.file("Automap.png");
	const TestKit::CommandRun run =
	    TestKit::CommandRun::run(GREYVAULT_TOOL_PATH, { "screen", folders.getGamePath(), "Automap", path }, temp, environment);
	ASSERT_EQ(run.status, 0) << run.errors;
	EXPECT_EQ(run.output, path + ": frame 2, 1280x720\n");
	const std::optional<TestKit::PngImage> image = TestKit::PngImage::read(path);
	ASSERT_TRUE(image.has_value());

	// Classic points in the 4:3 screen of the 1280 x 720 window: 3 pixels across, 3.6 down.
	std::map<uint32_t, int> colorCounts;
	for (int y = 0; y < 200; y++)
	{
		for (int x = 0; x < 320; x++)
		{
			colorCounts[image->getPixel(160 + (x * 3) + 1, ((y * 36) / 10) + 1)]++;
		}
	}

	namespace Pictures = TestKit::AutomapPictures;
	auto toABGR = [](const Color &color) { return color.toBits(); };
	EXPECT_GT(colorCounts[toABGR(Pictures::getColor(Pictures::FRAME_INDEX))], 20000);
	EXPECT_GT(colorCounts[toABGR(Pictures::getColor(Pictures::WINDOW_INDEX))], 1000);
	EXPECT_GT(colorCounts[toABGR(Pictures::getColor(Pictures::ARROW_INDEX))], 500);
	EXPECT_GT(colorCounts[toABGR(AutomapUiView::ColorWall)], 100);
	EXPECT_GE(colorCounts[toABGR(AutomapUiView::ColorPlayerArrow)], 3);
	int arrowPixels = 0;
	for (int y = 100; y <= 102; y++)
	{
		for (int x = 112; x <= 114; x++)
		{
			arrowPixels += (image->getPixel(160 + (x * 3) + 1, ((y * 36) / 10) + 1) == toABGR(AutomapUiView::ColorPlayerArrow)) ? 1 : 0;
		}
	}

	EXPECT_GE(arrowPixels, 3);
}

// Conversation boxes over the classic game world in the second frame: a five-row box reaches up to the title row at
// y 40, where a two-row box leaves the world showing.
TEST(ScreenCommand, WritesEachConversationBoxOverTheGameWorld)
{
	TestKit::StartUpFolders folders;
	TestKit::QuickStartPlaces::add(folders.installation);
	std::string error;
	ASSERT_TRUE(folders.write(true, &error)) << error;

	TestKit::TempDirectory temp;
	const std::vector<std::string> environment = { "SDL_VIDEODRIVER=dummy", "ALSOFT_DRIVERS=null" };
	const int probeX = 64 + static_cast<int>(160 * 3.6);
	const int probeY = static_cast<int>(40 * 3.6);
	std::map<std::string, uint32_t> probes;
	for (const char *contextName : { "GameWorld", "GameWorldNpcRumors", "GameWorldEquipmentStore" })
	{
		SCOPED_TRACE(contextName);
		const std::string path = temp.file(std::string(contextName) + ".png");
		const TestKit::CommandRun run =
		    TestKit::CommandRun::run(GREYVAULT_TOOL_PATH, { "screen", folders.getGamePath(), contextName, path }, temp, environment);
		ASSERT_EQ(run.status, 0) << run.errors;
		const bool isBox = std::string(contextName) != "GameWorld";
		EXPECT_EQ(run.output, path + (isBox ? ": frame 2, 1280x720\n" : ": frame 1, 1280x720\n"));

		const std::optional<TestKit::PngImage> image = TestKit::PngImage::read(path);
		ASSERT_TRUE(image.has_value());
		probes[contextName] = image->getPixel(probeX, probeY);
	}

	EXPECT_EQ(probes["GameWorldNpcRumors"], probes["GameWorld"]);
	EXPECT_NE(probes["GameWorldEquipmentStore"], probes["GameWorld"]);
}

// Conversation lists over the classic game world in the second frame: each list's picture, below its rows.
TEST(ScreenCommand, WritesConversationListsOverTheGameWorld)
{
	TestKit::StartUpFolders folders;
	TestKit::QuickStartPlaces::add(folders.installation);
	std::string error;
	ASSERT_TRUE(folders.write(true, &error)) << error;

	struct ListCase
	{
		const char *contextName;
		int paletteIndex;
	};

	const ListCase cases[] = { { "GameWorldListEquipmentStoreBuyWeapons", TestKit::ConversationListKit::Pictures[0].paletteIndex },
		                       { "GameWorldListTavernBuyDrinks", TestKit::ConversationListKit::Pictures[2].paletteIndex },
		                       { "GameWorldListTempleCure", TestKit::GameWorldPictures::LOOT_INDEX } };

	TestKit::TempDirectory temp;
	const std::vector<std::string> environment = { "SDL_VIDEODRIVER=dummy", "ALSOFT_DRIVERS=null" };
	for (const ListCase &listCase : cases)
	{
		SCOPED_TRACE(listCase.contextName);
		const std::string path = temp.file(std::string(listCase.contextName) + ".png");
		const TestKit::CommandRun run =
		    TestKit::CommandRun::run(GREYVAULT_TOOL_PATH, { "screen", folders.getGamePath(), listCase.contextName, path }, temp, environment);
		ASSERT_EQ(run.status, 0) << run.errors;
		EXPECT_EQ(run.output, path + ": frame 2, 1280x720\n");

		// Palette entry i of PAL.COL is (i, 255 - i, i / 2); classic (160, 112) lies in every list's picture below its rows.
		const uint32_t index = static_cast<uint32_t>(listCase.paletteIndex);
		const uint32_t color = 0xFF000000u | ((index / 2) << 16) | ((255 - index) << 8) | index;
		const std::optional<TestKit::PngImage> image = TestKit::PngImage::read(path);
		ASSERT_TRUE(image.has_value());
		EXPECT_EQ(image->getPixel(640, static_cast<int>(112 * 3.6)), color);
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

// The world map with the player's province named, the same map with the horse in the middle, and a staff dungeon's
// splash picture.
TEST(ScreenCommand, WritesTheWorldMapItsJourneyAndTheSplash)
{
	TestKit::StartUpFolders folders;
	TestKit::ProvinceMapPlaces::add(folders.installation);
	TestKit::WorldMapTravel::add(folders.installation);
	std::string error;
	ASSERT_TRUE(folders.write(true, &error)) << error;

	// Classic points in the 4:3 screen of the 1280 x 720 window: 3 pixels across, 3.6 down.
	auto getPixel = [](const TestKit::PngImage &image, const Int2 &classicPoint)
	{ return image.getPixel(160 + (classicPoint.x * 3) + 1, ((classicPoint.y * 36) / 10) + 1); };

	TestKit::TempDirectory temp;
	const std::vector<std::string> environment = { "SDL_VIDEODRIVER=dummy", "ALSOFT_DRIVERS=null" };
	std::vector<TestKit::PngImage> images;
	for (const char *contextName : { "WorldMap", "WorldMapTravel", "MainQuestSplash" })
	{
		SCOPED_TRACE(contextName);
		const std::string path = temp.file(std::string(contextName) + ".png");
		const TestKit::CommandRun run =
		    TestKit::CommandRun::run(GREYVAULT_TOOL_PATH, { "screen", folders.getGamePath(), contextName, path }, temp, environment);
		ASSERT_EQ(run.status, 0) << run.errors;
		EXPECT_EQ(run.output, path + ": frame 1, 1280x720\n");
		EXPECT_EQ(run.errors.find("Error: "), std::string::npos) << run.errors;
		std::optional<TestKit::PngImage> image = TestKit::PngImage::read(path);
		ASSERT_TRUE(image.has_value());
		images.push_back(std::move(*image));
	}

	// Province 0's name covers the map at its offset; the horse covers the middle only while travelling.
	const Int2 namePoint = TestKit::WorldMapTravel::getHighlightOffset(0) + Int2(2, 2);
	const Int2 middle(160, 100);
	EXPECT_EQ(getPixel(images[0], namePoint), getPixel(images[1], namePoint));
	EXPECT_NE(getPixel(images[0], middle), getPixel(images[1], middle));
	EXPECT_EQ(getPixel(images[0], Int2(300, 10)), getPixel(images[1], Int2(300, 10)));

	// The splash is one flat picture under its text.
	EXPECT_EQ(getPixel(images[2], Int2(40, 60)), getPixel(images[2], Int2(300, 40)));
	EXPECT_NE(getPixel(images[2], Int2(40, 60)), getPixel(images[0], Int2(40, 60)));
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

// The options screen's five tabs over its own grey background, each listing other lines, and the logbook on
// parchment.
TEST(ScreenCommand, WritesTheOptionsTabsAndTheLogbook)
{
	TestKit::StartUpFolders folders;
	std::string error;
	ASSERT_TRUE(folders.write(true, &error)) << error;

	// Classic (300, 195), below the description, and the list's rows, in the 4:3 screen of the 1280 x 720 window.
	const int cornerX = 160 + (300 * 3) + 1;
	const int cornerY = (195 * 36) / 10 + 1;
	const uint32_t backgroundColor = 0xFF443C3C; // (60, 60, 68).
	auto getListPixels = [](const TestKit::PngImage &image)
	{
		std::vector<uint32_t> pixels;
		for (int y = (22 * 36) / 10; y < (78 * 36) / 10; y++)
		{
			for (int x = 160 + (40 * 3); x < 160 + (280 * 3); x++)
			{
				pixels.push_back(image.getPixel(x, y));
			}
		}

		return pixels;
	};

	TestKit::TempDirectory temp;
	const std::vector<std::string> environment = { "SDL_VIDEODRIVER=dummy", "ALSOFT_DRIVERS=null" };
	std::vector<std::vector<uint32_t>> lists;
	for (const char *contextName : { "Options", "OptionsAudio", "OptionsInput", "OptionsMisc", "OptionsDev", "Logbook" })
	{
		SCOPED_TRACE(contextName);
		const std::string path = temp.file(std::string(contextName) + ".png");
		const TestKit::CommandRun run =
		    TestKit::CommandRun::run(GREYVAULT_TOOL_PATH, { "screen", folders.getGamePath(), contextName, path }, temp, environment);
		ASSERT_EQ(run.status, 0) << run.errors;
		const bool isFirstFrame = (std::string(contextName) == "Options") || (std::string(contextName) == "Logbook");
		EXPECT_EQ(run.output, path + (isFirstFrame ? ": frame 1, 1280x720\n" : ": frame 2, 1280x720\n"));
		EXPECT_EQ(run.errors.find("Error: "), std::string::npos) << run.errors;

		const std::optional<TestKit::PngImage> image = TestKit::PngImage::read(path);
		ASSERT_TRUE(image.has_value());
		if (std::string(contextName) == "Logbook")
		{
			EXPECT_EQ(image->getPixel(cornerX, cornerY), TestKit::ScreenPictures::getPicture("PARCH.CIF").getABGR());
			continue;
		}

		EXPECT_EQ(image->getPixel(cornerX, cornerY), backgroundColor);
		const std::vector<uint32_t> list = getListPixels(*image);
		EXPECT_NE(std::count(list.begin(), list.end(), backgroundColor), static_cast<std::ptrdiff_t>(list.size())); // Lines are drawn.
		for (const std::vector<uint32_t> &other : lists)
		{
			EXPECT_NE(list, other);
		}

		lists.push_back(list);
	}
}

namespace
{
	// One picture of the kit's character sheet set as ImageMagick takes it: 8-bit RGBA PAM, transparent where the
	// picture has palette entry 0.
	void writeSheetLayerPam(const std::string &path, uint8_t colorIndex, int width, int height)
	{
		std::ofstream stream(path, std::ios::binary);
		stream << "P7\nWIDTH " << width << "\nHEIGHT " << height << "\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
		for (int y = 0; y < height; y++)
		{
			for (int x = 0; x < width; x++)
			{
				const uint8_t index = TestKit::CharacterSheetKit::getPixel(colorIndex, x, y);
				const uint32_t abgr = (index != 0) ? TestKit::CharacterSheetKit::getABGR(index) : 0;
				const char rgba[] = { static_cast<char>(abgr), static_cast<char>(abgr >> 8), static_cast<char>(abgr >> 16),
					                  static_cast<char>(abgr >> 24) };
				stream.write(rgba, sizeof(rgba));
			}
		}
	}

	// The RGBA values of a PAM file (0xAABBGGRR); empty when it isn't one of the size.
	std::vector<uint32_t> readSheetPam(const std::string &path, int width, int height)
	{
		std::ifstream stream(path, std::ios::binary);
		std::string line;
		int fileWidth = 0, fileHeight = 0, depth = 0, maxValue = 0;
		while (std::getline(stream, line) && (line != "ENDHDR"))
		{
			std::istringstream words(line);
			std::string key;
			words >> key;
			if (key == "WIDTH")
			{
				words >> fileWidth;
			}
			else if (key == "HEIGHT")
			{
				words >> fileHeight;
			}
			else if (key == "DEPTH")
			{
				words >> depth;
			}
			else if (key == "MAXVAL")
			{
				words >> maxValue;
			}
		}

		if ((fileWidth != width) || (fileHeight != height) || (depth != 4) || (maxValue != 255))
		{
			return {};
		}

		std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
		for (uint32_t &pixel : pixels)
		{
			unsigned char rgba[4];
			stream.read(reinterpret_cast<char *>(rgba), sizeof(rgba));
			pixel = rgba[0] | (rgba[1] << 8) | (rgba[2] << 16) | (static_cast<uint32_t>(rgba[3]) << 24);
		}

		return stream ? pixels : std::vector<uint32_t>();
	}

	// The window pixel inside a pixel of the classic screen (4:3 in the middle of 1280 x 720).
	uint32_t getClassicPixel(const TestKit::PngImage &image, int x, int y)
	{
		return image.getPixel(160 + (x * 3) + 1, ((y * 36) / 10) + 1);
	}
} // namespace

// Both pages of the sheet and the equipment page's pop-ups. ImageMagick lays the kit's body, pants, shirt, chest
// piece, helmet and weapon at their places in draw order; wherever that picture isn't transparent, the sheet's
// frame shows exactly it.
TEST(ScreenCommand, WritesTheCharacterSheetAndItsDollAgreesWithImageMagick)
{
	if (std::system("command -v composite > /dev/null 2>&1") != 0)
	{
		FAIL() << "ImageMagick's composite is not installed (scripts/install-deps.sh --tests installs it).";
	}

	TestKit::StartUpFolders folders;
	std::string error;
	ASSERT_TRUE(folders.write(false, &error)) << error;

	TestKit::TempDirectory temp;
	const std::vector<std::string> environment = { "SDL_VIDEODRIVER=dummy", "ALSOFT_DRIVERS=null" };
	std::map<std::string, TestKit::PngImage> frames;
	for (const auto &[contextName, frame] : { std::pair<const char *, int>("Character", 1), std::pair<const char *, int>("CharacterEquipment", 1),
	                                          std::pair<const char *, int>("CharacterEquipmentItemDetail", 2),
	                                          std::pair<const char *, int>("CharacterEquipmentDropItemModal", 2) })
	{
		SCOPED_TRACE(contextName);
		const std::string path = temp.file(std::string(contextName) + ".png");
		const TestKit::CommandRun run =
		    TestKit::CommandRun::run(GREYVAULT_TOOL_PATH, { "screen", folders.getGamePath(), contextName, path }, temp, environment);
		ASSERT_EQ(run.status, 0) << run.errors;
		EXPECT_EQ(run.output, path + ": frame " + std::to_string(frame) + ", 1280x720\n");
		EXPECT_EQ(run.errors.find("Error: "), std::string::npos) << run.errors;
		std::optional<TestKit::PngImage> image = TestKit::PngImage::read(path);
		ASSERT_TRUE(image.has_value());
		frames[contextName] = std::move(*image);
	}

	// The pop-ups change the page where they stand: the detail low on the left, the question in the middle.
	auto differsIn = [&frames](const char *popUp, int left, int top, int right, int bottom)
	{
		for (int y = top; y < bottom; y++)
		{
			for (int x = left; x < right; x++)
			{
				if (getClassicPixel(frames[popUp], x, y) != getClassicPixel(frames["CharacterEquipment"], x, y))
				{
					return true;
				}
			}
		}

		return false;
	};

	EXPECT_TRUE(differsIn("CharacterEquipmentItemDetail", 40, 150, 130, 180));
	EXPECT_TRUE(differsIn("CharacterEquipmentDropItemModal", 120, 60, 200, 140));

	// The doll of the opener's player: male, race 0, a spellcasting class, in draw order.
	namespace Kit = TestKit::CharacterSheetKit;
	struct Layer
	{
		uint8_t colorIndex;
		Int2 position;
		Int2 size;
	};

	const Layer layers[] = {
		{ Kit::getBodyColorIndex(true, 0), Int2(320 - Kit::BODY_WIDTH, 0), Int2(Kit::BODY_WIDTH, Kit::BODY_HEIGHT) },
		{ Kit::MalePantsColorIndex, Int2(229, 82), Kit::PantsSize },
		{ Kit::MaleMagicShirtColorIndex, Int2(215, 35), Kit::ShirtSize },
		{ Kit::getEquipmentColorIndex(true, 29), Kit::getEquipmentOffset(29), Kit::getEquipmentSize(29) }, // Chain chest.
		{ Kit::getEquipmentColorIndex(true, 41), Kit::getEquipmentOffset(41), Kit::getEquipmentSize(41) }, // Leather helmet.
		{ Kit::getEquipmentColorIndex(true, 0), Kit::getEquipmentOffset(0), Kit::getEquipmentSize(0) }     // Weapon 0.
	};

	const std::string canvas = temp.file("doll.pam");
	const TestKit::CommandRun blank = TestKit::CommandRun::run("convert", { "-size", "320x200", "xc:none", "-depth", "8", canvas }, temp);
	ASSERT_EQ(blank.status, 0) << blank.errors;
	for (int i = 0; i < static_cast<int>(std::size(layers)); i++)
	{
		const Layer &layer = layers[i];
		const std::string layerPath = temp.file("layer" + std::to_string(i) + ".pam");
		writeSheetLayerPam(layerPath, layer.colorIndex, layer.size.x, layer.size.y);
		const std::string geometry = "+" + std::to_string(layer.position.x) + "+" + std::to_string(layer.position.y);
		const TestKit::CommandRun run = TestKit::CommandRun::run("composite", { "-geometry", geometry, "-depth", "8", layerPath, canvas, canvas }, temp);
		ASSERT_EQ(run.status, 0) << run.errors;
	}

	const std::vector<uint32_t> doll = readSheetPam(canvas, 320, 200);
	ASSERT_EQ(doll.size(), 320u * 200u);
	const TestKit::PngImage &sheet = frames["Character"];
	int compared = 0, mismatches = 0;
	for (int y = 0; y < 200; y++)
	{
		for (int x = 0; x < 320; x++)
		{
			const uint32_t expected = doll[(y * 320) + x];
			if ((expected >> 24) != 0xFF)
			{
				continue;
			}

			compared++;
			const uint32_t actual = getClassicPixel(sheet, x, y);
			if (actual != expected)
			{
				ADD_FAILURE_AT(__FILE__, __LINE__) << "(" << x << ", " << y << "): " << std::hex << actual << " for " << expected;
				if (++mismatches >= 5)
				{
					return;
				}
			}
		}
	}

	EXPECT_GT(compared, 20000);
}

// The attribute screen and its pop-ups, and the level-up screen: the body of the paper doll fills the lower right
// corner; the save or reroll pop-up lies over the middle of the screen, which the other two pop-ups leave bare.
TEST(ScreenCommand, WritesTheAttributeAndLevelUpScreens)
{
	TestKit::StartUpFolders folders;
	std::string error;
	ASSERT_TRUE(folders.write(false, &error)) << error;

	struct ScreenCase
	{
		const char *contextName;
		int frame;
	};

	const ScreenCase cases[] = { { "ChooseAttributes", 1 },
		                         { "ChooseAttributesSaveReroll", 2 },
		                         { "ChooseAttributesRemainingPointsPopUp", 2 },
		                         { "ChooseAttributesPortraitPopUp", 2 },
		                         { "LevelUp", 1 } };

	// Classic (318, 198) in the 4:3 screen of the 1280 x 720 window: 3 pixels across, 3.6 down.
	const int cornerX = 160 + (318 * 3) + 1;
	const int cornerY = (198 * 36) / 10 + 1;
	namespace CharacterSheetKit = TestKit::CharacterSheetKit;
	const uint32_t bodyColor = CharacterSheetKit::getABGR(CharacterSheetKit::getBodyColorIndex(true, 0));
	ASSERT_NE(CharacterSheetKit::getPixel(CharacterSheetKit::getBodyColorIndex(true, 0), CharacterSheetKit::BODY_WIDTH - 2, 198), 0);

	TestKit::TempDirectory temp;
	const std::vector<std::string> environment = { "SDL_VIDEODRIVER=dummy", "ALSOFT_DRIVERS=null" };
	std::map<std::string, uint32_t> middles;
	for (const ScreenCase &screenCase : cases)
	{
		SCOPED_TRACE(screenCase.contextName);
		const std::string path = temp.file(std::string(screenCase.contextName) + ".png");
		const TestKit::CommandRun run =
		    TestKit::CommandRun::run(GREYVAULT_TOOL_PATH, { "screen", folders.getGamePath(), screenCase.contextName, path }, temp, environment);
		ASSERT_EQ(run.status, 0) << run.errors;
		EXPECT_EQ(run.output, path + ": frame " + std::to_string(screenCase.frame) + ", 1280x720\n");
		EXPECT_EQ(run.errors.find("Error: "), std::string::npos) << run.errors;

		const std::optional<TestKit::PngImage> image = TestKit::PngImage::read(path);
		ASSERT_TRUE(image.has_value());
		EXPECT_EQ(image->getPixel(cornerX, cornerY), bodyColor);
		middles[screenCase.contextName] = image->getPixel(640, 78 * 36 / 10);
	}

	EXPECT_NE(middles["ChooseAttributesSaveReroll"], middles["ChooseAttributesRemainingPointsPopUp"]);
	EXPECT_EQ(middles["ChooseAttributesRemainingPointsPopUp"], middles["ChooseAttributesPortraitPopUp"]);
}
