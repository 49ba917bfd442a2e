#ifndef GAME_WORLD_INTERACTION_TYPE_H
#define GAME_WORLD_INTERACTION_TYPE_H

// What a primary click in the game world does: act, or steal (pick a lock or a pocket).
enum class GameWorldInteractionType
{
	Normal = 0,
	Steal = 1
};

#endif
