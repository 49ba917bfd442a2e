#ifndef GAME_COMBAT_CONTEXT_H
#define GAME_COMBAT_CONTEXT_H

#include "Player/CombatLogic.h"

class CombatReactions;
class Game;

namespace GameCombatContext
{
	// The combat rules' view of the running game; their outcomes reach the game world's reactions.
	CombatLogic::Context make(Game &game);

	// As make(), with the outcomes reaching the reactions given.
	CombatLogic::Context make(Game &game, CombatReactions &reactions);
}

#endif
