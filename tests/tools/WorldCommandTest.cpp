#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "Assets/ExeData.h"
#include "kit/ColWriter.h"
#include "kit/CommandRun.h"
#include "kit/ExeImageBuilder.h"
#include "kit/ImgWriter.h"
#include "kit/InfWriter.h"
#include "kit/MifWriter.h"
#include "kit/PngImage.h"
#include "kit/RawTileWriter.h"
#include "kit/TempDirectory.h"
#include "utilities/KeyValueFile.h"

// The developer tool's world command over a synthetic installation: a random dungeon of kit-written blocks drawn
// around a point.
namespace
{
	constexpr uint8_t FLOOR_INDEX = 1;
	constexpr uint8_t WALL_INDEX = 2;
	constexpr uint8_t CEILING_INDEX = 3;

	// Palette colour i is (i * 5, 255 - i * 5, 128), so the textures' colours are told apart in the picture.
	uint32_t getPaletteColor(int index)
	{
		return static_cast<uint32_t>(index * 5) | (static_cast<uint32_t>(255 - (index * 5)) << 8) | (128u << 16) | 0xFF000000u;
	}

	void writeFile(const TestKit::TempDirectory &folder, const std::string &name, const std::vector<uint8_t> &bytes)
	{
		std::ofstream stream(folder.file(name), std::ios::binary);
		stream.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
	}

	std::vector<uint8_t> toBytes(const std::string &text)
	{
		return std::vector<uint8_t>(text.begin(), text.end());
	}

	// 32 identical dungeon blocks of 32 x 32: floor everywhere, walls along the blocks' low edges.
	std::vector<uint8_t> writeRandomMif()
	{
		std::vector<uint16_t> flor, map1;
		for (int y = 0; y < 32; y++)
		{
			for (int x = 0; x < 32; x++)
			{
				flor.push_back(0x0100);
				map1.push_back(((x == 0) || (y == 0)) ? 0x0303 : 0x0000);
			}
		}

		TestKit::MifWriter writer(32, 32);
		for (int i = 0; i < 32; i++)
		{
			TestKit::MifWriter::Level level;
			level.addText("INFO", "RANDOM.INF");
			level.addLayer("FLOR", flor);
			level.addLayer("MAP1", map1);
			writer.addLevel(level);
		}

		return writer.build();
	}

	class WorldCommandTest : public testing::Test
	{
	protected:
		TestKit::TempDirectory game;
		TestKit::TempDirectory temp;

		void SetUp() override
		{
			KeyValueFile exeStrings;
			const std::string exeStringsPath = std::string(GREYVAULT_SOURCE_DIR) + "/" + ExeData::FLOPPY_VERSION_MAP_FILENAME;
			ASSERT_TRUE(exeStrings.init(exeStringsPath.c_str()));
			TestKit::ExeImage image;
			std::string error;
			ASSERT_TRUE(TestKit::writeExeInstallation(this->game.getPath(), true, exeStrings, &image, &error)) << error;

			std::vector<uint8_t> colors;
			for (int i = 0; i < 256; i++)
			{
				colors.insert(colors.end(), { static_cast<uint8_t>(i * 5), static_cast<uint8_t>(255 - (i * 5)), 128 });
			}

			std::vector<std::vector<uint8_t>> lightTables(13, std::vector<uint8_t>(256));
			for (std::vector<uint8_t> &table : lightTables)
			{
				for (int i = 0; i < 256; i++)
				{
					table[i] = static_cast<uint8_t>(i);
				}
			}

			writeFile(this->game, "PAL.COL", TestKit::ColWriter::write(colors));
			writeFile(this->game, "NORMAL.LGT", TestKit::RawTileWriter::writeLgt(lightTables));
			writeFile(this->game, "FOG.LGT", TestKit::RawTileWriter::writeLgt(lightTables));
			writeFile(this->game, "RANDOM1.MIF", writeRandomMif());
			writeFile(this->game, "RANDOM.INF",
			          toBytes(TestKit::InfWriter::writePlain(
			              { "*CEILING", "CEIL.IMG", "FLOOR.IMG", "@WALLS", "WALL.IMG", "*LEVELUP", "UP.IMG", "*LEVELDOWN", "DOWN.IMG" })));
			const std::pair<const char *, uint8_t> textures[] = {
				{ "CEIL.IMG", CEILING_INDEX }, { "FLOOR.IMG", FLOOR_INDEX }, { "WALL.IMG", WALL_INDEX }, { "UP.IMG", 4 }, { "DOWN.IMG", 5 }
			};
			for (const auto &[name, paletteIndex] : textures)
			{
				TestKit::ImgWriter::Image texture;
				texture.width = 8;
				texture.height = 8;
				texture.pixels.assign(64, paletteIndex);
				writeFile(this->game, name, TestKit::ImgWriter::write(texture));
			}
		}

