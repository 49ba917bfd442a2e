#include <cstdint>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "Assets/DovraLevelLibrary.h"
#include "Assets/ExeData.h"
#include "Assets/INFFile.h"
#include "Sky/DovraSkyUtils.h"
#include "Weather/WeatherType.h"
#include "World/DovraCityUtils.h"
#include "WorldMap/DovraClimateType.h"
#include "kit/ColWriter.h"
#include "kit/CommandRun.h"
#include "kit/EntitySprites.h"
#include "kit/ExeImageBuilder.h"
#include "kit/ImgWriter.h"
#include "kit/InfWriter.h"
#include "kit/MifWriter.h"
#include "kit/PngImage.h"
#include "kit/RawTileWriter.h"
#include "kit/SyntheticCity.h"
#include "kit/SyntheticInstallation.h"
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

	std::string toText(const std::vector<uint8_t> &bytes)
	{
		return std::string(bytes.begin(), bytes.end());
	}

	// City textures and sprites: each image one palette index, none of them the sky gradient's 1 to 8.
	constexpr uint8_t CITY_FIRST_TEXTURE_INDEX = 20;
	constexpr uint8_t STREETLIGHT_LIT_INDEX = 200;
	constexpr uint8_t STREETLIGHT_UNLIT_INDEX = 180;
	constexpr uint8_t LAND_INDEX = 240;
	constexpr uint8_t CLOUD_INDEX = 250;
	constexpr uint8_t SUN_INDEX = 230;
	constexpr uint8_t FOG_INDEX = 100; // Where the fog tables lead; no texture has it.
	constexpr int CITY_SIZE = 128;
	constexpr uint8_t CITY_BLOCK_ORIGIN = 8;

	// The synthetic installation's palette: entry i is (i, 255 - i, i / 2).
	uint32_t getCityPaletteColor(uint8_t index)
	{
		return static_cast<uint32_t>(index) | (static_cast<uint32_t>(255 - index) << 8) | (static_cast<uint32_t>(index / 2) << 16) |
		       0xFF000000u;
	}

	// The counts the world command prints after its description of the frame.
	struct WorldFrameCounts
	{
		int chunks, voxelDrawCalls, entityDrawCalls, skyDrawCalls, weatherDrawCalls, lights;

		static std::optional<WorldFrameCounts> parse(const std::string &output)
		{
			const size_t start = output.find(": ");
			WorldFrameCounts counts;
			if ((start == std::string::npos) ||
			    (std::sscanf(output.c_str() + start, ": %d chunks, %d voxel, %d entity, %d sky and %d weather draw calls, %d lights",
			                 &counts.chunks, &counts.voxelDrawCalls, &counts.entityDrawCalls, &counts.skyDrawCalls,
			                 &counts.weatherDrawCalls, &counts.lights) != 6))
			{
				return std::nullopt;
			}

			return counts;
		}
	};

	// The synthetic installation with a city: a 128 x 128 template walled around its edge, its blocks from
	// (8, 8) on, and streetlights in the street along the low edge at level (4, 20) and (4, 40).
	class WorldCommandCityTest : public testing::Test
	{
	protected:
		TestKit::TempDirectory game;
		TestKit::TempDirectory temp;

		void SetUp() override
		{
			TestKit::SyntheticInstallation installation;
			TestKit::SyntheticCity::plantCityGeneration(installation.exePlants, CITY_BLOCK_ORIGIN);

			// Provinces of real sizes: every location's point lies on the world map.
			for (DovraProvinceData &province : installation.assets.provinces)
			{
				province.globalX = 40;
				province.globalY = 40;
				province.globalW = 60;
				province.globalH = 80;
			}

			installation.files["CITYDATA.65"] = installation.assets.writeFiles().at("CITYDATA.65");

			std::vector<uint16_t> flor(CITY_SIZE * CITY_SIZE, TestKit::SyntheticCity::GROUND);
			std::vector<uint16_t> map1(CITY_SIZE * CITY_SIZE, 0), map2(CITY_SIZE * CITY_SIZE, 0);
			for (int r = 0; r < CITY_SIZE; r++)
			{
				for (int c = 0; c < CITY_SIZE; c++)
				{
					const bool isEdge = (r == 0) || (c == 0) || (r == (CITY_SIZE - 1)) || (c == (CITY_SIZE - 1));
					map1[(r * CITY_SIZE) + c] = isEdge ? TestKit::SyntheticCity::makeWallValue(44) : 0;
				}
			}

			// A layer's cell (c, r) is level voxel (r, c).
			for (const int z : { 20, 40 })
			{
				map1[(4 * CITY_SIZE) + z] = static_cast<uint16_t>(0x8000 | TestKit::SyntheticCity::STREETLIGHT_LIT_FLAT);
			}

			installation.files["CITY1.MIF"] = toText(TestKit::SyntheticCity::writeLevelMif(CITY_SIZE, CITY_SIZE, flor, map1, map2));
			for (const std::string &name : DovraLevelLibrary::makeCityBlockMifNames())
			{
				installation.files[name] = toText(TestKit::SyntheticCity::writeBlockMif(name));
			}

			const std::string infText = TestKit::InfWriter::writePlain(TestKit::SyntheticCity::makeInfLines());
			for (const DovraClimateType climate : { DovraClimateType::Temperate, DovraClimateType::Desert, DovraClimateType::Mountain })
			{
				for (const WeatherType weather : { WeatherType::Clear, WeatherType::Overcast, WeatherType::Rain, WeatherType::Snow })
				{
					if ((climate == DovraClimateType::Desert) && (weather == WeatherType::Snow))
					{
						continue;
					}

					installation.files[DovraCityUtils::makeCityInfName(climate, weather)] =
					    TestKit::InfWriter::scramble(infText, INFFile::SCRAMBLE_KEY);
				}
			}

			const auto addImage = [&installation](const std::string &name, int width, int height, uint8_t index)
			{
				TestKit::ImgWriter::Image image;
				image.width = width;
				image.height = height;
				image.pixels.assign(static_cast<size_t>(width * height), index);
				installation.files[name] = toText(TestKit::ImgWriter::write(image));
			};

			// Three palette steps apart, so that neighbouring textures look different.
			int textureIndex = CITY_FIRST_TEXTURE_INDEX;
			for (const std::string &name : TestKit::SyntheticCity::getInfImageNames())
			{
				if (name.starts_with("LIGHT"))
				{
					addImage(name, 32, 96, (name == "LIGHTON.IMG") ? STREETLIGHT_LIT_INDEX : STREETLIGHT_UNLIT_INDEX);
					continue;
				}

				addImage(name, 8, 8, static_cast<uint8_t>(textureIndex));
				textureIndex += 3;
			}

			// The distant land of every climate and the clouds, as generation numbers them.
			for (int i = 1; i <= 11; i++)
			{
				const std::string number = std::string((i < 10) ? "0" : "") + std::to_string(i);
				addImage("HEIGHT" + number + ".IMG", 128, 32, LAND_INDEX);
				addImage("LAND" + number + ".IMG", 128, 32, LAND_INDEX);
				addImage("DESERT" + std::to_string(i) + ".IMG", 128, 32, LAND_INDEX);
			}

			for (int i = 1; i <= 17; i++)
			{
				addImage("CLOUD" + std::string((i < 10) ? "0" : "") + std::to_string(i) + ".IMG", 64, 16, CLOUD_INDEX);
			}

			addImage("SUN.IMG", 16, 16, SUN_INDEX);
			for (int i = 1; i <= 8; i++)
			{
				addImage("STAR" + std::to_string(i) + ".IMG", 2, 2, SUN_INDEX);
			}

			for (const char *name : { "MOONA.CFA", "MOONB.CFA" })
			{
				installation.files[name] = toText(TestKit::writeSpriteCfa(DovraSkyUtils::MOON_PHASE_COUNT, { 16, 16 }));
			}

			std::string error;
			ASSERT_TRUE(installation.write(this->game.getPath(), true, &error)) << error;
		}

		TestKit::CommandRun runWorld(const std::vector<std::string> &arguments)
		{
			std::vector<std::string> all = { "world", this->game.getPath(), "city", "1" };
			all.insert(all.end(), arguments.begin(), arguments.end());
			return TestKit::CommandRun::run(GREYVAULT_TOOL_PATH, all, this->temp, { "SDL_VIDEODRIVER=dummy" });
		}
	};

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
	EXPECT_NE(std::string::npos, run.output.find("dungeon seed 1 at (16.5, 16.5) facing 0, 12:00, clear: 25 chunks")) << run.output;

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
		{ { "world", this->game.getPath(), "dungeon", "1", "0", "0", "0", picture, "--time", "24:00" }, "The time is hh:mm" },
		{ { "world", this->game.getPath(), "dungeon", "1", "0", "0", "0", picture, "--time", "7:30" }, "The time is hh:mm" },
		{ { "world", this->game.getPath(), "dungeon", "1", "0", "0", "0", picture, "--weather", "hail" }, "clear, rain, snow or fog" },
		{ { "world", this->game.getPath(), "dungeon", "1", "0", "0", "0", picture, "--weather" }, "--weather needs a value" },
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

