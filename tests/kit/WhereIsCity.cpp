#include <algorithm>
#include <string>
#include <vector>

#include "ByteFile.h"
#include "CityGenerationNames.h"
#include "EntitySprites.h"
#include "GameTables.h"
#include "InfWriter.h"
#include "LevelLayerKit.h"
#include "RawTileWriter.h"
#include "SyntheticCity.h"
#include "TextAssetWriter.h"
#include "WhereIsCity.h"

#include "Assets/BinaryAssetLibrary.h"
#include "Assets/DovraLevelLibrary.h"
#include "Entities/EntityDefinitionLibrary.h"
#include "Sky/DovraSkyUtils.h"
#include "Sky/SkyGenerationExteriorInfo.h"
#include "World/DovraCityUtils.h"
#include "World/MapGenerationCityInfo.h"
#include "World/MapGenerationLibraries.h"

namespace TestKit
{
	namespace
	{
		constexpr uint32_t CITY_SEED = 0x00310057;
		constexpr int GATE_TEXTURE = 9;     // *MENU 8 of the kit's city .INF: a gate in a city.
		constexpr int MANSION_TEXTURE = 11; // "W11.IMG", made *MENU 9 here.
		constexpr int PALACE_TEXTURE = 12;  // "W12.IMG", made *MENU 11 here.

		// The kit's city .INF with two plain walls turned into noble-house and palace entrances; no other
		// texture moves.
		std::vector<std::string> makeWhereIsInfLines()
		{
			std::vector<std::string> lines = SyntheticCity::makeInfLines();
			SyntheticCity::addMenuTexture(lines, "*MENU 9", MANSION_TEXTURE);
			SyntheticCity::addMenuTexture(lines, "*MENU 11", PALACE_TEXTURE);
			return lines;
		}

		// The template's MAP1: a layer row is a level X, a layer column a level Z.
		std::vector<uint16_t> makeTemplateMap1()
		{
			constexpr int size = WhereIsCity::SIZE;
			std::vector<uint16_t> map1(size * size, 0);
			for (int x = 0; x < size; x++)
			{
				for (int z = 0; z < size; z++)
				{
					const bool isEdge = (x == 0) || (z == 0) || (x == (size - 1)) || (z == (size - 1));
					map1[(x * size) + z] = isEdge ? SyntheticCity::WALL : 0;
				}
			}

			const auto place = [&map1](const Int3 &voxel, int textureIndex)
			{ map1[(voxel.x * WhereIsCity::SIZE) + voxel.z] = SyntheticCity::makeWallValue(textureIndex); };
			for (const Int3 &gate : WhereIsCity::GATE_VOXELS)
			{
				place(gate, GATE_TEXTURE);
			}

			for (const Int3 &mansion : WhereIsCity::MANSION_VOXELS)
			{
				place(mansion, MANSION_TEXTURE);
			}

			place(WhereIsCity::PALACE_VOXEL, PALACE_TEXTURE);

			// The palace's graphics in the wall behind its entrance.
			SyntheticCity::addPalaceGraphics(map1, size, WhereIsCity::PALACE_VOXEL.z);
			return map1;
		}
	} // namespace

	const std::vector<Int3> WhereIsCity::GATE_VOXELS = { Int3(88, 1, 0), Int3(0, 1, 100) };
	const Int3 WhereIsCity::PALACE_VOXEL(171, 1, 30);
	const std::vector<Int3> WhereIsCity::MANSION_VOXELS = { Int3(171, 1, 90), Int3(150, 1, 171) };

