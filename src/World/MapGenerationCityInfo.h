#ifndef MAP_GENERATION_CITY_INFO_H
#define MAP_GENERATION_CITY_INFO_H

#include <cstdint>
#include <optional>
#include <string>

#include "Math/Vector2i.h"
#include "WorldMap/DovraCityType.h"
#include "WorldMap/LocationCityMainQuestTempleOverride.h"

#include "utilities/Buffer.h"

struct LocationCityDefinition;

// A request for a city map, filled from the city's location definition.
struct MapGenerationCityInfo
{
	std::string mifName;  // The city template.
	std::string typeName; // Replaces "%ct" in building names.
	DovraCityType cityType = DovraCityType::CityState;
	uint32_t citySeed = 0;
	uint32_t rulerSeed = 0;
	int provinceID = 0;   // Chooses the race of generated names.
	bool premade = false; // The premade city keeps its template as it is.
	bool coastal = false;
	bool rulerIsMale = false;
	bool palaceIsMainQuestDungeon = false;
	Buffer<uint8_t> reservedBlocks; // Block grid cells generation leaves alone.
	std::optional<LocationCityMainQuestTempleOverride> mainQuestTempleOverride;
	Int2 blockOrigin; // Template voxel of the block grid's first cell.
	int blocksPerSide = 0;

	// Copies every field of the city's definition; the reserved list into the request's own buffer.
	void init(const LocationCityDefinition &cityDef, int provinceID);
};

#endif
