#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "Game/ScreenshotUtils.h"
#include "UI/Surface.h"
#include "kit/TempDirectory.h"
#include "kit/TestPatterns.h"

namespace
{
	namespace fs = std::filesystem;

	std::vector<std::string> listNames(const std::string &folder)
	{
		std::vector<std::string> names;
		for (const fs::directory_entry &entry : fs::directory_iterator(folder))
		{
			names.push_back(entry.path().filename().string());
		}

		std::sort(names.begin(), names.end());
		return names;
	}

	Surface makePatternSurface(int width, int height)
	{
		Surface surface = Surface::createWithFormat(width, height);
		uint8_t *pixels = static_cast<uint8_t*>(surface.getPixels());
		const int pitch = surface.getSurface()->pitch;
		for (int y = 0; y < height; y++)
		{
			for (int x = 0; x < width; x++)
			{
				uint8_t *pixel = pixels + (y * pitch) + (x * 4);
				pixel[0] = static_cast<uint8_t>(x * 37);
				pixel[1] = static_cast<uint8_t>(y * 53);
				pixel[2] = static_cast<uint8_t>((x * y) + 11);
				pixel[3] = 255;
			}
		}

		return surface;
	}
}

TEST(ScreenshotUtilsTest, NamesCarryANumberOfFourOrMoreDigitsAfterTheirFirstTenCharacters)
{
	struct NameCase
	{
		const char *name;
		std::optional<int64_t> number;
	};

	const NameCase cases[] =
	{
		{ "screenshot0000.bmp", 0 },
		{ "screenshot0042.bmp", 42 },
		{ "screenshot10000.bmp", 10000 },
		{ "screenshot00009.bmp", 9 },
		{ "abcdefghij0020.bmp", 20 }, // The first ten characters are not compared.
		{ "screenshot0005.bmp.txt", 5 }, // The first ".bmp" after them ends the number.
		{ "screenshot999999999999999999.bmp", 999999999999999999 },
		{ "screenshot12.bmp", std::nullopt },
		{ "screenshot.bmp", std::nullopt },
		{ "screenshotabcd.bmp", std::nullopt },
		{ "screenshot12ab.bmp", std::nullopt },
		{ "screenshot-001.bmp", std::nullopt },
		{ "screenshot+001.bmp", std::nullopt },
		{ "screenshot 0001.bmp", std::nullopt },
		{ "screenshot0001.BMP", std::nullopt },
		{ "screenshot0001", std::nullopt },
		{ "screenshot1000000000000000000.bmp", std::nullopt }, // 19 digits.
		{ "shot.bmp", std::nullopt },
		{ "", std::nullopt }
	};

	for (const NameCase &nameCase : cases)
	{
		EXPECT_EQ(ScreenshotUtils::tryGetNumber(nameCase.name), nameCase.number) << nameCase.name;
	}

	EXPECT_EQ(ScreenshotUtils::makeFilename(0), "screenshot0000.bmp");
	EXPECT_EQ(ScreenshotUtils::makeFilename(8), "screenshot0008.bmp");
	EXPECT_EQ(ScreenshotUtils::makeFilename(10000), "screenshot10000.bmp");
}

TEST(ScreenshotUtilsTest, ANewScreenshotTakesTheNumberAfterTheHighest)
{
	struct FolderCase
	{
		std::vector<std::string> files;
		std::vector<std::string> folders;
		const char *expected;
	};

	const FolderCase cases[] =
	{
		{ { }, { }, "screenshot0000.bmp" },
		{ { "screenshot0007.bmp" }, { }, "screenshot0008.bmp" },
		{ { "screenshot0003.bmp", "screenshot0007.bmp", "screenshot12.bmp" }, { "screenshot0050.bmp" }, "screenshot0008.bmp" },
		{ { "screenshotabcd.bmp", "screenshot-001.bmp", "notes.txt" }, { }, "screenshot0000.bmp" },
		{ { "screenshot9999.bmp" }, { }, "screenshot10000.bmp" },
		{ { "screenshot9999.bmp", "screenshot10000.bmp" }, { }, "screenshot10001.bmp" }
	};

	const Surface surface = makePatternSurface(3, 2);
	for (const FolderCase &folderCase : cases)
	{
		TestKit::TempDirectory temp;
		std::vector<std::string> expectedNames;
		for (const std::string &name : folderCase.files)
		{
			temp.writeFile(name, "old");
			expectedNames.push_back(name);
		}

		for (const std::string &name : folderCase.folders)
		{
			fs::create_directories(temp.file(name));
			expectedNames.push_back(name);
		}

		std::optional<std::string> path;
		const std::string log = TestKit::captureStderr([&]() { path = ScreenshotUtils::save(surface, temp.getPath()); });
		ASSERT_TRUE(path.has_value()) << log;
		EXPECT_EQ(*path, temp.file(folderCase.expected));
		EXPECT_NE(log.find("Screenshot saved to \"" + *path + "\".\n"), std::string::npos) << log;

		// Nothing else changed: every old file keeps its contents.
		expectedNames.push_back(folderCase.expected);
		std::sort(expectedNames.begin(), expectedNames.end());
		EXPECT_EQ(listNames(temp.getPath()), expectedNames);
		for (const std::string &name : folderCase.files)
		{
			std::ifstream stream(temp.file(name));
			EXPECT_EQ(std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()), "old") << name;
		}
	}
}

