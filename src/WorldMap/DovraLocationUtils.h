#ifndef DOVRA_LOCATION_UTILS_H
#define DOVRA_LOCATION_UTILS_H

#include <cstdint>
#include <optional>
#include <string>

#include "DovraCityType.h"
#include "DovraClimateType.h"

#include "Math/Vector2i.h"

class CityDataFile;
struct Rect;
class WorldMapTerrain;

struct DovraProvinceData;

// The original game's location rules.
namespace DovraLocationUtils
{
	constexpr int PROVINCE_COUNT = 9;
	constexpr int CENTER_PROVINCE_ID = 8;
	constexpr int CITY_COUNT = 32; // City-states, towns and villages of one province.
	constexpr int QUARTER_COUNT = PROVINCE_COUNT * 4;

	// 0-7 city-state, 8-15 town, 16-31 village; 32 or more is fatal.
	DovraCityType getCityType(int localCityID);

	// Dungeon 0 and 1 are the main-quest slots 32 and 33; 2-15 the slots 34-47; any other is fatal.
	uint32_t getDungeonSeed(int localDungeonID, int provinceID, const DovraProvinceData &province);

	// The first 8 decimal digits of the seed followed by ".MIF".
	std::string getMainQuestDungeonMifName(uint32_t seed);

	// A province-local point on the world map, in integer steps as the original computes it.
	Int2 makeGlobalPoint(const Int2 &localPoint, const Rect &provinceRect);

	// Province * 4 + east (1) + south (2) of the first province holding the point; none is fatal.
	int getGlobalQuarter(const Int2 &globalPoint, const CityDataFile &cityData);

	// The same, nothing when no province holds the point.
	std::optional<int> tryGetGlobalQuarter(const Int2 &globalPoint, const CityDataFile &cityData);

	// The climate of the terrain picture at a global point; a point without one takes the nearest
	// along the search rounds, and Temperate when none has one.
	DovraClimateType getClimateType(const Int2 &globalPoint, const WorldMapTerrain &terrain);
}

#endif
