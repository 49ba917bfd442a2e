#ifndef TESTKIT_DIALOGUE_TEMPLATES_H
#define TESTKIT_DIALOGUE_TEMPLATES_H

#include <string>

#include "SyntheticInstallation.h"

namespace TestKit
{
	// The TEMPLATE.DAT entries the dialogue codes draw from, each value naming its key: 262 with 100
	// occupations "occupation <n>", the doctrines 263 to 362 "doctrine <key>", the jokes 363 (two values),
	// the other-province rumours 364 to 371 "rumour <key>", the tavern patrons' lines 1430 and 1431 without values, and
	// the who-are-you answers: first greetings 100 to 112 "greeting <key>" and later ones 115 to 127 "again <key>"
	// (the base key plus the NPC's personality, 0 for citizens, 1 to 12 for static NPCs). Besides, each "<name> <key>":
	// the directions 259 to 261, "directions", and the pickpocket's purses 1379 to 1384, "purse". The arrival greetings
	// are WorldMapTravel's.
	namespace DialogueTemplates
	{
		constexpr int OCCUPATION_KEY = 262;
		constexpr int DOCTRINE_KEY = 263;
		constexpr int JOKE_KEY = 363;
		constexpr int RUMOUR_KEY = 364;
		constexpr int PATRON_KEY = 1430;
		constexpr int EMPTY_KEY = 1431;
		constexpr int GREETING_KEY = 100;
		constexpr int AGAIN_KEY = 115;
		constexpr int MAX_PERSONALITY = 12;
		constexpr int RACE_KEY = 1409; // The first race's description; one key per race follows.
		constexpr int RACE_COUNT = 8;

		// Adds the entries to the installation's assets and rewrites its TEMPLATE.DAT.
		void add(SyntheticInstallation &installation);

		// Adds the general rumours 159 and 185 and the work rumours 160 (citizens) and 196 (tavern keepers), each
		// "rumour <key>", for an installation without the services' own texts, and rewrites its TEMPLATE.DAT.
		void addRumours(SyntheticInstallation &installation);

		std::string makeValue(const char *prefix, int number);
	} // namespace DialogueTemplates
} // namespace TestKit

#endif
