#ifndef TESTKIT_CRYPT_ROOM_H
#define TESTKIT_CRYPT_ROOM_H

#include "SyntheticInstallation.h"

#include "Math/Vector2f.h"
#include "Math/Vector2i.h"

namespace TestKit
{
	// The wilderness den: a room like the static NPC hall with what the cities lack, for a player to pick a chest's lock,
	// loot a pile and fight creatures that bring a new level and a disease. Its start point, walls and way out are the
	// hall's. The wilderness's dungeon block (QuickStartPlaces::WILD_DUNGEON_BLOCK) has a den's door and a keep's, and
	// the main menu's launcher starts in the den as well.
	namespace CryptRoom
	{
		constexpr const char *INF_NAME = "CRYPT.INF";
		constexpr const char *MIF_PREFIX = "WCRYPT";    // The launcher's.
		constexpr const char *DEN_MIF_PREFIX = "WDUNG"; // A den's door in the wilderness.

		// The dungeon block's doors in the wall of a house of their own, (column, row) of its layers.
		const Int2 DEN_DOOR(23, 20);
		const Int2 KEEP_DOOR(39, 20);

		// X, Z of what stands in it.
		const Double2 LOCKED_CHEST(6.5, 9.5);
		const Double2 PILE(9.5, 6.5);
		const Double2 CREATURES[] = { Double2(3.5, 3.5), Double2(3.5, 9.5), Double2(9.5, 3.5), Double2(9.5, 9.5) };

		// The creatures' ID (1 to 24): not one that paralyses.
		constexpr int CREATURE_ID = 5;

		// Writes the room's level files and .INF, after the complete installation's interiors (whose "INTERIOR.INF"
		// textures it shares).
		void add(SyntheticInstallation &installation, const std::vector<std::string> &interiorInfLines);
	} // namespace CryptRoom
} // namespace TestKit

#endif
