#include <algorithm>
#include <array>
#include <utility>

#include "DovraCityUtils.h"
#include "DovraLevelUtils.h"
#include "DovraWildUtils.h"

#include "Assets/ExeDataWilderness.h"
#include "Assets/MIFFile.h"
#include "Math/DovraRandom.h"
#include "WorldMap/LocationCityDefinition.h"

#include "debug/Debug.h"
#include "utilities/String.h"

namespace
{
	constexpr int WILD_LIST_COUNT = 5;

	// Highest value of the first step that selects each list; anything above selects the last.
	constexpr std::array<uint32_t, WILD_LIST_COUNT - 1> WILD_LIST_LIMITS = { 0x6665FFFF, 0xA665FFFF, 0xCCCBFFFF, 0xE664FFFF };

	std::array<Span<const uint8_t>, WILD_LIST_COUNT> getWildLists(const ExeDataWilderness &lists)
	{
		return { Span<const uint8_t>(lists.normalBlocks), Span<const uint8_t>(lists.villageBlocks),
			     Span<const uint8_t>(lists.dungeonBlocks), Span<const uint8_t>(lists.tavernBlocks),
			     Span<const uint8_t>(lists.templeBlocks) };
	}

	constexpr std::array<const char *, WILD_LIST_COUNT> WILD_LIST_NAMES = { "NormalBlocks", "VillageBlocks", "DungeonBlocks",
		                                                                    "TavernBlocks", "TempleBlocks" };

	// City MAP1 walls and what the wilderness shows of them: a step taller, with an upper storey.
	struct WallRevision
	{
		uint16_t cityValue;
		uint16_t wildValue;
	};

	constexpr std::array<WallRevision, 3> WALL_REVISIONS = { { { 0x2D2D, 0x2F2F }, { 0x2E2E, 0x2E2E }, { 0x2F2F, 0x3030 } } };

	constexpr uint16_t WALL_MAP2_KEPT_BITS = 0x8080;
	constexpr uint16_t WALL_MAP2_VALUE = 0x3030;
} // namespace

std::optional<Buffer2D<uint8_t>> DovraWildUtils::generateWildernessIndices(uint32_t wildSeed, const ExeDataWilderness &lists)
{
	const std::array<Span<const uint8_t>, WILD_LIST_COUNT> wildLists = getWildLists(lists);
	for (int i = 0; i < WILD_LIST_COUNT; i++)
	{
		if (wildLists[static_cast<size_t>(i)].getCount() == 0)
		{
			DebugLogErrorFormat("Wilderness block list \"%s\" is empty.", WILD_LIST_NAMES[static_cast<size_t>(i)]);
			return std::nullopt;
		}
	}

	Buffer2D<uint8_t> wildBlockIDs(WILD_BLOCKS_PER_SIDE, WILD_BLOCKS_PER_SIDE);
	uint32_t seed = wildSeed;
	for (uint8_t &blockID : wildBlockIDs)
	{
		const uint32_t listValue = seed * DovraRandom::MULTIPLIER;
		const auto limitIter =
		    std::find_if(WILD_LIST_LIMITS.begin(), WILD_LIST_LIMITS.end(), [listValue](uint32_t limit) { return listValue <= limit; });
		const Span<const uint8_t> &list = wildLists[static_cast<size_t>(limitIter - WILD_LIST_LIMITS.begin())];

		seed *= DovraRandom::DOUBLE_STEP_MULTIPLIER;
		blockID = list.get(static_cast<int>(((seed >> 16) & 0xFF) % static_cast<uint32_t>(list.getCount())));
	}

	for (int i = 0; i < CITY_BLOCK_COUNT; i++)
	{
		const int x = CITY_BLOCK_FIRST_X + (i % 2);
		const int y = CITY_BLOCK_FIRST_Y + (i / 2);
		wildBlockIDs.set(x, y, static_cast<uint8_t>(i + 1));
	}

	return wildBlockIDs;
}

std::optional<MapGenerationWildInfo> DovraWildUtils::makeCityWildInfo(const LocationCityDefinition &cityDef, const ExeDataWilderness &lists)
{
	std::optional<Buffer2D<uint8_t>> wildBlockIDs = generateWildernessIndices(cityDef.wildSeed, lists);
	if (!wildBlockIDs.has_value())
	{
		return std::nullopt;
	}

	MapGenerationWildInfo wildInfo;
	wildInfo.wildBlockIDs = std::move(*wildBlockIDs);
	wildInfo.cityDef = &cityDef;
	wildInfo.citySeed = cityDef.citySeed;
	return wildInfo;
}

std::string DovraWildUtils::makeWildInfName(DovraClimateType climateType, WeatherType weatherType)
{
	return DovraLevelUtils::makeExteriorInfName(climateType, weatherType, 'W', 'R');
}

Buffer<uint8_t> DovraWildUtils::makeUniqueWildBlockIDs(const Buffer2D<uint8_t> &wildBlockIDs)
{
	std::array<bool, 256> seen {};
	std::vector<uint8_t> uniqueIDs;
	for (int x = 0; x < wildBlockIDs.getWidth(); x++)
	{
		for (int y = 0; y < wildBlockIDs.getHeight(); y++)
		{
			const uint8_t blockID = wildBlockIDs.get(x, y);
			if (!seen[blockID])
			{
				seen[blockID] = true;
				uniqueIDs.push_back(blockID);
			}
		}
	}

	Buffer<uint8_t> result(static_cast<int>(uniqueIDs.size()));
	std::copy(uniqueIDs.begin(), uniqueIDs.end(), result.begin());
	return result;
}

