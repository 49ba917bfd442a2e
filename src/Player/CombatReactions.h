#ifndef COMBAT_REACTIONS_H
#define COMBAT_REACTIONS_H

#include <string>

#include "Math/Vector3f.h"

// What a combat outcome reaches outside the entities and the player: sounds, the game-world screen's action
// text and hurt flash, and the city guards. The game world implements it; tests record it.
class CombatReactions
{
public:
	virtual ~CombatReactions() = default;

	virtual void playSoundAt(const std::string &filename, const Double3 &position) = 0;
	virtual void showActionText(const std::string &text, double seconds) = 0;
	virtual void flashPlayerHurt(double seconds) = 0;
	virtual void queueCityGuardEncounter() = 0;
};

#endif
