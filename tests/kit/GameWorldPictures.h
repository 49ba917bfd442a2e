#ifndef TESTKIT_GAME_WORLD_PICTURES_H
#define TESTKIT_GAME_WORLD_PICTURES_H

#include <cstdint>
#include <map>
#include <string>

#include "ExeImageBuilder.h"

namespace TestKit
{
	// The game-world screen's pictures, each painted with palette indices of its own so a texel names its source:
	// KEYS.CIF (12 keys, key i (5 + i) x 6 of index 40 + i), ARROWS.CIF (9 cursors, 12 x 12 of index 60 + i),
	// STATUS.CIF (4 gradients, 40 x 29 of index 70 + i), NEWPOP.IMG (loot frame, 208 x 112 of 80), the bar P1.IMG
	// (320 x 53 of 90), NOSPELL.IMG (29 x 22 of 91), the shopkeeper's barter picture MENUSCRN.IMG (320 x 56 of 93) and title strip
	// MENU_LFT.IMG, MENU_CTR.IMG, MENU_RT.IMG (each 8 x 20, of 94, 95 and 96), the compass COMPASS.IMG (48 x 14 of 92 around a clear
	// 32 x 8 window) and SLIDER.IMG (288 x 8, column x of index 150 + x % 32), and the bar portraits of every race
	// and sex (FACES0r.CIF and FACESF0r.CIF, 10 images of 40 x 29: index 100 + 2 x race + (female ? 1 : 0), its
	// first texel the image's number + 1).
	namespace GameWorldPictures
	{
		constexpr int KEY_COUNT = 12;
		constexpr int ARROW_COUNT = 9;
		constexpr int STATUS_COUNT = 4;
		constexpr int PORTRAIT_COUNT = 10;
		constexpr int RACE_COUNT = 8;

		constexpr uint8_t KEY_INDEX = 40;
		constexpr uint8_t ARROW_INDEX = 60;
		constexpr uint8_t STATUS_INDEX = 70;
		constexpr uint8_t LOOT_INDEX = 80;
		constexpr uint8_t BAR_INDEX = 90;
		constexpr uint8_t NO_MAGIC_INDEX = 91;
		constexpr uint8_t COMPASS_INDEX = 92;
		constexpr uint8_t BARTER_INDEX = 93;
		constexpr uint8_t BARTER_TITLE_INDEX = 94; // Left; middle and right follow.
		constexpr uint8_t PORTRAIT_INDEX = 100;

		constexpr int ARROW_SIZE = 12;
		constexpr int KEY_HEIGHT = 6;

		constexpr int getKeyWidth(int keyIndex)
		{
			return 5 + keyIndex;
		}
		constexpr uint8_t getPortraitIndex(int raceID, bool male)
		{
			return static_cast<uint8_t>(PORTRAIT_INDEX + (2 * raceID) + (male ? 0 : 1));
		}

		// The plural gold text, which names its amount: fits the item of both editions.
		constexpr const char *BagOfGoldPieces = "%u gold pieces";

		// Every file's bytes by its name.
		std::map<std::string, std::string> writeFiles();

		// The executable's texts the screen fills in: the plural gold text.
		ExePlants makeExePlants();
	} // namespace GameWorldPictures
} // namespace TestKit

#endif
