#ifndef COMBAT_REACTIONS_STAND_IN_H
#define COMBAT_REACTIONS_STAND_IN_H

#include <functional>
#include <string>
#include <vector>

#include "CombatReactions.h"

class AudioManager;

// The reactions until the game-world screen and the guard encounters exist: sounds play through the audio
// manager; everything else is logged as not built and remembered (a pop-up's close action is never run).
class CombatReactionsStandIn final : public CombatReactions
{
private:
	AudioManager &audioManager;

public:
	struct ActionText
	{
		std::string text;
		double seconds;
	};

	struct TextPopUp
	{
		std::string text;
		std::string fontName;
		TextAlignment alignment;
		std::function<void()> onClosed;
	};

	struct StaminaExhaustion
	{
		bool isSwimming, isInterior, nightLightsActive, isParalyzed;
	};

	std::vector<ActionText> actionTexts;
	std::vector<double> hurtFlashSeconds;
	int guardEncounterCount;
	std::vector<TextPopUp> textPopUps;
	std::vector<StaminaExhaustion> staminaExhaustions;
	int deathCinematicCount;

	explicit CombatReactionsStandIn(AudioManager &audioManager);

	void playSoundAt(const std::string &filename, const Double3 &position) override;
	void showActionText(const std::string &text, double seconds) override;
	void flashPlayerHurt(double seconds) override;
	void queueCityGuardEncounter() override;
	void showTextPopUp(const std::string &text, const std::string &fontName, TextAlignment alignment,
	                   const std::function<void()> &onClosed) override;
	void onStaminaExhausted(bool isSwimming, bool isInterior, bool nightLightsActive, bool isParalyzed) override;
	void onShowPlayerDeathCinematic() override;
};

#endif
