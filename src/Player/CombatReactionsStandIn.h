#ifndef COMBAT_REACTIONS_STAND_IN_H
#define COMBAT_REACTIONS_STAND_IN_H

#include <string>
#include <vector>

#include "CombatReactions.h"

class AudioManager;

// The reactions until the game-world screen and the guard encounters exist: sounds play through the audio
// manager; the action text, the hurt flash and the guard call are logged as not built and remembered.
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

	std::vector<ActionText> actionTexts;
	std::vector<double> hurtFlashSeconds;
	int guardEncounterCount;

	explicit CombatReactionsStandIn(AudioManager &audioManager);

	void playSoundAt(const std::string &filename, const Double3 &position) override;
	void showActionText(const std::string &text, double seconds) override;
	void flashPlayerHurt(double seconds) override;
	void queueCityGuardEncounter() override;
};

#endif
