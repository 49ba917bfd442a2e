#ifndef TESTKIT_PROVINCE_MAP_PLACES_H
#define TESTKIT_PROVINCE_MAP_PLACES_H

#include <cstdint>
#include <string>

#include "SyntheticInstallation.h"

#include "Math/Rect.h"
#include "Math/Vector2i.h"

namespace TestKit
{
	// What the province map and travel read, added to a synthetic installation:
	// - the provinces laid out on a 3 x 3 grid of the world map, every location's province-map point in rows, and
	//   the terrain picture in seven climate bands of
	//   29 rows (codes 248 to 254 from the top);
	// - the speed tables: climate factor 20 + 10 x climate + month, but 0 for the last climate; weather factor
	//   100 - 5 x weather, but 0 (taken as 100) for weather 0;
	// - the nine province pictures "PROV0.IMG" to "PROV8.IMG" (named in lower case by the executable), each of one
	//   flat palette index 10 + province, with a palette every picture shares whose entries all differ;
	// - the icons "CITY.IMG", "TOWN.IMG", "VILLAGE.IMG" and "DUNGEON.IMG" (flat, of the sizes the game's files have), their
	//   outlines in "MAPOUT.CIF" and "MAPBLINK.CIF" (a frame one pixel wider on each side), "STAFDUNG.CIF" (one image per
	//   province 0 to 7: a frame of index 220 around index 30 + province), "POPUP8.IMG", and the parchment tiles
	//   "PARCH.CIF" with the palette "STARTGAM.MNU" where the installation has none;
	// - the executable's texts of the journey's estimate, with the "%d" and "%s" markers and carriage returns as the game's
	//   own have them: the days in two parts, the second with the number, the distance, the arrival date's lead-in and
	//   the answer for the player's own place.
	namespace ProvinceMapPlaces
	{
		constexpr int PICTURE_INDEX_BASE = 10;
		constexpr int STAFF_DUNGEON_INDEX_BASE = 30;
		constexpr int CLIMATE_BAND_ROWS = 29;
		constexpr Int2 ICON_SIZES[] = { { 16, 11 }, { 9, 10 }, { 8, 8 }, { 14, 8 } }; // City-state, town, village, dungeon (headerless).
		constexpr uint8_t ICON_INDICES[] = { 1, 2, 3, 4 };
		constexpr uint8_t OUTLINE_INDEX = 5;
		constexpr uint8_t BLINKING_OUTLINE_INDEX = 6;
		constexpr int STAFF_DUNGEON_ICON_SIZE = 9;
		constexpr int POP_UP_WIDTH = 206;
		constexpr int POP_UP_HEIGHT = 101;
		constexpr uint8_t POP_UP_INDEX = 7;
		constexpr const char *DayPrediction[] = { "The journey takes ", "%d days.\r" };
		constexpr const char *DistancePrediction = "It is %d miles away.\r";
		constexpr const char *ArrivalDatePrediction = "You would arrive on ";
		constexpr const char *AlreadyAtDestination = "You are already in %s.\r";

		std::string getPictureFilename(int provinceID);

		// The province's rectangle on the world map: the grid's cells of 106 x 66 in rows of three, as the start-up
		// folders lay them out too.
		Rect getProvinceRect(int provinceID);

		// A location's point on its province map: x is 6 per location ID (as in the start-up folders), y 12 in the
		// first row of eight IDs and 26 more in each further row.
		Int2 getLocationPoint(int locationID);

		// The factors of the speed tables.
		int getClimateFactor(int climate, int month);
		int getWeatherFactor(int weather);

		void add(SyntheticInstallation &installation);
	} // namespace ProvinceMapPlaces
} // namespace TestKit

#endif