TEST_F(WorldCommandCityTest, StreetlightsShineAtNightUnderTheStars)
{
	// Looking along the street at the streetlight 8 units ahead, with the sky above the low city wall.
	const std::string noonPicture = this->temp.file("noon.png");
	const TestKit::CommandRun noon = this->runWorld({ "4.5", "12.5", "0", noonPicture, "320", "200", "--time", "12:00" });
	ASSERT_EQ(0, noon.status) << noon.errors;
	const std::optional<WorldFrameCounts> noonCounts = WorldFrameCounts::parse(noon.output);
	ASSERT_TRUE(noonCounts.has_value()) << noon.output;
	EXPECT_NE(std::string::npos, noon.output.find("city seed 1 at (4.5, 12.5) facing 0, 12:00, clear: ")) << noon.output;
	EXPECT_EQ(noonCounts->entityDrawCalls, 2);
	EXPECT_GT(noonCounts->skyDrawCalls, 1); // The background and the objects in view.
	EXPECT_EQ(noonCounts->weatherDrawCalls, 0);
	EXPECT_EQ(noonCounts->lights, 0);

	const std::string nightPicture = this->temp.file("night.png");
	const TestKit::CommandRun night = this->runWorld({ "4.5", "12.5", "0", nightPicture, "320", "200", "--time", "22:00" });
	ASSERT_EQ(0, night.status) << night.errors;
	const std::optional<WorldFrameCounts> nightCounts = WorldFrameCounts::parse(night.output);
	ASSERT_TRUE(nightCounts.has_value()) << night.output;
	EXPECT_EQ(nightCounts->lights, 2);
	EXPECT_GT(nightCounts->skyDrawCalls, noonCounts->skyDrawCalls); // The sky turns with the time: more of it stands in view.

	const std::optional<TestKit::PngImage> noonImage = TestKit::PngImage::read(noonPicture);
	const std::optional<TestKit::PngImage> nightImage = TestKit::PngImage::read(nightPicture);
	ASSERT_TRUE(noonImage.has_value() && nightImage.has_value());
	EXPECT_EQ(getCityPaletteColor(STREETLIGHT_UNLIT_INDEX), noonImage->getPixel(160, 100));
	EXPECT_EQ(getCityPaletteColor(STREETLIGHT_LIT_INDEX), nightImage->getPixel(160, 100));

	// The sky's gradient by day, dark at night.
	const uint32_t noonSky = noonImage->getPixel(160, 5);
	const uint32_t nightSky = nightImage->getPixel(160, 5);
	EXPECT_GT(noonSky & 0xFF, 64u);
	EXPECT_LT(nightSky & 0xFF, noonSky & 0xFF);
}

