#ifndef GAME_WORLD_UI_CONTROLLER_H
#define GAME_WORLD_UI_CONTROLLER_H

#include <functional>
#include <string>

#include "Entities/EntityInstance.h"
#include "Math/Vector3f.h"

class ExeData;
class Game;

struct EntityDefinition;

// The game-world screen's answers to the world: containers and corpses searched, keys picked up and used, the
// player's exhaustion and death. Each shows a pop-up that pauses the world; what follows happens when the player
// closes it. The screen must exist.
namespace GameWorldUiController
{
	constexpr const char *PopUpFontName = "DOVRAFNT.DAT";

	// A corpse's gold roll: the chance and the rolls are percentages, the third roll is 0 to 9.
	constexpr int CORPSE_GOLD_CHANCE_RANGE = 100;
	constexpr int CORPSE_GOLD_SECOND_RANGE = 101;
	constexpr int CORPSE_GOLD_MULTIPLIER_RANGE = 10;

	// Recovering from exhaustion is one rest step at room kind 1 and an hour of game time (the clock runs 13 game
	// seconds a real one).
	constexpr int EXHAUSTION_REST_ROOM_KIND = 1;
	constexpr double EXHAUSTION_CLOCK_SECONDS = 3600.0 / 13.0;

	// The entity's items in the loot pop-up. On closing, the items left move to the front slots; an emptied
	// container goes when destroyWhenEmpty is set.
	void onContainerInventoryOpened(Game &game, EntityInstanceID entityID, bool destroyWhenEmpty);

	// A dead enemy searched again: its items, or a text naming it when there are none (an error line without a name).
	void onEnemyCorpseInteracted(Game &game, EntityInstanceID entityID, const EntityDefinition &entityDef);

	// The first search: a creature may hold gold, shown before its items; anything else is searched as again.
	void onEnemyCorpseInteractedFirstTime(Game &game, EntityInstanceID entityID, const EntityDefinition &entityDef);

	// The key's name in the pick-up text; onClosed runs once the player has read it. A key ID outside 0 to 11 is fatal.
	void onKeyPickedUp(Game &game, int keyID, const ExeData &exeData, const std::function<void()> &onClosed);

	// The key's name in the unlocking text; the door is heard once the player has read it. A key ID outside 0 to 11
	// is fatal.
	void onDoorUnlockedWithKey(Game &game, int keyID, const std::string &soundFilename, const Double3 &soundPosition,
	                           const ExeData &exeData);

	// The death vision over its music; its end returns to the main menu. Without the vision's animation nothing
	// changes (an error line).
	void onShowPlayerDeathCinematic(Game &game);

	// The text for the circumstances up to its last line. Closing it kills the player who was swimming or outside
	// at night; anyone else recovers for an hour.
	void onStaminaExhausted(Game &game, bool isSwimming, bool isInterior, bool isNight, bool isParalyzed);
} // namespace GameWorldUiController

#endif
