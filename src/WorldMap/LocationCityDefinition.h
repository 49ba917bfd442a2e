#ifndef LOCATION_CITY_DEFINITION_H
#define LOCATION_CITY_DEFINITION_H

#include <cstdint>
#include <optional>
#include <vector>

#include "DovraCityType.h"
#include "DovraClimateType.h"
#include "LocationCityMainQuestTempleOverride.h"

// Everything city and wilderness generation need to know about a city, fixed at start-up.
struct LocationCityDefinition
{
	static constexpr int NAME_SIZE = 16; // 15 characters and the terminating zero.

	DovraCityType cityType = DovraCityType::CityState;
	char typeName[NAME_SIZE] = {};
	char typeNameLower[NAME_SIZE] = {};
	char mifName[NAME_SIZE] = {}; // Upper case.
	uint32_t citySeed = 0; // (local x << 16) | local y.
	uint32_t wildSeed = 0; // First four name bytes, little-endian; 0 for a shorter name.
	uint32_t provinceSeed = 0;
	uint32_t rulerSeed = 0;
	uint32_t skySeed = 0;
	DovraClimateType climateType = DovraClimateType::Temperate;
	const std::vector<uint8_t> *reservedBlocks = nullptr; // One of the executable's lists; not owned.
	int blockOriginX = 0;
	int blockOriginY = 0;
	std::optional<LocationCityMainQuestTempleOverride> mainQuestTempleOverride;
	int blocksPerSide = 0;
	bool coastal = false;
	bool premade = false;
	bool rulerIsMale = false;
	bool palaceIsMainQuestDungeon = false;
};

#endif
