#include "GameEntityFrameListener.h"
#include "Game.h"

#include "Assets/BinaryAssetLibrary.h"
#include "Entities/CreatureDefinitionLibrary.h"
#include "Entities/EntityDefinitionLibrary.h"
#include "Player/CombatLogic.h"
#include "Stats/CharacterClassLibrary.h"

GameEntityFrameListener::GameEntityFrameListener(Game &game) : game(game) {}

void GameEntityFrameListener::playSoundAt(const std::string &filename, const Double3 &position)
{
	this->game.audioManager.playSoundOneShot(filename, position);
}

void GameEntityFrameListener::onPlayerHitByEntity(EntityInstanceID attackerID)
{
	Game &game = this->game;
	CombatLogic::Context context { game.player,
		                           game.sceneManager.entityChunkManager,
		                           game.gameState,
		                           game.random,
		                           game.dovraRandom,
		                           BinaryAssetLibrary::getInstance().getExeData(),
		                           EntityDefinitionLibrary::getInstance(),
		                           CreatureDefinitionLibrary::getInstance(),
		                           CharacterClassLibrary::getInstance(),
		                           game.options.getMisc_ImmuneToDamage(),
		                           game.getGameWorldReactions() };
	CombatLogic::onPlayerHitByEntity(attackerID, context);
}
