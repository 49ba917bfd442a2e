#ifndef TESTKIT_CONVERSATION_LIST_KIT_H
#define TESTKIT_CONVERSATION_LIST_KIT_H

#include <cstdint>
#include <map>
#include <string>

#include "ExeImageBuilder.h"

namespace TestKit
{
	// The conversation lists' pictures, each one flat PAL.COL index of its own so a pixel names its list: POPUP3.IMG
	// (weapons), POPUP4.IMG (armour), POPUP5.IMG (drinks), POPUP7.IMG (magic items) and POPUP11.IMG (where-is); the
	// other lists lie on the kit's NEWPOP.IMG. And the services' texts they fill in, with markers where the game's
	// have them, the tavern's 21 drinks with their prices and the five room types.
	namespace ConversationListKit
	{
		struct Picture
		{
			const char *filename;
			int width, height;
			uint8_t paletteIndex;
		};

		constexpr Picture Pictures[] = { { "POPUP3.IMG", 310, 120, 84 },
			                             { "POPUP4.IMG", 310, 120, 85 },
			                             { "POPUP5.IMG", 208, 112, 86 },
			                             { "POPUP7.IMG", 310, 120, 87 },
			                             { "POPUP11.IMG", 240, 116, 88 } };

		constexpr int DRINK_COUNT = 21;
		constexpr const char *TavernConsumeDrink = "Drank %s; %s was fine.";
		constexpr const char *TavernRoomRented = "The %s is yours.";
		constexpr const char *TempleReceiveCuring = "Be well, %s.";
		constexpr const char *TemplePlayerIsNotDiseased = "%s, you are well.";
		constexpr const char *TavernRoomTypes[] = { "Cot", "Bed", "Room", "Suite", "Hall" };

		// "Drink0" to "Drink20"; drink i costs i + 1 gold.
		std::string getDrinkName(int index);
		int getDrinkPrice(int index);

		// Every picture's bytes by its name.
		std::map<std::string, std::string> writeFiles();

		ExePlants makeExePlants();
	} // namespace ConversationListKit
} // namespace TestKit

#endif