	WhereIsCity::WhereIsCity()
	{
		initShippedMeshLibrary();
		const std::string infText = InfWriter::writePlain(makeWhereIsInfLines());
		this->folder.writeFile(DovraCityUtils::makeCityInfName(DovraClimateType::Temperate, WeatherType::Clear),
		                       std::vector<uint8_t>(infText.begin(), infText.end()));
		const std::vector<uint8_t> screen(320 * 100, 7);
		this->folder.writeFile("WATERANI.RCI", RawTileWriter::writeRci({ screen, screen }));
		for (const char *moon : { "MOONA.CFA", "MOONB.CFA" })
		{
			this->folder.writeFile(moon, writeSpriteCfa(DovraSkyUtils::MOON_PHASE_COUNT, { 8, 8 }));
		}

		const std::vector<uint16_t> ground(SIZE * SIZE, SyntheticCity::GROUND), empty(SIZE * SIZE, 0);
		this->folder.writeFile("WHEREIS.MIF", SyntheticCity::writeLevelMif(SIZE, SIZE, ground, makeTemplateMap1(), empty));

		const std::vector<std::string> names = DovraLevelLibrary::makeCityBlockMifNames();
		this->blockMifs.resize(names.size());
		for (size_t i = 0; i < names.size(); i++)
		{
			const std::vector<uint8_t> bytes = SyntheticCity::writeBlockMif(names[i]);
			this->blockMifs[i].initFromBytes(names[i].c_str(), asByteSpan(bytes));
		}

		plantCityBuildingNames(this->exeData.cityGeneration);

		ExeDataLocations &locations = this->exeData.locations;
		plantMenuMifPrefixes(locations);
		plantSkyFilenames(locations);
	}

	bool WhereIsCity::build()
	{
		MapGenerationCityInfo cityInfo;
		cityInfo.mifName = "WHEREIS.MIF";
		cityInfo.typeName = "City";
		cityInfo.cityType = DovraCityType::CityState;
		cityInfo.citySeed = CITY_SEED;
		cityInfo.rulerSeed = 99;
		cityInfo.provinceID = 1;
		cityInfo.blockOrigin = Int2(BLOCK_ORIGIN, BLOCK_ORIGIN);
		cityInfo.blocksPerSide = BLOCKS_PER_SIDE;

		SkyGenerationExteriorInfo skyInfo;
		skyInfo.init(static_cast<uint32_t>(DovraClimateType::Temperate), WeatherType::Clear, false, 1, 0, CITY_SEED, 5, false);

		MapGenerationLibraries libraries;
		libraries.charClassLibrary = &getCharacterClassLibrary();
		libraries.entityDefLibrary = &EntityDefinitionLibrary::getInstance();
		libraries.binaryAssetLibrary = &BinaryAssetLibrary::getInstance();
		libraries.exeData = &this->exeData;
		libraries.npcNameGenerator = [](int, bool, DovraRandom &) { return std::string("Name"); };
		libraries.cityBlockMifs = Span<const MIFFile>(this->blockMifs.data(), static_cast<int>(this->blockMifs.size()));

		return this->mapDef.initCity(cityInfo, skyInfo, this->textureManager, libraries);
	}

	void WhereIsCity::loadChunks(VoxelChunkManager &chunks, const Int2 &first, const Int2 &last) const
	{
		for (int z = first.y; z <= last.y; z++)
		{
			for (int x = first.x; x <= last.x; x++)
			{
				const int chunkIndex = chunks.spawnChunk();
				chunks.populateChunk(chunkIndex, Int2(x, z), this->mapDef.getLevel(0), this->mapDef.getLevelInfoForLevel(0),
				                     this->mapDef.getSubDefinition());
			}
		}
	}

	void WhereIsCity::addAnswerTemplates(SyntheticInstallation &installation)
	{
		std::vector<TextAssetWriter::TemplateEntry> &templates = installation.assets.templates;
		for (const int key : ANSWER_KEYS)
		{
			std::vector<std::string> values;
			for (int n = 0; n < ANSWER_VALUE_COUNT; n++)
			{
				values.push_back(makeAnswerValue(key, n));
			}

			templates.push_back({ key, 0, TextAssetWriter::makeTemplateLines(values) });
		}

		installation.files["TEMPLATE.DAT"] = TextAssetWriter::writeTemplateDat(templates);
	}

	std::string WhereIsCity::makeAnswerValue(int key, int n)
	{
		return "where-is " + std::to_string(key) + " " + std::to_string(n) + ": %di";
	}
} // namespace TestKit