Buffer2D<int> DovraWildUtils::makeWildLevelDefIndices(const Buffer2D<uint8_t> &wildBlockIDs, Span<const uint8_t> uniqueWildBlockIDs)
{
	std::array<int, 256> uniqueIndices;
	uniqueIndices.fill(-1);
	for (int i = 0; i < uniqueWildBlockIDs.getCount(); i++)
	{
		uniqueIndices[uniqueWildBlockIDs.get(i)] = i;
	}

	Buffer2D<int> levelDefIndices(wildBlockIDs.getHeight(), wildBlockIDs.getWidth());
	for (int y = 0; y < wildBlockIDs.getHeight(); y++)
	{
		for (int x = 0; x < wildBlockIDs.getWidth(); x++)
		{
			const int uniqueIndex = uniqueIndices[wildBlockIDs.get(x, y)];
			DebugAssertMsg(uniqueIndex >= 0, "Wild block missing from the unique list.");
			levelDefIndices.set(y, x, uniqueIndex);
		}
	}

	return levelDefIndices;
}

bool DovraWildUtils::makeWildCityLayers(const LocationCityDefinition &cityDef, Span<const MIFFile> cityBlockMifs,
                                        Buffer2D<uint16_t> &outFLOR, Buffer2D<uint16_t> &outMAP1, Buffer2D<uint16_t> &outMAP2)
{
	MIFFile mif;
	if (!mif.init(cityDef.mifName))
	{
		DebugLogErrorFormat("Couldn't init .MIF file \"%s\".", cityDef.mifName);
		return false;
	}

	if (mif.getLevelCount() == 0)
	{
		DebugLogErrorFormat(".MIF file \"%s\" has no level.", cityDef.mifName);
		return false;
	}

	Buffer2D<uint16_t> flor(mif.getWidth(), mif.getDepth());
	Buffer2D<uint16_t> map1(mif.getWidth(), mif.getDepth());
	Buffer2D<uint16_t> map2(mif.getWidth(), mif.getDepth());
	flor.fill(0);
	map1.fill(0);
	map2.fill(0);
	DovraCityUtils::writeSkeleton(mif.getLevel(0), flor, map1, map2);

	if (!cityDef.premade)
	{
		const Span<const uint8_t> reservedBlocks =
		    (cityDef.reservedBlocks != nullptr)
		        ? Span<const uint8_t>(cityDef.reservedBlocks->data(), static_cast<int>(cityDef.reservedBlocks->size()))
		        : Span<const uint8_t>();
		DovraRandom random(cityDef.citySeed);
		if (!DovraCityUtils::generateCity(cityDef.blocksPerSide, reservedBlocks, Int2(cityDef.blockOriginX, cityDef.blockOriginY), random,
		                                  cityBlockMifs, flor, map1, map2))
		{
			return false;
		}
	}

	DovraWildUtils::keepCityWalls(map1, map2);
	outFLOR = std::move(flor);
	outMAP1 = std::move(map1);
	outMAP2 = std::move(map2);
	return true;
}

void DovraWildUtils::keepCityWalls(const Span2D<uint16_t> &map1, const Span2D<uint16_t> &map2)
{
	for (int y = 0; y < map1.getHeight(); y++)
	{
		for (int x = 0; x < map1.getWidth(); x++)
		{
			const uint16_t value = map1.get(x, y);
			const auto iter = std::find_if(WALL_REVISIONS.begin(), WALL_REVISIONS.end(),
			                               [value](const WallRevision &revision) { return revision.cityValue == value; });
			if (iter != WALL_REVISIONS.end())
			{
				map1.set(x, y, iter->wildValue);
				map2.set(x, y, static_cast<uint16_t>((map2.get(x, y) & WALL_MAP2_KEPT_BITS) | WALL_MAP2_VALUE));
			}
			else
			{
				map1.set(x, y, 0);
				map2.set(x, y, 0);
			}
		}
	}
}

void DovraWildUtils::makeWildCityBlock(int blockNumber, const Span2D<const uint16_t> &cityFLOR, const Span2D<const uint16_t> &cityMAP1,
                                       const Span2D<const uint16_t> &cityMAP2, const Span2D<uint16_t> &flor, const Span2D<uint16_t> &map1,
                                       const Span2D<uint16_t> &map2)
{
	DebugAssert(blockNumber >= 1);
	DebugAssert(blockNumber <= CITY_BLOCK_COUNT);

	std::fill(flor.begin(), flor.end(), 0);
	std::fill(map1.begin(), map1.end(), 0);
	std::fill(map2.begin(), map2.end(), 0);

	const int startX = ((blockNumber - 1) % 2) * WILD_BLOCK_SIZE;
	const int startY = ((blockNumber - 1) / 2) * WILD_BLOCK_SIZE;
	const int endX = std::min(startX + flor.getWidth(), cityFLOR.getWidth());
	const int endY = std::min(startY + flor.getHeight(), cityFLOR.getHeight());
	for (int y = startY; y < endY; y++)
	{
		for (int x = startX; x < endX; x++)
		{
			flor.set(x - startX, y - startY, cityFLOR.get(x, y));
			map1.set(x - startX, y - startY, cityMAP1.get(x, y));
			map2.set(x - startX, y - startY, cityMAP2.get(x, y));
		}
	}
}

std::string DovraWildUtils::makeWildBlockGridText(const Buffer2D<uint8_t> &wildBlockIDs)
{
	std::string text;
	for (int y = 0; y < wildBlockIDs.getHeight(); y++)
	{
		for (int x = 0; x < wildBlockIDs.getWidth(); x++)
		{
			text += String::format((x > 0) ? " %2d" : "%2d", wildBlockIDs.get(x, y));
		}

		text += "\n";
	}

	return text;
}
