#ifndef MAP_GENERATION_WILD_INFO_H
#define MAP_GENERATION_WILD_INFO_H

#include <cstdint>

#include "utilities/Buffer2D.h"

struct LocationCityDefinition;

// A request for the wilderness around a city.
struct MapGenerationWildInfo
{
	Buffer2D<uint8_t> wildBlockIDs;                  // 64 x 64 block numbers from the city's wild seed.
	const LocationCityDefinition *cityDef = nullptr; // Not owned.
	uint32_t citySeed = 0;
};

#endif
