#ifndef TESTKIT_COMPLETE_INSTALLATION_H
#define TESTKIT_COMPLETE_INSTALLATION_H

#include <cstdint>
#include <string>
#include <vector>

#include "SyntheticInstallation.h"

#include "Math/Vector2i.h"

namespace TestKit
{
	// A synthetic installation the program plays from on all of its own paths, as `gvtool make-installation` writes it:
	// start-up's files, the quick-start places (start dungeon, cities, wilderness), the province and world maps with
	// travel, the conversations' texts, the buildings' interiors (every "<prefix><1 to 8>.MIF" of the planted prefixes,
	// and every file of the main menu's test launcher the quick-start places don't hold, is the static NPC hall with
	// stairs out), the exteriors' sky palettes, the chasms' animations, every sound the engine plays by name (and the
	// creatures', named in the executable) and every music piece "MusicDefinitions.txt" names, each a short tune of its
	// own; the equipment tables loot is drawn from, and the city guards' armour and shields, hold values a game's could;
	// the shops' gold line has a label short enough to show whole; every text of the executable a player reads, and every
	// name made of the name chunks, is made of words (ReadableNames, ReadableTexts) and the body parts are words short
	// enough for the armour list's column; no other list of texts holds a blank one (a list the kit's executable leaves
	// blanks in names its key and index in each text); every row of the encounter table holds each level a roll gives
	// twice, each entry bringing no creature, and the encounter chances are 0, so that no creature turns up at random; a
	// caught theft brings the guards three times in four; the CD edition also gets its cinematics' voice clips, loose in
	// "SPEECH/".
	namespace CompleteInstallation
	{
		constexpr const char *SPEECH_FOLDER = "SPEECH";
		constexpr const char *PlayerGoldRemaining = "Gold: "; // The shops' gold line before the amount.
		constexpr uint8_t THEFT_NO_GUARDS_CHANCE = 25;        // Percent of caught thefts that bring no guards.

		// The start dungeon "START.MIF" (32 x 32, "START.INF"): on each level a corridor along row 16 from column 13 to
		// 29, crossed by a short one down column 16 from row 13 to 19, walls all around them, so that a player walking
		// them can't stray. Level 0: the player starts in the middle of (16, 16), where a new character faces the higher
		// columns; that way lie a door at (18, 16), a treasure pile at (19, 16), a key on its trigger at (20, 16) that
		// opens the door locked at level 1 at (23, 16), a trigger showing a text once at (21, 16), a creature (ID 3) at
		// (26, 16) and the stairs down at (29, 16); the other way lie the stairs up at (13, 16) (out to a city). Level 1
		// has the stairs up at (29, 16). Points are (column, row) of the file's layers.
		constexpr const char *START_DUNGEON_INF = "START.INF";
		constexpr const char *StartDungeonText = "Cold air comes down the stairs behind.";
		constexpr int START_DUNGEON_SIZE = 32;
		const Int2 StartDungeonStart(16, 16);
		const Int2 StartDungeonStairsUp(13, 16);
		const Int2 StartDungeonDoor(18, 16);
		const Int2 StartDungeonLoot(19, 16);
		const Int2 StartDungeonKeyTrigger(20, 16);
		const Int2 StartDungeonTextTrigger(21, 16);
		const Int2 StartDungeonLockedDoor(23, 16);
		const Int2 StartDungeonCreature(26, 16);
		const Int2 StartDungeonStairsDown(29, 16);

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

		// Writes the CD edition's voice clips into the game folder (ending with '/'); false when one can't be written.
		bool writeSpeechClips(const std::string &folder);

		// The files write writes, relative to the folder: the executable, "GLOBAL.BSA" and the voice clips.
		std::vector<std::string> getPaths(bool floppyVersion);

		// Writes the edition into the folder (ending with '/'), which must exist, with the staff dungeons the provinces'
		// data name (each the final dungeon's room). False with a reason when something can't be written.
		bool write(SyntheticInstallation &installation, const std::string &folder, bool floppyVersion, std::string *outError);
	} // namespace CompleteInstallation
} // namespace TestKit

#endif
