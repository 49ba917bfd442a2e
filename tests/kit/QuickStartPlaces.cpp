#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "ByteFile.h"
#include "EntitySprites.h"
#include "ImgWriter.h"
#include "InfWriter.h"
#include "MifWriter.h"
#include "QuickStartPlaces.h"
#include "RmdWriter.h"
#include "SyntheticCity.h"

#include "Assets/DovraLevelLibrary.h"
#include "Assets/INFFile.h"
#include "Sky/DovraSkyUtils.h"
#include "Weather/WeatherType.h"
#include "World/DovraCityUtils.h"
#include "World/DovraWildUtils.h"
#include "WorldMap/DovraClimateType.h"

namespace TestKit
{
	namespace
	{
		constexpr int ROOM_SIZE = 32;
		constexpr int CITY_SIZE = 128;
		constexpr uint8_t CITY_BLOCK_ORIGIN = 8;
		constexpr int CITY_PALACE_COLUMN = 4; // Its revision reaches one column east, still short of the blocks.
		constexpr int RANDOM_BLOCK_COUNT = 32;
		constexpr uint16_t ROOM_WALL = 0x0404; // Texture 3.
		constexpr uint16_t CITY_WATER = 0x0D00; // FLOR: a wet chasm of the .INF's *WETCHASM.

		std::vector<uint8_t> makeNamePlant(const std::string &name)
		{
			std::vector<uint8_t> bytes(name.begin(), name.end());
			bytes.push_back(0);
			return bytes;
		}

		std::string makeScrambledInf(const std::vector<std::string> &lines)
		{
			return InfWriter::scramble(InfWriter::writePlain(lines), INFFile::SCRAMBLE_KEY);
		}

		// Floor everywhere, walls along the edges (or only the low edges, so that blocks join into one dungeon), and
		// on request four short walls two voxels from the start point, one ahead whichever way the player looks.
		std::vector<uint8_t> writeRoomMif(int levelCount, bool lowEdgesOnly, bool wallsAroundStart = false)
		{
			std::vector<uint16_t> flor(ROOM_SIZE * ROOM_SIZE, SyntheticCity::GROUND), map1(ROOM_SIZE * ROOM_SIZE, 0);
			for (int y = 0; y < ROOM_SIZE; y++)
			{
				for (int x = 0; x < ROOM_SIZE; x++)
				{
					const bool isLowEdge = (x == 0) || (y == 0);
					const bool isHighEdge = (x == (ROOM_SIZE - 1)) || (y == (ROOM_SIZE - 1));
					const bool isNearStart = wallsAroundStart && (((x == 13) || (x == 18)) != ((y == 13) || (y == 18))) && (x >= 13) &&
					                         (x <= 18) && (y >= 13) && (y <= 18);
					map1[(y * ROOM_SIZE) + x] = (isLowEdge || (isHighEdge && !lowEdgesOnly) || isNearStart) ? ROOM_WALL : 0;
				}
			}

			MifWriter writer(ROOM_SIZE, ROOM_SIZE);
			writer.setStartPoint(0, 16 * 128, 16 * 128);
			for (int i = 0; i < levelCount; i++)
			{
				MifWriter::Level level;
				level.addText("INFO", "ROOM.INF");
				level.addLayer("FLOR", flor).addLayer("MAP1", map1);
				writer.addLevel(level);
			}

			return writer.build();
		}

		std::string writePlainImage(int width, int height, uint8_t paletteIndex)
		{
			ImgWriter::Image image;
			image.width = width;
			image.height = height;
			image.pixels.assign(static_cast<size_t>(width * height), paletteIndex);
			return asString(ImgWriter::write(image));
		}