TEST(ScreenshotUtilsTest, FailuresWriteNothing)
{
	const Surface surface = makePatternSurface(2, 2);
	TestKit::TempDirectory temp;

	// A missing folder is made, with its parents.
	const std::string nestedFolder = temp.file("a/b/");
	EXPECT_EQ(ScreenshotUtils::save(surface, nestedFolder), nestedFolder + "screenshot0000.bmp");

	// A file where the folder should be: it can't be listed.
	const std::string filePath = temp.writeFile("file", "x");
	std::string log = TestKit::captureStderr([&]() { EXPECT_FALSE(ScreenshotUtils::save(surface, filePath + "/").has_value()); });
	EXPECT_NE(log.find("Warning: Couldn't create directory iterator for \"" + filePath + "/\": "), std::string::npos) << log;

	// The next name is taken by a folder, which isn't a screenshot: the file can't be opened.
	const std::string blockedFolder = temp.file("blocked/");
	fs::create_directories(blockedFolder + "screenshot0000.bmp");
	log = TestKit::captureStderr([&]() { EXPECT_FALSE(ScreenshotUtils::save(surface, blockedFolder).has_value()); });
	EXPECT_NE(log.find("Error: Failed to save screenshot to \"" + blockedFolder + "screenshot0000.bmp\": "), std::string::npos) << log;

	// No number is left after the highest one a name can carry.
	const std::string fullFolder = temp.file("full/");
	fs::create_directories(fullFolder);
	std::ofstream(fullFolder + "screenshot999999999999999999.bmp") << "old";
	log = TestKit::captureStderr([&]() { EXPECT_FALSE(ScreenshotUtils::save(surface, fullFolder).has_value()); });
	EXPECT_NE(log.find("Error: No screenshot number left after \"screenshot999999999999999999.bmp\""), std::string::npos) << log;
	EXPECT_EQ(listNames(fullFolder).size(), 1u);
}

TEST(ScreenshotUtilsTest, TheWrittenBmpEqualsTheSurface)
{
	if (std::system("command -v compare > /dev/null 2>&1") != 0)
	{
		FAIL() << "ImageMagick's compare is not installed (scripts/install-deps.sh --tests installs it).";
	}

	// An odd width, so BMP rows need padding.
	constexpr int width = 7;
	constexpr int height = 5;
	const Surface surface = makePatternSurface(width, height);
	TestKit::TempDirectory temp;
	const std::optional<std::string> path = ScreenshotUtils::save(surface, temp.getPath());
	ASSERT_TRUE(path.has_value());

	// The surface's bytes are r, g, b, a: the order of an RGB_ALPHA PAM file.
	const std::string referencePath = temp.file("reference.pam");
	{
		std::ofstream pam(referencePath, std::ios::binary);
		pam << "P7\nWIDTH " << width << "\nHEIGHT " << height << "\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
		for (int y = 0; y < height; y++)
		{
			const char *row = static_cast<const char*>(surface.getPixels()) + (y * surface.getSurface()->pitch);
			pam.write(row, width * 4);
		}
	}

	const std::string command = "compare -metric AE '" + *path + "' '" + referencePath + "' null: 2> '" + temp.file("metric.txt") + "'";
	EXPECT_EQ(std::system(command.c_str()), 0) << command;
	std::ifstream metric(temp.file("metric.txt"));
	EXPECT_EQ(std::string(std::istreambuf_iterator<char>(metric), std::istreambuf_iterator<char>()), "0");
}
