#ifndef TESTKIT_CITY_GENERATION_NAMES_H
#define TESTKIT_CITY_GENERATION_NAMES_H

#include <array>

#include "ExeImageBuilder.h"

#include "Assets/ExeDataCityGeneration.h"
#include "Assets/ExeDataLocations.h"

namespace TestKit
{
	// The executable's menu .MIF prefixes ("pal", "house", ... "keep", by menu type), which name the interiors a
	// generated city or dungeon enters.
	void plantMenuMifPrefixes(ExeDataLocations &locations);

	// The executable's sky file names a generated exterior loads: distant mountains, animated ones, cloud, sun, moons
	// and star.
	void plantSkyFilenames(ExeDataLocations &locations);

	// The names a generated city gives its buildings, each list's words its own: a tavern is "<prefix> <suffix>" ("The
	// Silver Eel"; the suffixes by the sea in a coastal city), an equipment store "<prefix> <suffix>" ("Ironhand's Forge"),
	// a temple "<prefix><suffix>" ("Temple of Dawn"; each of the three prefixes has suffixes of its own) and every mages
	// guild the one name. No tavern prefix is an equipment store's.
	namespace CityBuildingNames
	{
		constexpr std::array<const char *, 23> TavernPrefixes = {
			"The Silver", "The Rusty", "The Golden",    "The Crooked", "The Drunken", "The Laughing", "The Sleeping", "The Red",
			"The Black",  "The Merry", "The Wandering", "The Howling", "The Lucky",   "The Blind",    "The Jolly",    "The Salty",
			"The Green",  "The Old",   "The Broken",    "The Painted", "The Dancing", "The Singing",  "The Hungry"
		};
		constexpr std::array<const char *, 23> TavernSuffixes = { "Eel",     "Dragon",  "Flagon",  "Boar",  "Stag",  "Goose",
			                                                      "Griffin", "Lantern", "Tankard", "Fox",   "Hound", "Raven",
			                                                      "Barrel",  "Kettle",  "Crown",   "Wheel", "Horn",  "Ox",
			                                                      "Mare",    "Owl",     "Badger",  "Cask",  "Bell" };
		constexpr std::array<const char *, 23> TavernMarineSuffixes = { "Anchor",  "Gull",    "Mermaid",    "Oar",   "Net",     "Keel",
			                                                            "Mast",    "Harpoon", "Lobster",    "Shell", "Tide",    "Wave",
			                                                            "Compass", "Rudder",  "Lighthouse", "Crab",  "Herring", "Sail",
			                                                            "Whale",   "Buoy",    "Dolphin",    "Seal",  "Pelican" };
		constexpr std::array<const char *, 20> EquipmentPrefixes = { "Ironhand's", "Brannoc's", "Hale's", "Gorrim's", "Tamsin's",
			                                                         "Wick's",     "Orla's",    "Bram's", "Dagny's",  "Fenn's",
			                                                         "Hollis's",   "Ivar's",    "Jory's", "Kell's",   "Mabry's",
			                                                         "Nessa's",    "Pell's",    "Rook's", "Sabel's",  "Tobin's" };
		constexpr std::array<const char *, 10> EquipmentSuffixes = { "Arms",  "Armoury",    "Forge",  "Smithy", "Wares",
			                                                         "Goods", "Outfitters", "Blades", "Mail",   "Trading Post" };
		constexpr std::array<const char *, 3> TemplePrefixes = { "Temple of ", "Shrine of ", "Chapel of " };
		constexpr std::array<const char *, 5> Temple1Suffixes = { "Dawn", "Ember", "Mercy", "the Hearth", "the Veil" };
		constexpr std::array<const char *, 9> Temple2Suffixes = { "Stars",     "the Moons", "Tides", "the Harvest", "Winds",
			                                                      "the Forge", "Stones",    "Songs", "the Gate" };
		constexpr std::array<const char *, 10> Temple3Suffixes = { "Light", "Silence", "Ashes", "the Well", "Thorns",
			                                                       "Rain",  "the Oak", "Frost", "Mists",    "the Deep" };
		constexpr const char *MagesGuild = "Mages Guild";
	} // namespace CityBuildingNames

	// The names above in the executable's city generation data.
	void plantCityBuildingNames(ExeDataCityGeneration &cityGeneration);

	// The same names as plants for the kit's executable.
	ExePlants makeCityBuildingNamePlants();
} // namespace TestKit

#endif
