#ifndef TESTKIT_SERVICE_TEXTS_H
#define TESTKIT_SERVICE_TEXTS_H

#include <array>
#include <cstdint>
#include <utility>

#include "SyntheticInstallation.h"

namespace TestKit
{
	// The executable data and TEMPLATE.DAT entries of the conversation services: the quality thresholds and bands, the
	// theft, sneak, rumour and temple texts with their markers and dialogue codes as the game's own have them, and the
	// rumours 159 and 185 (general), 160 (a citizen's work) and 196 (a tavern keeper's work), each naming its key and
	// the player. Every text fits the room its item has in the kit's executable.
	namespace ServiceTexts
	{
		constexpr std::array<uint8_t, 4> QualityChances = { 20, 40, 60, 80 };

		// Lowest and highest quality per band; the first bands differ by city type, so the default offset (whose
		// draws pick the first band and its low value) tells the types apart.
		using QualityBands = std::array<std::pair<uint8_t, uint8_t>, 4>;
		constexpr QualityBands CityStateQualities = { { { 3, 7 }, { 7, 9 }, { 9, 12 }, { 12, 20 } } };
		constexpr QualityBands TownQualities = { { { 2, 5 }, { 5, 7 }, { 7, 9 }, { 9, 12 } } };
		constexpr QualityBands VillageQualities = { { { 1, 3 }, { 3, 5 }, { 5, 7 }, { 7, 9 } } };

		constexpr const char *EquipmentStealSuccess = "You stole the %s.";
		constexpr const char *TavernSneakIntoRoomUnsuccessful = "Caught! The guards come.";
		constexpr const char *TavernSneakIntoRoomSuccessful = "You sneak into %s unseen.";
		constexpr const char *CitizenRumorsModalWorkAskInTown = "Ask about work in town, %pcf.";
		constexpr const char *TempleReceiveBlessing = "The gods smile on you.";
		constexpr const char *TempleReceiveHealing = "%s, you are healed.";
		constexpr const char *TemplePlayerIsFullHealth = "%s, you are not hurt.";

		// The last is long enough to break the sneak text's line.
		constexpr std::array<const char *, 5> TavernRoomTypes = { "cellar", "attic", "nook", "bunk",
			                                                      "the loft above the stable, by the chimney" };

		constexpr int GENERAL_RUMOR_ODD_KEY = 159;
		constexpr int GENERAL_RUMOR_EVEN_KEY = 185;
		constexpr int CITIZEN_WORK_RUMOR_KEY = 160;
		constexpr int TAVERN_WORK_RUMOR_KEY = 196;

		// "rumour <key> for %pcf", the value of each rumour key.
		std::string makeRumorTemplate(int key);

		// The theft, sneak, rumour and temple texts above; every synthetic installation has them.
		ExePlants makeTextPlants();

		// Plants the executable data and adds the rumours to the installation's assets, rewriting its TEMPLATE.DAT.
		void add(SyntheticInstallation &installation);
	} // namespace ServiceTexts
} // namespace TestKit

#endif