TEST_F(WorldCommandCityTest, WeatherDrawsInFrontOfTheCity)
{
	struct Case
	{
		const char *weather;
		const char *description;
		int skyDrawCalls; // -1: more than the background.
		int weatherDrawCalls;
		std::optional<bool> fogLayer; // None when the frame isn't foggy.
	};

	// Fog hides the sky's objects; a day of snow is foggy but without heavy fog has no fog layer.
	const Case cases[] = {
		{ "fog", "12:00, fog (foggy): ", 1, 1, true },
		{ "rain", "12:00, rain: ", -1, 60, std::nullopt },
		{ "snow", "12:00, snow (foggy): ", 1, 100, false },
	};

	for (const Case &c : cases)
	{
		const std::string picture = this->temp.file(std::string(c.weather) + ".png");
		const TestKit::CommandRun run = this->runWorld({ "4.5", "12.5", "0", picture, "160", "96", "--weather", c.weather });
		ASSERT_EQ(0, run.status) << c.weather << "\n" << run.errors;
		EXPECT_NE(std::string::npos, run.output.find(c.description)) << run.output;
		const std::optional<WorldFrameCounts> counts = WorldFrameCounts::parse(run.output);
		ASSERT_TRUE(counts.has_value()) << run.output;
		if (c.skyDrawCalls < 0)
		{
			EXPECT_GT(counts->skyDrawCalls, 1) << c.weather;
		}
		else
		{
			EXPECT_EQ(counts->skyDrawCalls, c.skyDrawCalls) << c.weather;
		}

		EXPECT_EQ(counts->weatherDrawCalls, c.weatherDrawCalls) << c.weather;
		if (c.fogLayer.has_value())
		{
			// Fog tables turn every surface into the fog's colour; the fog layer over it shows its pattern of light
			// levels across the view.
			const std::optional<TestKit::PngImage> image = TestKit::PngImage::read(picture);
			ASSERT_TRUE(image.has_value());
			int patternPixelCount = 0;
			for (int y = 0; y < image->height; y++)
			{
				for (int x = 0; x < image->width; x++)
				{
					patternPixelCount += (image->getPixel(x, y) != getCityPaletteColor(FOG_INDEX)) ? 1 : 0;
				}
			}

			const int pixelCount = image->width * image->height;
			if (*c.fogLayer)
			{
				EXPECT_GT(patternPixelCount, pixelCount / 2) << c.weather;
			}
			else
			{
				EXPECT_LT(patternPixelCount, pixelCount / 10) << c.weather;
			}
		}
	}
}