		TestKit::CommandRun runWorld(const std::vector<std::string> &arguments)
		{
			return TestKit::CommandRun::run(GREYVAULT_TOOL_PATH, arguments, this->temp, { "SDL_VIDEODRIVER=dummy" });
		}
	};
} // namespace

TEST_F(WorldCommandTest, DrawsTheDungeonAroundThePoint)
{
	const std::string picture = this->temp.file("dungeon.png");
	const TestKit::CommandRun run =
	    this->runWorld({ "world", this->game.getPath(), "dungeon", "1", "16.5", "16.5", "0", picture, "160", "96" });
	ASSERT_EQ(0, run.status) << run.errors;
	EXPECT_NE(std::string::npos, run.output.find("dungeon seed 1 at (16.5, 16.5) facing 0: 25 chunks")) << run.output;

	const std::optional<TestKit::PngImage> image = TestKit::PngImage::read(picture);
	ASSERT_TRUE(image.has_value());
	ASSERT_EQ(160, image->width);
	ASSERT_EQ(96, image->height);

	// The wall of the next block row ahead, the floor below, the ceiling above.
	EXPECT_EQ(getPaletteColor(WALL_INDEX), image->getPixel(80, 48));
	EXPECT_EQ(getPaletteColor(FLOOR_INDEX), image->getPixel(80, 90));
	EXPECT_EQ(getPaletteColor(CEILING_INDEX), image->getPixel(80, 5));
}

TEST_F(WorldCommandTest, RefusesBadArguments)
{
	const std::string picture = this->temp.file("bad.png");
	struct Case
	{
		std::vector<std::string> arguments;
		const char *message;
	};

	const Case cases[] = {
		{ { "world", this->game.getPath(), "cave", "1", "0", "0", "0", picture }, "usage: world <game folder>" },
		{ { "world", this->game.getPath(), "dungeon", "-1", "0", "0", "0", picture }, "The seed is 0 to 4294967295" },
		{ { "world", this->game.getPath(), "dungeon", "1", "x", "0", "0", picture }, "x, z and yaw (degrees) are numbers" },
		{ { "world", this->game.getPath(), "dungeon", "1", "0", "0", "0", picture, "100", "7" }, "multiples of 8" },
		{ { "world", this->game.getPath(), "dungeon", "1", "0", "0" }, "usage: world <game folder>" },
	};

	for (const Case &c : cases)
	{
		const TestKit::CommandRun run = this->runWorld(c.arguments);
		EXPECT_EQ(2, run.status) << c.message;
		EXPECT_NE(std::string::npos, run.errors.find(c.message)) << run.errors;
	}

	// A folder without the game's files.
	TestKit::TempDirectory empty;
	const TestKit::CommandRun run = this->runWorld({ "world", empty.getPath(), "dungeon", "1", "0", "0", "0", picture });
	EXPECT_EQ(1, run.status);
	EXPECT_NE(std::string::npos, run.errors.find("GLOBAL.BSA")) << run.errors;
}
