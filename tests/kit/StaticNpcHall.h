#ifndef TESTKIT_STATIC_NPC_HALL_H
#define TESTKIT_STATIC_NPC_HALL_H

#include <cstdint>

#include "SyntheticInstallation.h"

#include "Math/Vector2f.h"

namespace TestKit
{
	// "NPCHALL.MIF": one level of a 12 x 12 walled room (the textures of the quick-start places' "ROOM.INF") whose
	// .INF "NPCHALL.INF" lists five flats: 0 and 1 the ruler's pictures, 2 a shopkeeper (item 15), 3 a general
	// NPC (item 16, personality 6) and 4 a tavern patron (item 85). The player starts in the middle with a flat on
	// each side, one voxel away. Entered as a shop, flat 2 is its keeper; entered as a palace, flat 0 its ruler.
	// Each flat's picture is 32 x 48 of a palette index of its own.
	namespace StaticNpcHall
	{
		constexpr const char *MIF_NAME = "NPCHALL.MIF";
		constexpr int GENERAL_PERSONALITY = 6;

		const Double2 START(6.5, 6.5); // X, Z.
		const Double2 RULER(6.5, 5.5);
		const Double2 SHOPKEEPER(5.5, 6.5);
		const Double2 GENERAL(7.5, 6.5);
		const Double2 PATRON(6.5, 7.5);

		constexpr uint8_t RULER_INDEX = 200;
		constexpr uint8_t SHOPKEEPER_INDEX = 202;
		constexpr uint8_t GENERAL_INDEX = 203;
		constexpr uint8_t PATRON_INDEX = 204;

		// Needs the quick-start places' "ROOM.INF" textures, which QuickStartPlaces::add writes.
		void add(SyntheticInstallation &installation);

		// The door out of an interior entered from outside (X, Z), a wall of the .INF's *MENU texture "HALLEXIT.IMG"
		// (palette index EXIT_INDEX): the voxel diagonally next to the start point, between the ruler and the
		// shopkeeper, near enough to be clicked from there.
		const Double2 WAY_OUT(5.5, 5.5);
		constexpr uint8_t EXIT_INDEX = 213;

		// The hall's level with the given .INF, with the door out at WAY_OUT when asked for.
		std::string writeMif(const std::string &infName, bool withWayOut);

		// The lines of "NPCHALL.INF".
		std::vector<std::string> makeInfLines();
	} // namespace StaticNpcHall
} // namespace TestKit

#endif
