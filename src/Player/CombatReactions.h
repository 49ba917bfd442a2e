#ifndef COMBAT_REACTIONS_H
#define COMBAT_REACTIONS_H

#include <functional>
#include <string>

#include "Math/Vector3f.h"
#include "UI/TextAlignment.h"

// What a combat outcome or the player's condition reaches outside the entities and the player: sounds, the
// game-world screen's action text, hurt flash and text pop-ups, the exhaustion and death sequences, and the city
// guards. The game world implements it; tests record it.
class CombatReactions
{
public:
	virtual ~CombatReactions() = default;

	virtual void playSoundAt(const std::string &filename, const Double3 &position) = 0;
	virtual void showActionText(const std::string &text, double seconds) = 0;
	virtual void flashPlayerHurt(double seconds) = 0;
	virtual void queueCityGuardEncounter() = 0;

	// The pop-up runs onClosed, when not empty, once the player dismisses it.
	virtual void showTextPopUp(const std::string &text, const std::string &fontName, TextAlignment alignment,
	                           const std::function<void()> &onClosed) = 0;

	// The exhaustion message for the circumstances; its close either starts the death sequence or lets the player recover.
	virtual void onStaminaExhausted(bool isSwimming, bool isInterior, bool nightLightsActive, bool isParalyzed) = 0;
	virtual void onShowPlayerDeathCinematic() = 0;
};

#endif
