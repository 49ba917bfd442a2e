#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>

#include "FuzzSupport.h"
#include "GameTables.h"
#include "InfWriter.h"
#include "LevelLayerKit.h"
#include "MifWriter.h"
#include "SyntheticVoxels.h"

#include "Assets/BinaryAssetLibrary.h"
#include "Entities/EntityDefinitionLibrary.h"
#include "Math/DovraRandom.h"
#include "World/DovraCityBlockPlan.h"
#include "World/DovraCityUtils.h"
#include "World/MeshLibrary.h"
#include "debug/Debug.h"
#include "utilities/Singleton.h"

namespace TestKit
{
	INFFile makeInf(const std::vector<std::string> &lines, const char *name)
	{
		const std::string text = InfWriter::writePlain(lines);
		const Span<const std::byte> bytes(reinterpret_cast<const std::byte*>(text.data()), static_cast<int>(text.size()));
		INFFile inf;
		if (!inf.initFromBytes(name, bytes))
		{
			DebugCrash("The kit's .INF lines don't parse.");
		}

		return inf;
	}

	MifLayers::MifLayers(int width, int depth, const std::vector<uint16_t> &flor, const std::vector<uint16_t> &map1,
		const std::vector<uint16_t> &map2)
	{
		MifWriter::Level level;
		level.addText("NAME", "Level").addText("INFO", "TEST.INF").addNumf(map2.empty() ? 1 : 2);
		if (!flor.empty())
		{
			level.addLayer("FLOR", flor);
		}

		if (!map1.empty())
		{
			level.addLayer("MAP1", map1);
		}

		if (!map2.empty())
		{
			level.addLayer("MAP2", map2);
		}

		const std::vector<uint8_t> bytes = MifWriter(static_cast<uint16_t>(width), static_cast<uint16_t>(depth)).addLevel(level).build();
		const Span<const std::byte> span(reinterpret_cast<const std::byte*>(bytes.data()), static_cast<int>(bytes.size()));
		if (!this->mif.initFromBytes("TEST.MIF", span) || (this->mif.getLevelCount() != 1))
		{
			DebugCrash("The kit's .MIF layers don't read back.");
		}
	}

	const MIFLevel &MifLayers::getLevel() const
	{
		return this->mif.getLevel(0);
	}

	void initShippedMeshLibrary()
	{
		static const bool loaded = []()
		{
			Singleton<MeshLibrary>::getInstance() = getShippedMeshLibrary();
			return true;
		}();

		static_cast<void>(loaded);
	}

	MapGenerationLibraries makeKitMapLibraries(Span<const MIFFile> cityBlockMifs, Span<const RMDFile> wildBlocks)
	{
		MapGenerationLibraries libraries;
		libraries.charClassLibrary = &getCharacterClassLibrary();
		libraries.entityDefLibrary = &EntityDefinitionLibrary::getInstance();
		libraries.binaryAssetLibrary = &BinaryAssetLibrary::getInstance();
		libraries.exeData = &getGameExeData();
		libraries.npcNameGenerator = [](int raceID, bool isMale, DovraRandom &random)
		{ return "Name" + std::to_string(raceID) + (isMale ? "M" : "F") + std::to_string(random.next()); };
		libraries.cityBlockMifs = cityBlockMifs;
		libraries.wildBlocks = wildBlocks;
		return libraries;
	}

	FuzzCityRequest readFuzzCityRequest(FuzzInput &input)
	{
		constexpr int CLIMATE_COUNT = 3;
		constexpr WeatherType WEATHERS[] = { WeatherType::Clear, WeatherType::Overcast, WeatherType::Rain, WeatherType::Snow };
		constexpr int CITY_TYPE_COUNT = 3;
		constexpr int MAX_BLOCKS_PER_SIDE = 6;
		constexpr int MAX_RESERVED_CELLS = 8;

		FuzzCityRequest request;
		const uint8_t weatherByte = input.readU8();
		request.climate = weatherByte % CLIMATE_COUNT;
		request.weatherType = WEATHERS[(weatherByte / CLIMATE_COUNT) % std::size(WEATHERS)];
		request.cityType = static_cast<DovraCityType>(input.readU8() % CITY_TYPE_COUNT);
		request.blocksPerSide = 1 + (input.readU8() % MAX_BLOCKS_PER_SIDE);
		request.reservedBlocks = input.readBytes(input.readU8() % (MAX_RESERVED_CELLS + 1));
		const int originX = input.readU8();
		request.blockOrigin = Int2(originX, input.readU8());
		return request;
	}

	std::vector<MIFFile> readFuzzCityBlocks(uint32_t citySeed, int blocksPerSide, Span<const uint8_t> reservedBlocks,
		const std::vector<uint8_t> &blockFile)
	{
		std::vector<MIFFile> blocks;
		DovraRandom random(citySeed);
		const std::optional<DovraCityBlockPlan> plan = DovraCityUtils::generateCityPlan(blocksPerSide, reservedBlocks, random);
		if (!plan.has_value())
		{
			return blocks;
		}

		const Span<const std::byte> file(reinterpret_cast<const std::byte*>(blockFile.data()), static_cast<int>(blockFile.size()));
		std::vector<std::string> names;
		for (const DovraCityBlockPlan::Cell &cell : plan->cells)
		{
			const std::string name = DovraCityBlockPlan::isPlaced(cell) ? plan->getMifName(cell) : std::string();
			if (!name.empty() && (std::find(names.begin(), names.end(), name) == names.end()))
			{
				names.push_back(name);
				MIFFile block;
				if (block.initFromBytes(name.c_str(), file))
				{
					blocks.push_back(std::move(block));
				}
			}
		}

		return blocks;
	}

	MapFuzzContext &initMapFuzzTarget(int *argc, char ***argv)
	{
		static MapFuzzContext *context = nullptr;
		quietFuzzTarget(argc, argv);
		initShippedMeshLibrary();
		context = new MapFuzzContext();
		std::atexit([]() { delete context; });
		return *context;
	}
}