		// What an exterior's sky and the levels show, each image one colour: distant land of every climate, the
		// animated land, clouds, the sun, stars, the moons' phases, lightning, and every texture the rooms' and the
		// cities' .INF name. The sky's names are built from the planted ones as generation builds them.
		void addSceneImages(std::map<std::string, std::string> &files)
		{
			for (const DovraSkyUtils::LandTraits &traits : DovraSkyUtils::LandTraitsMappings)
			{
				for (int number = 1; number <= traits.variation; number++)
				{
					files[DovraSkyUtils::makeNumberedFilename(SyntheticCity::DistantMountainFilenames[traits.filenameIndex], traits.position,
					                                          traits.maxDigits, number)] = writePlainImage(64, 16, 40);
				}
			}

			for (const std::string &name : SyntheticCity::AnimDistantMountainFilenames)
			{
				files[name] = asString(writeSpriteCfa(4, { 64, 16 }));
			}

			for (int number = 1; number <= DovraSkyUtils::CLOUD_VARIATION; number++)
			{
				files[DovraSkyUtils::makeNumberedFilename(SyntheticCity::CloudFilename, DovraSkyUtils::CLOUD_POSITION,
				                                          DovraSkyUtils::CLOUD_MAX_DIGITS, number)] = writePlainImage(32, 8, 15);
			}

			files[SyntheticCity::SunFilename] = writePlainImage(8, 8, 47);
			for (int type = 0; type < DovraSkyUtils::LARGE_STAR_TYPE_COUNT; type++)
			{
				files[DovraSkyUtils::makeLargeStarFilename(SyntheticCity::StarFilename, type)] = writePlainImage(2, 2, 47);
			}

			for (const std::string &name : SyntheticCity::MoonFilenames)
			{
				files[name] = asString(writeSpriteCfa(DovraSkyUtils::MOON_PHASE_COUNT, { 8, 8 }));
			}

			for (int number = 1; number <= DovraSkyUtils::LIGHTNING_BOLT_COUNT; number++)
			{
				files[DovraSkyUtils::makeLightningBoltFilename(number)] = asString(writeSpriteCfa(3, { 16, 80 }));
			}

			// Neighbouring textures a few palette steps apart, so that a picture tells them apart.
			int paletteIndex = 64;
			for (const std::string &name : SyntheticCity::getInfImageNames())
			{
				files[name] = writePlainImage(8, 8, static_cast<uint8_t>(paletteIndex));
				paletteIndex += 3;
			}

			paletteIndex = 80;
			for (const char *name : { "CEIL.IMG", "CAP.IMG", "SIDE.IMG", "WALL.IMG", "UP.IMG", "DOWN.IMG" })
			{
				files[name] = writePlainImage(8, 8, static_cast<uint8_t>(paletteIndex));
				paletteIndex += 16;
			}
		}

		std::vector<uint8_t> writeCityTemplate(const std::vector<Int2> &waterPoints)
		{
			std::vector<uint16_t> flor(CITY_SIZE * CITY_SIZE, SyntheticCity::GROUND);
			std::vector<uint16_t> map1(CITY_SIZE * CITY_SIZE, 0), map2(CITY_SIZE * CITY_SIZE, 0);
			for (int r = 0; r < CITY_SIZE; r++)
			{
				for (int c = 0; c < CITY_SIZE; c++)
				{
					const bool isEdge = (r == 0) || (c == 0) || (r == (CITY_SIZE - 1)) || (c == (CITY_SIZE - 1));
					map1[(r * CITY_SIZE) + c] = isEdge ? SyntheticCity::makeWallValue(44) : 0;
				}
			}

			// The shop and the tavern by the start point, outside the block grid, which generation leaves alone.
			auto at = [](const Int2 &point) { return static_cast<size_t>((point.y * CITY_SIZE) + point.x); };
			for (int i = 0; i < 2; i++)
			{
				map1[at(QuickStartPlaces::CityEquipmentStoreEntrance + Int2(i, 0))] =
				    SyntheticCity::makeWallValue(SyntheticCity::EQUIPMENT_STORE_TEXTURE);
				map1[at(QuickStartPlaces::CityTavernEntrances[i])] = SyntheticCity::makeWallValue(SyntheticCity::TAVERN_TEXTURE);
			}

			for (const Int2 &gate : QuickStartPlaces::CityGates)
			{
				map1[at(gate)] = SyntheticCity::makeWallValue(SyntheticCity::CITY_GATE_TEXTURE);
			}

			// The palace's graphics in the south wall west of the block grid, far from the start.
			SyntheticCity::addPalaceGraphics(map1, CITY_SIZE, CITY_PALACE_COLUMN);
			for (const Int2 &point : waterPoints)
			{
				flor[at(point)] = CITY_WATER;
			}

			return SyntheticCity::writeLevelMif(CITY_SIZE, CITY_SIZE, flor, map1, map2);
		}

		// Every city template the executable names: "CITY1.MIF" to "CITY5.MIF" and the centre province's.
		void writeCityTemplates(std::map<std::string, std::string> &files, const std::vector<Int2> &waterPoints)
		{
			const std::string cityTemplate = asString(writeCityTemplate(waterPoints));
			for (int i = 1; i <= 5; i++)
			{
				files["CITY" + std::to_string(i) + ".MIF"] = cityTemplate;
			}

			files["IMPERIAL.MIF"] = cityTemplate;
		}
	} // namespace

