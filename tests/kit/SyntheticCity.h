#ifndef TESTKIT_SYNTHETIC_CITY_H
#define TESTKIT_SYNTHETIC_CITY_H

#include <cstdint>
#include <string>
#include <vector>

#include "ExeImageBuilder.h"

namespace TestKit
{
	// The level files of a generated city as the city benchmarks and the world tool's tests make them.
	namespace SyntheticCity
	{
		constexpr uint16_t GROUND = 0x0100; // FLOR: floor texture 1.
		constexpr uint16_t WALL = 0x0404;   // MAP1 and MAP2: texture 3.
		constexpr int BLOCK_SIZE = 20;
		constexpr int STREETLIGHT_LIT_FLAT = 29;
		constexpr int STREETLIGHT_UNLIT_FLAT = 30;
		constexpr int EQUIPMENT_STORE_TEXTURE = 4; // *MENU 0.
		constexpr int TAVERN_TEXTURE = 5;          // *MENU 1.

		// The city's .INF: textures 0 ceiling, 1 box cap, 2 box side, 3 wall; *MENU 0 to 4 (equipment, tavern,
		// mages guild, temple, house in a city; 3 tavern and 4 temple in the wilderness) are textures 4 to 8,
		// *MENU 8 (wild dungeon) 9, water 10, then plain walls "W11.IMG" to "W63.IMG", of which CITY_GATE_TEXTURE is
		// *MENU 7. 31 flats: 29 and 30 a city's lit and unlit streetlight ("LIGHTON.IMG", "LIGHTOFF.IMG"), the others
		// "PAD.IMG".
		std::vector<std::string> makeInfLines();

		// *MENU 7: a gate in a city and in the wilderness. Its wall value is the one the wilderness keeps as it is when
		// it shows a city's walls from outside, so the gate leads back in from there.
		constexpr int CITY_GATE_TEXTURE = 45;

		// Makes the plain wall texture (11 to 63) a door of the *MENU keyword ("*MENU 9") in the .INF's lines.
		void addMenuTexture(std::vector<std::string> &infLines, const std::string &menuKeyword, int textureIndex);

		// Every image file the .INF names.
		std::vector<std::string> getInfImageNames();

		// A MAP1 value of a wall of the texture.
		uint16_t makeWallValue(int textureIndex);

		// A one-level .MIF whose layers are width x depth values, row-major.
		std::vector<uint8_t> writeLevelMif(int width, int depth, const std::vector<uint16_t> &flor, const std::vector<uint16_t> &map1,
		                                   const std::vector<uint16_t> &map2);

		// The palace's graphics as a city template holds them in its wall: an edge voxel (MAP1 0x9000) in the last
		// row of a width-wide MAP1 at the column, and the palace gate (0xA000) one row inward. Generation finds them
		// and revises them into the palace's entrance; a template without them makes it warn.
		constexpr uint16_t PALACE_EDGE = 0x9000;
		constexpr uint16_t PALACE_GATE = 0xA000;
		void addPalaceGraphics(std::vector<uint16_t> &map1, int width, int column);

		// A city block named like the game's (the first two letters give its kind): ground everywhere and a
		// house of walls with an upper storey from (3, 3) to (16, 16), its entrance (the kind's *MENU) at (9, 3). A
		// noble house ("NB") has a house's door, or the given texture's.
		std::vector<uint8_t> writeBlockMif(const std::string &blockName, int nobleHouseTexture = -1);

		// Plants for the executable that make every city's template "CITY1.MIF" to "CITY5.MIF" (by template
		// number), every block grid start at (blockOrigin, blockOrigin) and no block reserved, and give the
		// sky's images names of the game's shape: distant land "HEIGHT00.IMG" (mountain climate), "DESERT0.IMG"
		// and "LAND00.IMG" (temperate), whose digits generation replaces, animated land "FIRELND1.CFA" to
		// "FIRELND3.CFA" (archive names hold 12 bytes at most), clouds "CLOUD00.IMG" (numbered alike), "SUN.IMG", moons "MOONA.CFA" and "MOONB.CFA" (one image per phase)
		// and large stars "STAR1.IMG" (1 replaced by the star's type).
		void plantCityGeneration(ExePlants &plants, uint8_t blockOrigin);

		// The sky's names plantCityGeneration plants, by the executable's lists.
		inline const std::vector<std::string> DistantMountainFilenames = { "HEIGHT00.IMG", "DESERT0.IMG", "LAND00.IMG" };
		inline const std::vector<std::string> AnimDistantMountainFilenames = { "FIRELND1.CFA", "FIRELND2.CFA", "FIRELND3.CFA" };
		constexpr const char *CloudFilename = "CLOUD00.IMG";
		constexpr const char *SunFilename = "SUN.IMG";
		inline const std::vector<std::string> MoonFilenames = { "MOONA.CFA", "MOONB.CFA" };
		constexpr const char *StarFilename = "STAR1.IMG";
	} // namespace SyntheticCity
} // namespace TestKit

#endif
