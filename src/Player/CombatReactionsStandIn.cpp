#include "CombatReactionsStandIn.h"

#include "Audio/AudioManager.h"
#include "debug/Debug.h"

namespace
{
	void logUnbuiltReaction(const char *name)
	{
		DebugLogWarningFormat("%s isn't built yet; nothing happens.", name);
	}
} // namespace

CombatReactionsStandIn::CombatReactionsStandIn(AudioManager &audioManager) : audioManager(audioManager)
{
	this->guardEncounterCount = 0;
	this->deathCinematicCount = 0;
}

void CombatReactionsStandIn::playSoundAt(const std::string &filename, const Double3 &position)
{
	this->audioManager.playSoundOneShot(filename, position);
}

void CombatReactionsStandIn::showActionText(const std::string &text, double seconds)
{
	logUnbuiltReaction("GameWorldUI action text");
	this->actionTexts.push_back({ text, seconds });
}

void CombatReactionsStandIn::flashPlayerHurt(double seconds)
{
	logUnbuiltReaction("GameWorldUI hurt flash");
	this->hurtFlashSeconds.push_back(seconds);
}

void CombatReactionsStandIn::queueCityGuardEncounter()
{
	logUnbuiltReaction("GameState::queueCityGuardEncounter");
	this->guardEncounterCount++;
}

void CombatReactionsStandIn::showTextPopUp(const std::string &text, const std::string &fontName, TextAlignment alignment,
                                           const std::function<void()> &onClosed)
{
	logUnbuiltReaction("GameWorldUI::showTextPopUp");
	this->textPopUps.push_back({ text, fontName, alignment, onClosed });
}

void CombatReactionsStandIn::onStaminaExhausted(bool isSwimming, bool isInterior, bool nightLightsActive, bool isParalyzed)
{
	logUnbuiltReaction("GameWorldUiController::onStaminaExhausted");
	this->staminaExhaustions.push_back({ isSwimming, isInterior, nightLightsActive, isParalyzed });
}

void CombatReactionsStandIn::onShowPlayerDeathCinematic()
{
	logUnbuiltReaction("GameWorldUiController::onShowPlayerDeathCinematic");
	this->deathCinematicCount++;
}
