#ifndef TESTKIT_GAME_WORLD_STATUS_TEXTS_H
#define TESTKIT_GAME_WORLD_STATUS_TEXTS_H

#include <array>
#include <string>

#include "ExeImageBuilder.h"

namespace TestKit
{
	// The executable texts of the game world's status pop-up and the date in it, its travel refusals, its position line,
	// its rest hours, the name of what the player inspects and the controller's answers, with carriage returns and
	// markers as the game's own have them: "%s" for names, "%u" for the gold and the hours, "%d" for a citizen's gold,
	// and carriage returns in the exhaustion texts, whose last line the screen drops. Each reads as a player's sentence
	// in the room its item has in the kit's executable.
	namespace GameWorldStatusTexts
	{
		// The location, the time, the date (whose own line break ends its line) and the load, each on a line of its own;
		// the condition follows on the next line.
		constexpr const char *PopUp = "Location: %s\rTime: %s\rDate: %sWeight: %d/%d kg\r";
		constexpr const char *Disease = "Sick: %s\r";
		constexpr const char *Effect = "You're %s\r";
		constexpr const char *NotSafeToTravel = "Enemies are near; you can't travel now.";
		constexpr const char *NotAllowedToTravel = "You must go outside to travel.";
		constexpr const char *CurrentWorldPosition = "At %d, %d";
		constexpr const char *InspectedEntityName = "You see %s.";

		// The weekday, the day with its suffix, the month and the year, as in "Ashday, 17th of Bloom, year 389".
		constexpr const char *Date = "%s, %u%s of %s, year %d\r";
		constexpr std::array<const char *, 7> WeekdayNames = {
			"Ashday", "Brightday", "Coldday", "Dimday", "Emberday", "Fallday", "Greyday"
		};
		constexpr std::array<const char *, 12> MonthNames = { "Thaw", "Sowing", "Bloom", "Rain", "Highsun", "Harvest",
			                                                  "Leaf", "Mist",   "Frost", "Snow", "Dark",    "Wane" };

		constexpr const char *SingularHourRemaining = "%u hour to rest";
		constexpr const char *PluralHoursRemaining = "%u hours to rest";
		constexpr const char *SingularHourPassed = "%u hour rested";
		constexpr const char *PluralHoursPassed = "%u hours rested";

		// "Fine", "Diseased", "Poisoned", "Hurt", "Drunk", then "Effect5" to "Effect22".
		const char *getEffectsListEntry(int index);

		// "Paralyzed", then "Name1" to "Name7".
		const char *getEffectName(int index);

		// "Pox10" to "Pox26" by disease ID.
		std::string getDiseaseName(int diseaseID);

		// By index: "Dawn", "Morning", "Noon", "Afternoon", "Evening", "Night", "Midnight".
		constexpr const char *TimesOfDay[] = { "Dawn", "Morning", "Noon", "Afternoon", "Evening", "Night", "Midnight" };

		constexpr std::array<const char *, 12> KeyNames = { "Iron key",   "Brass key", "Bone key",  "Glass key", "Jade key",   "Red key",
			                                                "Copper key", "Horn key",  "Steel key", "Blue key",  "Silver key", "Gold key" };
		constexpr const char *KeyPickedUp = "You got the %s.";
		constexpr const char *DoorUnlockedWithKey = "The %s fits.";
		constexpr const char *StaminaExhaustedRecover = "You faint.\rYou wake.\rX";
		constexpr const char *StaminaExhaustedDeath = "You faint.\rYou freeze.\rX";
		constexpr const char *StaminaDrowning = "You sink.\rDrowned.\rX";
		constexpr const char *StaminaDrowningParalyzed = "You can't move.\rDrowned.\rX";
		constexpr const char *EnemyCorpseEmptyInventory = "The %s has nothing.";
		constexpr const char *EnemyCorpseGold = "You find %u gold.";
		constexpr const char *CitizenCorpseGold = "The body had %d gold.";

		ExePlants makeExePlants();
	} // namespace GameWorldStatusTexts
} // namespace TestKit

#endif
