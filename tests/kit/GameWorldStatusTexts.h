#ifndef TESTKIT_GAME_WORLD_STATUS_TEXTS_H
#define TESTKIT_GAME_WORLD_STATUS_TEXTS_H

#include <array>

#include "ExeImageBuilder.h"

namespace TestKit
{
	// The "Status" texts of the game world's answers, with the markers the engine fills: every key named, "%s"
	// for names, "%u" for the gold, and carriage returns in the exhaustion texts, whose last line the screen drops.
	// Each fits the bytes the builder gives its key.
	namespace GameWorldStatusTexts
	{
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

		ExePlants makeExePlants();
	} // namespace GameWorldStatusTexts
} // namespace TestKit

#endif
