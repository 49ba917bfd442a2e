#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "kit/ColWriter.h"
#include "kit/CommandRun.h"
#include "kit/ExeImageBuilder.h"
#include "kit/RawTileWriter.h"
#include "kit/TempDirectory.h"

#include "Assets/ExeData.h"

#include "utilities/KeyValueFile.h"

// The developer tool's game-palette command, run as a developer runs it.
namespace
{
	TestKit::CommandRun runGamePalette(const TestKit::TempDirectory &temp, std::vector<std::string> arguments)
	{
		arguments.insert(arguments.begin(), "game-palette");
		return TestKit::CommandRun::run(GREYVAULT_TOOL_PATH, arguments, temp);
	}

	void writeFile(const std::string &path, const std::vector<uint8_t> &bytes)
	{
		std::ofstream stream(path, std::ios::binary);
		stream.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
	}

	uint32_t readBigEndian32(const std::string &bytes, size_t offset)
	{
		uint32_t value = 0;
		for (size_t i = 0; i < 4; i++)
		{
			value = (value << 8) | static_cast<uint8_t>(bytes[offset + i]);
		}

		return value;
	}
} // namespace

TEST(GamePaletteCommand, DrawsADayOfPalettesFromAGameFolder)
{
	TestKit::TempDirectory game;
	KeyValueFile exeStrings;
	ASSERT_TRUE(exeStrings.init((std::string(GREYVAULT_SOURCE_DIR) + "/" + ExeData::CD_VERSION_MAP_FILENAME).c_str()));
	TestKit::ExeImage image;
	std::string error;
	ASSERT_TRUE(TestKit::writeExeInstallation(game.getPath(), false, exeStrings, &image, &error)) << error;

	std::vector<uint8_t> colors(768);
	for (size_t i = 0; i < colors.size(); i++)
	{
		colors[i] = static_cast<uint8_t>(i / 3);
	}

	for (const char *name : { "PAL.COL", "DAYTIME.COL", "DREARY.COL" })
	{
		writeFile(game.file(name), TestKit::ColWriter::write(colors));
	}

	const std::vector<std::vector<uint8_t>> tables(13, std::vector<uint8_t>(256, 5));
	writeFile(game.file("NORMAL.LGT"), TestKit::RawTileWriter::writeLgt(tables));
	writeFile(game.file("FOG.LGT"), TestKit::RawTileWriter::writeLgt(tables));

	TestKit::TempDirectory temp;
	const std::string pngPath = temp.file("palette.png");
	const TestKit::CommandRun run = runGamePalette(temp, { game.getPath(), pngPath });
	ASSERT_EQ(run.status, 0) << run.output;
	EXPECT_EQ(run.output, pngPath + ": 1036 x 144, panels clear, rain, fog, interior of 256 texels; one row per 10 minutes from 00:00\n");

	// Four panels of 256 texels with three 4-pixel gaps; 144 rows for a day.
	std::ifstream stream(pngPath, std::ios::binary);
	const std::string png((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
	ASSERT_GE(png.size(), 24u);
	EXPECT_EQ(png.substr(1, 3), "PNG");
	EXPECT_EQ(png.substr(12, 4), "IHDR");
	EXPECT_EQ(readBigEndian32(png, 16), 1036u);
	EXPECT_EQ(readBigEndian32(png, 20), 144u);
}

TEST(GamePaletteCommand, RefusesBadArgumentsAndFoldersWithoutAGame)
{
	TestKit::TempDirectory temp;
	EXPECT_EQ(runGamePalette(temp, {}).status, 2);
	EXPECT_EQ(runGamePalette(temp, { temp.getPath() }).status, 2);

	// No executable in the folder.
	EXPECT_EQ(runGamePalette(temp, { temp.getPath(), temp.file("palette.png") }).status, 1);
}
