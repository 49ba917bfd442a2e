#ifndef TESTKIT_WORLD_MAP_TRAVEL_H
#define TESTKIT_WORLD_MAP_TRAVEL_H

#include <array>
#include <cstdint>
#include <string>

#include "SyntheticInstallation.h"

#include "Math/Vector2i.h"

namespace TestKit
{
	// What the world map, the arrival and the staff dungeons' splash read, added to a synthetic installation:
	// - "OUTPROV.CIF": the highlighted name of each province p, 24 x 7 of flat index 100 + p, placed at the image's
	//   offset (10 + 30p, 4 + 2p);
	// - "HORSE.DFA": nine 40 x 24 frames, frame k of flat index 120 + k;
	// - the eight splash pictures "SPLASH0.IMG" to "SPLASH7.IMG" (320 x 200, flat index 140 + k, each with a palette),
	//   named in lower case by the executable, and the provinces' splash numbers 2, 0, 1, 3, 4, 5, 6, 7;
	// - eight dungeon texts in "DUNGEON.TXT": title "Staff dungeon k", description "The way to piece k.\nIt is dark.";
	// - TEMPLATE.DAT: the city-state greetings 600 to 671 ("Welcome to city-state l of province p."), and the town's
	//   (1422) and village's (1423) two greetings each, with the markers "%cn", "%t" and "%rf";
	// - the executable's arrival texts (with "%s" and "%d" markers and carriage returns), the answers to a diseased
	//   player's travel, location types and ruler titles;
	// - where the quick-start places are already in the installation, the rooms of every province's main-quest
	//   dungeons under their seeds' names.
	namespace WorldMapTravel
	{
		constexpr int HIGHLIGHT_INDEX_BASE = 100;
		constexpr Int2 HIGHLIGHT_SIZE { 24, 7 };
		constexpr int FRAME_COUNT = 9;
		constexpr Int2 FRAME_SIZE { 40, 24 };
		constexpr int FRAME_INDEX_BASE = 120;
		constexpr int SPLASH_INDEX_BASE = 140;
		constexpr std::array<uint8_t, 8> SPLASH_NUMBERS = { 2, 0, 1, 3, 4, 5, 6, 7 };

		constexpr const char *ArrivalPopUpLocation = "You have arrived at ";
		constexpr const char *ArrivalPopUpDate = "\rThe date is ";
		constexpr const char *ArrivalPopUpDays = "\r%d days on the road.\r";
		constexpr const char *ArrivalCenterProvinceLocation = "the heart of the empire.\r";
		constexpr const char *CityLocationFormat = "the %s  %s in %s.\r"; // The estimate's third format.
		// The answers to a diseased player's travel, each as long as its item (they are read with their length).
		constexpr const char *DiseaseRiskOfDeathYes = "Travel on, whatever comes next";
		constexpr const char *DiseaseRiskOfDeathNo = "Stay and be healed here first";
		constexpr const char *LocationTypes[] = { "city-state", "town", "village", "dungeon", "ruin" };
		constexpr const char *TownGreetings[] = { "The %t of %cn, %rf, greets you.", "%cn bids you rest; %t %rf rules here." };
		constexpr const char *VillageGreetings[] = { "Village %cn: %t %rf keeps it.", "In %cn the %t is %rf." };

		Int2 getHighlightOffset(int provinceID);
		// The rulers' titles, none part of another: the men's (0 a village's, 1 to 4 a town's, 5 a city-state's, 6 the
		// centre province's), then the women's in the same order.
		std::string getRulerTitle(int index);
		std::string getCityStateGreeting(int provinceID, int locationID);
		std::string getSplashFilename(int splashNumber); // In capitals, as the archive holds it.

		// The main-quest dungeon's level name of the location (32 or 33) of the province, from its seed.
		std::string getMainQuestMifName(const SyntheticInstallation &installation, int provinceID, int locationID);

		void add(SyntheticInstallation &installation);
	} // namespace WorldMapTravel
} // namespace TestKit

#endif
