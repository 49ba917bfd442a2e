#ifndef TESTKIT_READABLE_NAMES_H
#define TESTKIT_READABLE_NAMES_H

#include <array>

#include "ExeImageBuilder.h"

namespace TestKit
{
	// The executable's names and the words its texts are filled with that a player of the complete installation reads,
	// each a word or a few: the start dungeon's, the classes' with the attributes each prefers, the races', the creatures',
	// the centre province's ruler's, the pronouns and directions of the dialogue,
	// an item's condition and the gold's and an unknown potion's names; and the city buildings' (CityBuildingNames).
	namespace ReadableNames
	{
		constexpr const char *StartDungeonName = "Greyhold Cells";
		constexpr const char *CenterProvinceRulerName = "Corvan Aster";
		constexpr const char *FinalBossName = "Hollow King";

		// The first six cast magic.
		constexpr std::array<const char *, 18> ClassNames = { "Arcanist", "Runeblade", "Warcaster", "Hexer",     "Mender",   "Duskblade",
			                                                  "Minstrel", "Prowler",   "Vagabond",  "Tumbler",   "Cutpurse", "Cutthroat",
			                                                  "Ascetic",  "Bowman",    "Warden",    "Berserker", "Soldier",  "Templar" };

		// Shown as "<attributes>\rserve the <class>."
		constexpr std::array<const char *, 18> PreferredAttributes = {
			"Intelligence and Willpower", "Strength and Intelligence", "Willpower and Endurance",
			"Intelligence and Luck",      "Willpower and Personality", "Agility and Intelligence",
			"Personality and Luck",       "Agility and Speed",         "Speed and Luck",
			"Agility and Endurance",      "Agility and Luck",          "Speed and Strength",
			"Willpower and Agility",      "Agility and Strength",      "Endurance and Speed",
			"Strength and Endurance",     "Strength and Agility",      "Strength and Personality"
		};

		constexpr std::array<const char *, 8> RaceSingularNames = { "Vaelish",   "Orrun",   "Skarn",  "Tessari",
			                                                        "Mirrenite", "Dunfolk", "Ashkin", "Lowlander" };
		constexpr std::array<const char *, 8> RacePluralNames = { "Vaelish",    "Orrun",   "Skarns", "Tessari",
			                                                      "Mirrenites", "Dunfolk", "Ashkin", "Lowlanders" };

		constexpr std::array<const char *, 23> CreatureNames = {
			"Cellar Rat",   "Grey Bat",    "Tunnel Spider", "Goblin",     "Bog Crawler", "Stone Imp",    "Hill Wolf",   "Bone Walker",
			"Marsh Orc",    "Ghoul",       "Fen Lizard",    "Ash Wraith", "Gloom Shade", "Iron Golem",   "Fire Spirit", "Frost Spirit",
			"Storm Spirit", "Barrow Lord", "Night Hag",     "Wyrmling",   "Cave Ogre",   "Horned Brute", "Elder Lich"
		};

		// By gender: a man, a woman, then neither.
		constexpr std::array<const char *, 3> SubjectPronouns = { "he", "she", "they" };
		constexpr std::array<const char *, 3> ObjectPronouns = { "him", "her", "them" };
		constexpr std::array<const char *, 3> PossessivePronouns = { "his", "her", "their" };

		// North, then clockwise.
		constexpr std::array<const char *, 8> CardinalDirections = { "north", "northeast", "east", "southeast",
			                                                         "south", "southwest", "west", "northwest" };

		// A neighbour at war, then at peace.
		constexpr std::array<const char *, 2> NeighborWarPeace = { "war", "peace" };

		// From the worst to the best; every item reads as the last.
		constexpr std::array<const char *, 8> ItemConditionNames = { "Broken",  "Cracked", "Battered", "Worn",
			                                                         "Scuffed", "Used",    "Fine",     "New" };

		constexpr const char *UnidentifiedPotionName = "Unknown Potion";
		constexpr const char *GoldPiece = "gold piece";

		// The names above, the city buildings' and the cities' kinds as a text names them (WorldMapTravel::LocationTypes,
		// lowercase already) as plants for the kit's executable.
		ExePlants makeExePlants();
	} // namespace ReadableNames
} // namespace TestKit

#endif
