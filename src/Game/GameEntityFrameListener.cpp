#include "GameEntityFrameListener.h"
#include "Game.h"
#include "GameCombatContext.h"

#include "Player/CombatLogic.h"

GameEntityFrameListener::GameEntityFrameListener(Game &game) : game(game) {}

void GameEntityFrameListener::playSoundAt(const std::string &filename, const Double3 &position)
{
	this->game.audioManager.playSoundOneShot(filename, position);
}

void GameEntityFrameListener::onPlayerHitByEntity(EntityInstanceID attackerID)
{
	Game &game = this->game;
	CombatLogic::Context context = GameCombatContext::make(game);
	CombatLogic::onPlayerHitByEntity(attackerID, context);
}
