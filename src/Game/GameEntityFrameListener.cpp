#include "GameEntityFrameListener.h"
#include "Game.h"
#include "GameCombatContext.h"

#include "Player/CombatLogic.h"

GameEntityFrameListener::GameEntityFrameListener(Game &game, CombatReactions &reactions) : game(game), reactions(reactions) {}

void GameEntityFrameListener::playSoundAt(const std::string &filename, const Double3 &position)
{
	this->game.audioManager.playSoundOneShot(filename, position);
}

void GameEntityFrameListener::onPlayerHitByEntity(EntityInstanceID attackerID)
{
	CombatLogic::Context context = GameCombatContext::make(this->game, this->reactions);
	CombatLogic::onPlayerHitByEntity(attackerID, context);
}
