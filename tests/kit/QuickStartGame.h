#ifndef TESTKIT_QUICK_START_GAME_H
#define TESTKIT_QUICK_START_GAME_H

#include <functional>
#include <string>

#include "BootedGame.h"

#include "Collision/PhysicsBroadPhaseLayerInterface.h"
#include "Collision/PhysicsObjectLayerPairFilter.h"
#include "Collision/PhysicsObjectVsBroadPhaseLayerFilter.h"
#include "Game/Game.h"

namespace TestKit
{
	// A game booted headless over the kit's quick-start places with its physics system set up as the frame loop sets
	// it up, for work on a quick-started scene without the loop. The installation holds the places from construction,
	// so a user may change or add files before boot. The player's physics characters are released before the game
	// goes.
	class QuickStartGame
	{
	private:
		// Declared before the game, whose physics system refers to them until it goes.
		PhysicsBroadPhaseLayerInterface broadPhaseLayerInterface;
		PhysicsObjectVsBroadPhaseLayerFilter objectVsBroadPhaseLayerFilter;
		PhysicsObjectLayerPairFilter objectLayerPairFilter;

	public:
		BootedGame booted;

		QuickStartGame();
		QuickStartGame(const QuickStartGame &) = delete;
		~QuickStartGame();

		QuickStartGame &operator=(const QuickStartGame &) = delete;

		// The CD edition on the dummy video and null audio drivers (unless the environment names others). False, with
		// the reason when asked for, when it doesn't start.
		bool boot(std::string *outError = nullptr);

		Game &game();
	};

	// Opens the main menu, lets `select` make a quick start's selection there and applies the scene change it queues
	// as the frame loop applies it. The game's physics system is set up.
	void applyMainMenuQuickStart(Game &game, const std::function<void(Game &game)> &select);

	// The main menu's quick start into the start dungeon (main quest, seed 7), selected.
	void selectStartDungeon(Game &game);

	// applyMainMenuQuickStart with selectStartDungeon.
	void quickStartIntoStartDungeon(Game &game);
} // namespace TestKit

#endif
