#include <algorithm>
#include <string>
#include <vector>

#include "MifWriter.h"
#include "SyntheticCity.h"

#include "Assets/ExeData.h"

#include "utilities/String.h"

namespace TestKit
{
	namespace
	{
		constexpr int FIRST_PLAIN_WALL_TEXTURE = 11;

		std::vector<uint16_t> makeBlockLayer(uint16_t (*value)(int x, int y, uint16_t entrance), uint16_t entrance)
		{
			std::vector<uint16_t> values;
			for (int y = 0; y < SyntheticCity::BLOCK_SIZE; y++)
			{
				for (int x = 0; x < SyntheticCity::BLOCK_SIZE; x++)
				{
					values.push_back(value(x, y, entrance));
				}
			}

			return values;
		}

		// "W11.IMG" for 11. Formatted rather than joined: GCC 12 wrongly warns of overlapping copies in
		// "W" + std::to_string(i).
		std::string makeWallName(int textureIndex)
		{
			return String::format("W%d.IMG", textureIndex);
		}

		// "W11.IMG" to "W63.IMG".
		std::vector<std::string> makePlainWallNames()
		{
			std::vector<std::string> names;
			for (int i = FIRST_PLAIN_WALL_TEXTURE; i < 64; i++)
			{
				names.emplace_back(makeWallName(i));
			}

			return names;
		}

		bool isOnHouseRing(int x, int y)
		{
			return (x >= 3) && (x <= 16) && (y >= 3) && (y <= 16) && ((x == 3) || (x == 16) || (y == 3) || (y == 16));
		}
	} // namespace

	std::vector<std::string> SyntheticCity::makeInfLines()
	{
		std::vector<std::string> lines = { "*CEILING", "CEIL.IMG", "@WALLS",    "*BOXCAP 0", "CAP.IMG", "*BOXSIDE 0",
			                               "SIDE.IMG", "WALL.IMG", "*MENU 0",   "M0.IMG",    "*MENU 1", "M1.IMG",
			                               "*MENU 2",  "M2.IMG",   "*MENU 3",   "M3.IMG",    "*MENU 4", "M4.IMG",
			                               "*MENU 8",  "M8.IMG",   "*WETCHASM", "WATER.IMG" };
		const std::vector<std::string> wallNames = makePlainWallNames();
		lines.insert(lines.end(), wallNames.begin(), wallNames.end());
		addMenuTexture(lines, "*MENU 7", CITY_GATE_TEXTURE);

		lines.push_back("@FLATS");
		for (int i = 0; i < STREETLIGHT_LIT_FLAT; i++)
		{
			lines.push_back("PAD.IMG");
		}

		lines.push_back("LIGHTON.IMG");
		lines.push_back("LIGHTOFF.IMG");
		return lines;
	}

	void SyntheticCity::addMenuTexture(std::vector<std::string> &infLines, const std::string &menuKeyword, int textureIndex)
	{
		infLines.insert(std::find(infLines.begin(), infLines.end(), makeWallName(textureIndex)), menuKeyword);
	}

	std::vector<std::string> SyntheticCity::getInfImageNames()
	{
		std::vector<std::string> names = { "CEIL.IMG", "CAP.IMG", "SIDE.IMG", "WALL.IMG", "M0.IMG",   "M1.IMG",
			                               "M2.IMG",   "M3.IMG",  "M4.IMG",   "M8.IMG",   "WATER.IMG" };
		const std::vector<std::string> wallNames = makePlainWallNames();
		names.insert(names.end(), wallNames.begin(), wallNames.end());

		names.insert(names.end(), { "PAD.IMG", "LIGHTON.IMG", "LIGHTOFF.IMG" });
		return names;
	}

	uint16_t SyntheticCity::makeWallValue(int textureIndex)
	{
		const uint16_t byte = static_cast<uint16_t>(textureIndex + 1);
		return static_cast<uint16_t>((byte << 8) | byte);
	}

	std::vector<uint8_t> SyntheticCity::writeLevelMif(int width, int depth, const std::vector<uint16_t> &flor,
	                                                  const std::vector<uint16_t> &map1, const std::vector<uint16_t> &map2)
	{
		MifWriter::Level level;
		level.addText("INFO", "TCN.INF");
		level.addLayer("FLOR", flor).addLayer("MAP1", map1).addLayer("MAP2", map2);
		MifWriter writer(static_cast<uint16_t>(width), static_cast<uint16_t>(depth));
		writer.setStartPoint(0, 90 * 128, 2 * 128);
		writer.addLevel(level);
		return writer.build();
	}

	void SyntheticCity::addPalaceGraphics(std::vector<uint16_t> &map1, int width, int column)
	{
		const int depth = static_cast<int>(map1.size()) / width;
		map1[static_cast<size_t>(((depth - 1) * width) + column)] = PALACE_EDGE;
		map1[static_cast<size_t>(((depth - 2) * width) + column)] = PALACE_GATE;
	}

	std::vector<uint8_t> SyntheticCity::writeBlockMif(const std::string &blockName, int nobleHouseTexture)
	{
		const std::string code = blockName.substr(0, 2);
		const int menu = (code == "EQ") ? 0 : ((code == "TV") ? 1 : ((code == "MG") ? 2 : ((code == "TP") ? 3 : 4)));
		const bool isNobleHouse = (code == "NB") && (nobleHouseTexture >= 0);
		const uint16_t entranceValue = makeWallValue(isNobleHouse ? nobleHouseTexture : (4 + menu));
		const auto ground = [](int, int, uint16_t) -> uint16_t { return GROUND; };
		const auto blockMap1 = [](int x, int y, uint16_t entrance) -> uint16_t
		{ return ((x == 9) && (y == 3)) ? entrance : (isOnHouseRing(x, y) ? WALL : 0); };
		const auto blockMap2 = [](int x, int y, uint16_t) -> uint16_t { return isOnHouseRing(x, y) ? WALL : 0; };
		return writeLevelMif(BLOCK_SIZE, BLOCK_SIZE, makeBlockLayer(ground, 0), makeBlockLayer(blockMap1, entranceValue),
		                     makeBlockLayer(blockMap2, 0));
	}

	void SyntheticCity::plantCityGeneration(ExePlants &plants, uint8_t blockOrigin)
	{
		const ExeDataCityGeneration cityGeneration;
		plants[{ "CityGeneration", "CityTemplateFilenames" }] =
		    makeExeTextsPlant(std::vector<std::string>(cityGeneration.cityTemplateFilenames.size(), "CITY%d.MIF"));
		plants[{ "CityGeneration", "StartingPositions" }] = std::vector<uint8_t>(cityGeneration.startingPositions.size() * 2, blockOrigin);
		plants[{ "CityGeneration", "ReservedBlockLists" }] = std::vector<uint8_t>(cityGeneration.reservedBlockLists.size(), 0);
		plants[{ "Locations", "DistantMountainFilenames" }] = makeExeTextsPlant(DistantMountainFilenames);
		plants[{ "Locations", "AnimDistantMountainFilenames" }] = makeExeTextsPlant(AnimDistantMountainFilenames);
		plants[{ "Locations", "CloudFilename" }] = makeExeTextsPlant({ CloudFilename });
		plants[{ "Locations", "SunFilename" }] = makeExeTextsPlant({ SunFilename });
		plants[{ "Locations", "MoonFilenames" }] = makeExeTextsPlant(MoonFilenames);
		plants[{ "Locations", "StarFilename" }] = makeExeTextsPlant({ StarFilename });
	}
} // namespace TestKit