TEST_F(WorldCommandCityTest, AClickPrintsWhatTheRayMeetsAndWhatTheClickDid)
{
	// The streetlight 8 units ahead stands in the middle of the view; a streetlight does nothing when clicked.
	const std::string picture = this->temp.file("click.png");
	const TestKit::CommandRun light = this->runWorld({ "4.5", "12.5", "0", picture, "320", "200", "--click", "160", "100" });
	ASSERT_EQ(0, light.status) << light.errors;
	EXPECT_NE(std::string::npos, light.output.find("click (160, 100): entity 0 at 8.0000")) << light.output;
	EXPECT_NE(std::string::npos, light.output.find("\n  no calls\n")) << light.output;

	// Low in the view the ray meets the street's floor from above, through its top face.
	const TestKit::CommandRun floor = this->runWorld({ "4.5", "12.5", "0", picture, "320", "200", "--click", "160", "190" });
	ASSERT_EQ(0, floor.status) << floor.errors;
	EXPECT_NE(std::string::npos, floor.output.find("click (160, 190): voxel (4, 0, 13) face 2 at ")) << floor.output;

	const TestKit::CommandRun bad = this->runWorld({ "4.5", "12.5", "0", picture, "--click", "160" });
	EXPECT_EQ(2, bad.status);
	EXPECT_NE(std::string::npos, bad.errors.find("--click needs a window point.")) << bad.errors;
}
