#ifndef CHOOSE_ATTRIBUTES_UI_MVC_H
#define CHOOSE_ATTRIBUTES_UI_MVC_H

#include <optional>
#include <string>

#include "Math/Color.h"
#include "Math/Vector2i.h"

class DovraRandom;
class Game;
class ProvinceDefinition;

struct CharacterCreationState;

// The new character's rolls by the original rules.
namespace ChooseAttributesUiModel
{
	constexpr int DIE_FACES = 5;
	constexpr int ATTRIBUTE_DICE = 4;
	constexpr int BONUS_POINT_DICE = 5;
	constexpr int GOLD_RANGE = 150;
	constexpr int MIN_GOLD = 50;

	// One step of the generator: 1 to 5.
	int rollDie(DovraRandom &dovraRandom);

	// The sum of that many dice, thrown once.
	int rollDice(int count, DovraRandom &dovraRandom);

	// 50 to 199 from one general draw.
	int getStartingGold(int randomValue);

	// The first location of the province, in list order, that is the main quest's start dungeon.
	std::optional<int> findStartDungeonLocationIndex(const ProvinceDefinition &provinceDef);

	// The head set of the character's race and gender.
	std::string getHeadsFilename(const CharacterCreationState &record);
} // namespace ChooseAttributesUiModel

namespace ChooseAttributesUiView
{
	constexpr const char *InitialTextFontName = "DOVRAFNT.DAT";
	constexpr const char *MessageBoxTitleFontName = "FONT_A.DAT";
	constexpr const char *MessageBoxItemFontName = "FONT_A.DAT";
	constexpr const char *AppearanceTextFontName = "DOVRAFNT.DAT";

	constexpr Color MessageBoxItemTextColor(190, 113, 0, 255);

	constexpr const char *InitialPopUpNote = "\n\n(gameplay functionality not implemented)";

	constexpr Int2 InitialPopUpTextPosition(159, 98);
	constexpr Int2 SaveRerollTitlePosition(160, 78);
	constexpr int INITIAL_POP_UP_MARGIN = 12;    // Added to the first prompt's text size.
	constexpr int MESSAGE_POP_UP_MARGIN = 10;    // Added to the points-left and head texts' size.
	constexpr int SAVE_REROLL_TITLE_MARGIN = 12; // Added to the title's width.
	constexpr int SAVE_REROLL_ROW_HEIGHT = 24;

	constexpr int BACKGROUND_DRAW_ORDER = 0;
	constexpr int HEAD_DRAW_ORDER = 1;
	constexpr int PANTS_DRAW_ORDER = 2;
	constexpr int SHIRT_DRAW_ORDER = 3;

	// The top-left corner of the record's portrait: the offset its head set stores for it. (0, 0) with an
	// error line when the set stores none.
	Int2 getHeadOffset(Game &game);
} // namespace ChooseAttributesUiView

// The start of a new game from the saved character.
namespace ChooseAttributesUiController
{
	// Checks the start dungeon, its map, the vision and its animation first: on a failure it logs why and
	// changes nothing. Then a fresh game state with the start dungeon queued, the player made from the record,
	// the record let go, and the vision with its music; its end opens the game world. False on a failure.
	bool tryStartNewGame(Game &game);

	// The vision's end: the game world, to dungeon music.
	void onVisionFinished(Game &game);
} // namespace ChooseAttributesUiController

#endif
