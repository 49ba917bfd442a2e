#ifndef TESTKIT_COMPLETE_INSTALLATION_H
#define TESTKIT_COMPLETE_INSTALLATION_H

#include <string>
#include <vector>

#include "SyntheticInstallation.h"

#include "Math/Vector2i.h"

namespace TestKit
{
	// A synthetic installation the program plays from on all of its own paths, as `gvtool make-installation`
	// writes it: start-up's files, the quick-start places (start dungeon, cities, wilderness), the province and
	// world maps with travel, the conversations' texts, the buildings' interiors (every "<prefix><1 to 8>.MIF" of
	// the planted prefixes is the static NPC hall with stairs out), the exteriors' sky palettes, the chasms'
	// animations, every sound the engine plays by name (and the creatures', named in the executable) and every music
	// piece "MusicDefinitions.txt" names, each a short tune of its own; the equipment tables loot is drawn from hold
	// values a game's could; encounter chances are 0, so that no creature turns up at random; the CD edition also gets
	// its cinematics' voice clips, loose in "SPEECH/".
	namespace CompleteInstallation
	{
		constexpr const char *SPEECH_FOLDER = "SPEECH";

		// The start dungeon "START.MIF" (32 x 32, "START.INF"): level 0, where the player starts at (16, 16), is a
		// walled room split by two inner walls across its columns 8 and 24. A door at (8, 16) leads west to the
		// stairs up at (4, 16) (out to a city); a door locked at level 1 at (24, 16) leads east to the stairs down
		// at (28, 16). Triggers: (16, 13) shows a text once, (16, 19) gives the lock's key, which lies on it. Level 1 is a walled
		// room with the stairs up at (28, 16). A creature (ID 3) stands at (20, 20) and a treasure pile lies at (12, 12).
		// Points are (column, row) of the file's layers.
		constexpr const char *START_DUNGEON_INF = "START.INF";
		constexpr const char *StartDungeonText = "Cold air comes down the stairs to the west.";
		constexpr int START_DUNGEON_SIZE = 32;
		const Int2 StartDungeonStart(16, 16);
		const Int2 StartDungeonStairsUp(4, 16);
		const Int2 StartDungeonDoor(8, 16);
		const Int2 StartDungeonLockedDoor(24, 16);
		const Int2 StartDungeonStairsDown(28, 16);
		const Int2 StartDungeonTextTrigger(16, 13);
		const Int2 StartDungeonKeyTrigger(16, 19);
		const Int2 StartDungeonCreature(20, 20);
		const Int2 StartDungeonLoot(12, 12);

		// The palette entries of the start dungeon's textures and flats. The light tables darken an entry by steps of 16,
		// so each of these is told from the rest by its remainder of 16 in any light (the walls, floor and ceiling have
		// remainder 0).
		constexpr int START_DOOR_INDEX = 179;
		constexpr int START_LOOT_INDEX = 197;
		constexpr int START_KEY_INDEX = 201;
		constexpr int START_STAIRS_UP_INDEX = 151;
		constexpr int START_STAIRS_DOWN_INDEX = 171;

		// Adds everything above to the installation's files and plants; the music's names are read from the
		// engine's data folder (installation.engineBasePath). False with a reason when that can't be read.
		bool add(SyntheticInstallation &installation, std::string *outError);

		// The voice clips of the cinematics (names inside SPEECH_FOLDER).
		std::vector<std::string> getSpeechClipNames();

		// The files write writes, relative to the folder: the executable, "GLOBAL.BSA" and the voice clips.
		std::vector<std::string> getPaths(bool floppyVersion);

		// Writes the edition into the folder (ending with '/'), which must exist. False with a reason when something
		// can't be written.
		bool write(SyntheticInstallation &installation, const std::string &folder, bool floppyVersion, std::string *outError);
	} // namespace CompleteInstallation
} // namespace TestKit

#endif