	void QuickStartPlaces::add(SyntheticInstallation &installation)
	{
		ExePlants &plants = installation.exePlants;
		SyntheticCity::plantCityGeneration(plants, CITY_BLOCK_ORIGIN);
		plants[{ "Locations", "StartDungeonMifName" }] = makeNamePlant(START_DUNGEON_MIF);
		plants[{ "Locations", "FinalDungeonMifName" }] = makeNamePlant(FINAL_DUNGEON_MIF);
		plants[{ "Locations", "CenterProvinceCityMifName" }] = makeNamePlant("IMPERIAL.MIF");
		plants[{ "Locations", "StaffProvinces" }] = STAFF_PROVINCES;

		// One block of the 70 in each wilderness list (the builder's own numbers run past them).
		uint8_t listBlock = WILD_DUNGEON_BLOCK - 2;
		for (const char *key : { "NormalBlocks", "VillageBlocks", "DungeonBlocks", "TavernBlocks", "TempleBlocks" })
		{
			plants[{ "Wilderness", key }] = { 1, listBlock++ };
		}

		std::map<std::string, std::string> &files = installation.files;
		addSceneImages(files);
		files[ROOM_INF] = makeScrambledInf(makeRoomInfLines());
		const std::string room = asString(writeRoomMif(1, false));
		for (const char *name : { START_DUNGEON_MIF, FINAL_DUNGEON_MIF, "BS1.MIF", "PALACE5.MIF" })
		{
			files[name] = room;
		}

		files["RANDOM1.MIF"] = asString(writeRoomMif(RANDOM_BLOCK_COUNT, true));

		writeCityTemplates(files, {});
		for (const std::string &name : DovraLevelLibrary::makeCityBlockMifNames())
		{
			files[name] = asString(SyntheticCity::writeBlockMif(name, NOBLE_HOUSE_TEXTURE));
		}

		std::vector<std::string> cityInfLines = SyntheticCity::makeInfLines();
		SyntheticCity::addMenuTexture(cityInfLines, "*MENU 5", WILD_KEEP_TEXTURE);
		SyntheticCity::addMenuTexture(cityInfLines, "*MENU 9", NOBLE_HOUSE_TEXTURE);
		SyntheticCity::addMenuTexture(cityInfLines, "*MENU 11", PALACE_GATE_TEXTURE);
		const std::string cityInf = makeScrambledInf(cityInfLines);
		for (const DovraClimateType climate : { DovraClimateType::Temperate, DovraClimateType::Desert, DovraClimateType::Mountain })
		{
			for (const WeatherType weather : { WeatherType::Clear, WeatherType::Overcast, WeatherType::Rain, WeatherType::Snow })
			{
				if ((climate == DovraClimateType::Desert) && (weather == WeatherType::Snow))
				{
					continue;
				}

				files[DovraCityUtils::makeCityInfName(climate, weather)] = cityInf;
				files[DovraWildUtils::makeWildInfName(climate, weather)] = cityInf;
			}
		}

		const std::vector<uint16_t> ground(64 * 64, SyntheticCity::GROUND), empty(64 * 64, 0);
		const std::string wildBlock = asString(RmdWriter::writeRunCoded(ground, empty, empty));
		for (int blockNumber = 1; blockNumber <= DovraLevelLibrary::WILDERNESS_BLOCK_COUNT; blockNumber++)
		{
			files[DovraLevelLibrary::makeWildernessBlockName(blockNumber)] = wildBlock;
		}
	}

	std::vector<std::string> QuickStartPlaces::makeRoomInfLines()
	{
		return { "*CEILING", "CEIL.IMG", "@WALLS",   "*BOXCAP 0", "CAP.IMG",    "*BOXSIDE 0",
			     "SIDE.IMG", "WALL.IMG", "*LEVELUP", "UP.IMG",    "*LEVELDOWN", "DOWN.IMG" };
	}

	void QuickStartPlaces::completeInteriorInf(std::vector<std::string> &lines)
	{
		lines.insert(lines.end(), { "*WETCHASM", "WATER.IMG" });
		auto isTexture = [](const std::string &line) { return line.find(".IMG") != std::string::npos; };
		while (std::count_if(lines.begin(), lines.end(), isTexture) <= INTERIOR_WALL_CAP_TEXTURE)
		{
			lines.push_back("CEIL.IMG");
		}
	}

	void QuickStartPlaces::addWallsAroundStart(SyntheticInstallation &installation)
	{
		installation.files[START_DUNGEON_MIF] = asString(writeRoomMif(1, false, true));
	}

	void QuickStartPlaces::addCityWater(SyntheticInstallation &installation, const std::vector<Int2> &points)
	{
		writeCityTemplates(installation.files, points);
	}

	void QuickStartPlaces::setTerrain(SyntheticInstallation &installation, uint8_t terrainCode)
	{
		installation.assets.terrain.assign(installation.assets.terrain.size(), terrainCode);
		installation.files["TERRAIN.IMG"] = installation.assets.writeFiles().at("TERRAIN.IMG");
	}
} // namespace TestKit
