#ifndef TESTKIT_GAME_TABLES_H
#define TESTKIT_GAME_TABLES_H

class CharacterClassLibrary;
class ExeData;

namespace TestKit
{
	// Reads the image the exe builder makes from the shipped floppy exe-strings file: recognisable texts
	// ("Equipment.WeaponNames[3]") and numbers without meaning. Fatal when it can't be built or read.
	void readImageExeData(ExeData &exeData);

	// Plants class, equipment, loot and guard tables a game could hold over the image's numbers, keeping its
	// texts and the class list references (class p uses shield list 3, 2, 1, 0 or none for p % 5 = 1, 2, 3, 4
	// or 0, and weapon list 5 to 0 or none for p % 7 = 1 to 6 or 0):
	// - classes: armour code p % 4; ID byte 0x20 | p for the mages (positions 0 to 5), else p; shield lists
	//   {9, 10}, {}, {7}, {7, 8, 9, 10}; weapon lists {0, 1, 2}, {3, 4, 5, 6}, {7, 8}, {9 to 15}, {2}, {16, 17};
	// - qualities: plate {3, 5, 7, 9, 11, 13, 15, 4, 8, 12, 16}, chain {2, 4, 6, 8, 10, 12, 25, 3, 7, 11, 15},
	//   leather {1, 3, 5, 7, 9, 25, 25, 2, 6, 10, 14}; weapon w has quality w + 1 and two hands for 5, 8, 11, 14;
	// - trinket spells: qualities 1 to 15 (attack), 2, 4, .. 18 (defensive), 5 to 12 (misc); spells i, 20 + i
	//   and 40 + i; cumulative chances {40, 70, 90, 100} (trinkets), {25, 50, 75, 100} (accessories) and
	//   {85, 91, 95, 98, 100} (armour-class materials);
	// - loot: the five rows {40, 25, 20, 10}, {90, 50, 30, 5}, {60, 40, 30, 10}, {50, 40, 50, 20},
	//   {30, 30, 40, 15}; palace gold {500, 300, 150};
	// - human enemies: gold chances {40, 30, 20}, chain-capable ID bytes {8, 9, 12, 14}, armour slots
	//   {0, 1, 2, 3} and {4, 5, 6}; guards: armour {0, 2, 4, 6}, shields {7, 8, 9}, tier chances {49, 79, 99}.
	void plantGameTables(ExeData &exeData);

	// The image's data with the game tables, made once.
	const ExeData &getGameExeData();

	// Fills the process-wide class, race, item condition, item material and item libraries from the game data.
	void fillGameLibraries();

	// The process-wide class library, filled from the game data on first use.
	const CharacterClassLibrary &getCharacterClassLibrary();
} // namespace TestKit

#endif
