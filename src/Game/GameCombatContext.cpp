#include "Game.h"
#include "GameCombatContext.h"

#include "Assets/BinaryAssetLibrary.h"
#include "Entities/CreatureDefinitionLibrary.h"
#include "Entities/EntityDefinitionLibrary.h"
#include "Stats/CharacterClassLibrary.h"

CombatLogic::Context GameCombatContext::make(Game &game)
{
	return GameCombatContext::make(game, game.getGameWorldReactions());
}

CombatLogic::Context GameCombatContext::make(Game &game, CombatReactions &reactions)
{
	return CombatLogic::Context { game.player,
		                          game.sceneManager.entityChunkManager,
		                          game.gameState,
		                          game.random,
		                          game.dovraRandom,
		                          BinaryAssetLibrary::getInstance().getExeData(),
		                          EntityDefinitionLibrary::getInstance(),
		                          CreatureDefinitionLibrary::getInstance(),
		                          CharacterClassLibrary::getInstance(),
		                          game.options.getMisc_ImmuneToDamage(),
		                          reactions };
}
