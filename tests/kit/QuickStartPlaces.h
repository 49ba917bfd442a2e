#ifndef TESTKIT_QUICK_START_PLACES_H
#define TESTKIT_QUICK_START_PLACES_H

#include <cstdint>
#include <string>
#include <vector>

#include "SyntheticInstallation.h"

#include "Math/Vector2i.h"

namespace TestKit
{
	// The places the main menu's quick start reaches, added to a synthetic installation: the start and final
	// dungeons "START.MIF" and "FINAL.MIF", "BS1.MIF" and "PALACE5.MIF" (one level of a
	// walled room each), the random dungeon's "RANDOM1.MIF", the city templates "CITY1.MIF" to "CITY5.MIF" and
	// the premade "IMPERIAL.MIF" (128 x 128, walled around, with gates) with their blocks, the city and wilderness .INF of
	// every climate and weather, wilderness blocks of plain ground (the dungeon block's houses are CryptRoom's), and
	// one-colour images of everything their levels and skies show.
	namespace QuickStartPlaces
	{
		constexpr const char *START_DUNGEON_MIF = "START.MIF";
		constexpr const char *FINAL_DUNGEON_MIF = "FINAL.MIF";
		const std::vector<uint8_t> STAFF_PROVINCES = { 3, 1, 4, 0, 5, 2, 6, 7 };

		// The wilderness block that the executable's list of dungeon blocks names (each list names one block).
		constexpr int WILD_DUNGEON_BLOCK = 7;

		// The cities' and the wilderness's .INF (SyntheticCity's) with doors of their own: a noble house's (*MENU 9) on the
		// "NB" blocks, the palace's way in (*MENU 11) where generation revises the templates' palace graphics into a gate,
		// and a keep's door in the wilderness (*MENU 5, a house's in a city, where no block has it). None is a texture the
		// wilderness shows a city's walls with (45 to 47).
		constexpr int NOBLE_HOUSE_TEXTURE = 48;
		constexpr int WILD_KEEP_TEXTURE = 49;
		constexpr int PALACE_GATE_TEXTURE = 50;

		void add(SyntheticInstallation &installation);

		// The city templates' start point, and by it, in the strip between the north wall and the block grid, an
		// equipment store's entrance in the wall (two voxels across from the point given, in front of the start) and a
		// tavern's entrance on either side of the voxels before it. Points are (column, row) of the template's layers;
		// the player starts at the corner of its four voxels.
		const Int2 CityStart(90, 2);
		const Int2 CityEquipmentStoreEntrance(89, 0);
		const Int2 CityTavernEntrances[] = { Int2(88, 1), Int2(91, 1) };

		// The city templates' gates, in the middle of the north and the west wall, which no block grid reaches: walls of
		// SyntheticCity::CITY_GATE_TEXTURE, a gate in a city and, where the wilderness shows the city's walls, from
		// outside too.
		const Int2 CityGates[] = { Int2(64, 0), Int2(0, 64) };

		// The rooms' .INF (plain lines, scrambled in the archive): textures 0 ceiling, 1 box cap, 2 box side, 3 wall, 4 and
		// 5 the stairs up and down.
		constexpr const char *ROOM_INF = "ROOM.INF";
		std::vector<std::string> makeRoomInfLines();

		// The texture interiors cap their walls with.
		constexpr int INTERIOR_WALL_CAP_TEXTURE = 45;

		// Ends the lines of an interior's .INF (after its @WALLS) with the floors' water once they fade away
		// (*WETCHASM "WATER.IMG") and textures up to INTERIOR_WALL_CAP_TEXTURE, all "CEIL.IMG".
		void completeInteriorInf(std::vector<std::string> &lines);

		// Gives the start dungeon four short walls two voxels from its start point, within the reach of the player's
		// light (option PlayerHasLight): a step changes what the player sees. After add.
		void addWallsAroundStart(SyntheticInstallation &installation);

		// Puts water (a wet chasm) under the given points (column, row) of every city template. After add.
		void addCityWater(SyntheticInstallation &installation, const std::vector<Int2> &points);

		// Makes every pixel of the world's terrain one climate code (248 to 254), so that every city has it.
		void setTerrain(SyntheticInstallation &installation, uint8_t terrainCode);
	} // namespace QuickStartPlaces
} // namespace TestKit

#endif
