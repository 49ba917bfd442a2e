#ifndef GAME_ENTITY_FRAME_LISTENER_H
#define GAME_ENTITY_FRAME_LISTENER_H

#include <string>

#include "Entities/EntityFrameListener.h"

class CombatReactions;
class Game;

// The running game's side of the entities' frame: their sounds play through the audio manager and an
// enemy's hit on the player goes to the combat rules, whose outcomes reach the reactions given.
class GameEntityFrameListener final : public EntityFrameListener
{
private:
	Game &game;
	CombatReactions &reactions;

public:
	GameEntityFrameListener(Game &game, CombatReactions &reactions);

	void playSoundAt(const std::string &filename, const Double3 &position) override;
	void onPlayerHitByEntity(EntityInstanceID attackerID) override;
};

#endif
