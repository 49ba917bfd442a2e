#ifndef TESTKIT_RANDOM_INPUT_REACH_H
#define TESTKIT_RANDOM_INPUT_REACH_H

#include <set>
#include <string>
#include <vector>

#include "World/DovraInteriorType.h"

namespace TestKit
{
	// What the random-input runs must reach between their seeds: every screen of the game (each UI context, by name,
	// "screen MainMenu") and every kind of act a player does ("act steal-city"). The driver writes a line
	// "frame N reach: ENTRY" the first time a run reaches an entry; a seed aimed at entries ("--aim act:die,screen:LevelUp")
	// pursues them in order.
	namespace RandomInputReach
	{
		constexpr const char *MARK = " reach: ";
		constexpr const char *SCREEN_PREFIX = "screen ";
		constexpr const char *ACT_PREFIX = "act ";

		// The acts, as the account names them after "act ".
		constexpr const char *STEAL_IN_A_CITY = "steal-city";
		constexpr const char *STEAL_IN_THE_WILDERNESS = "steal-wilderness";
		constexpr const char *PICK_A_CHESTS_LOCK = "pick-chest-lock";
		constexpr const char *LOOT = "loot";
		constexpr const char *TALK = "talk";
		constexpr const char *BUY = "buy";
		constexpr const char *SELL = "sell";
		constexpr const char *REST_IN_A_TAVERN = "rest-tavern";
		constexpr const char *CAMP = "camp";
		constexpr const char *TRAVEL = "travel";
		constexpr const char *BE_CAUGHT = "be-caught";
		constexpr const char *FIGHT_GUARDS = "fight-guards";
		constexpr const char *LEVEL_UP = "level-up";
		constexpr const char *DIE = "die";
		constexpr const char *ENTER_PREFIX = "enter-"; // Then the interior's kind: "enter-tavern".

		// A kind of building a player enters from a city's streets or the wilderness, as "enter-" names it.
		struct BuildingKind
		{
			const char *name;
			DovraInteriorType interiorType;
			bool isWild; // Its door stands in the wilderness.
		};

		const std::vector<BuildingKind> &getBuildingKinds();

		// The kind an interior of this type is entered as; none for interiors a player doesn't enter from outside.
		const BuildingKind *findBuildingKind(DovraInteriorType interiorType);

		// Every entry, screens first, each as the account writes it ("screen ChooseRace", "act die").
		const std::vector<std::string> &getEntries();

		// An entry as an aim names it ("screen:ChooseRace", "act:die") and back; an aim names no spaces, so that a
		// replay command needs no quotes.
		std::string toAimName(const std::string &entry);
		std::string fromAimName(const std::string &aimName);

		// The entries the account's lines reach.
		std::set<std::string> findReached(const std::vector<std::string> &lines);
	} // namespace RandomInputReach
} // namespace TestKit

#endif
