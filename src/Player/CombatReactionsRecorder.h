#ifndef COMBAT_REACTIONS_RECORDER_H
#define COMBAT_REACTIONS_RECORDER_H

#include <functional>
#include <string>
#include <vector>

#include "CombatReactions.h"

#include "Collision/RayCastHit.h"
#include "Math/Vector2i.h"
#include "World/TransitionDefinition.h"

class AudioManager;

// The outcomes where no game-world screen answers them (a new scene's first frame before its screen opens, headless
// runs, tools, tests): sounds play through the audio manager and every call is remembered; nothing else happens (a
// pop-up's close action is never run, a door isn't opened).
class CombatReactionsRecorder final : public CombatReactions
{
private:
	AudioManager &audioManager;

public:
	struct Sound
	{
		std::string filename;
		Double3 position;
	};

	struct ActionText
	{
		std::string text;
		double seconds;
	};

	// An entity the game-world controller was handed, with the call's name.
	struct EntityCall
	{
		std::string name;
		EntityInstanceID id;
	};

	struct KeyPickUp
	{
		int keyID;
		std::function<void()> onClosed;
	};

	struct DoorOpen
	{
		Int2 chunk;
		Int3 voxel;
		bool isKeyApplied;
		int keyID;
		bool isLockpickingSuccessful;
		bool isBashed;
	};

	struct DoorUnlock
	{
		int keyID;
		std::string soundFilename;
		Double3 soundPosition;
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

	struct MapTransition
	{
		RayCastHit hit;
		TransitionDefinition transitionDef;
	};

	std::vector<Sound> sounds;
	std::vector<ActionText> actionTexts;
	std::vector<std::string> effectTexts;
	std::vector<std::string> triggerTexts;
	double textBoxSeconds; // The dt of every tickTextBoxes call, summed.
	std::vector<double> hurtFlashSeconds;
	std::vector<bool> guardEncounters; // isViolence of each call.
	std::vector<TextPopUp> textPopUps;
	std::vector<StaminaExhaustion> staminaExhaustions;
	int deathCinematicCount;
	std::vector<GameWorldInteractionType> interactionTypes;
	std::vector<EntityCall> entityCalls;
	std::vector<KeyPickUp> keyPickUps;
	std::vector<DoorOpen> doorOpens;
	std::vector<DoorUnlock> doorUnlocks;
	std::vector<MapTransition> mapTransitions;

	explicit CombatReactionsRecorder(AudioManager &audioManager);

	void playSoundAt(const std::string &filename, const Double3 &position) override;
	void showActionText(const std::string &text, double seconds) override;
	void setEffectText(const std::string &text) override;
	void setTriggerText(const std::string &text) override;
	void tickTextBoxes(double dt) override;
	void flashPlayerHurt(double seconds) override;
	void queueCityGuardEncounter(bool isViolence) override;
	void showTextPopUp(const std::string &text, const std::string &fontName, TextAlignment alignment,
	                   const std::function<void()> &onClosed) override;
	void onStaminaExhausted(bool isSwimming, bool isInterior, bool nightLightsActive, bool isParalyzed) override;
	void onShowPlayerDeathCinematic() override;
	void setInteractionType(GameWorldInteractionType type) override;
	void startConversation(EntityInstanceID citizenID) override;
	void onStaticNpcInteracted(EntityInstanceID id, StaticNpcEntityDefinitionType type) override;
	void onEnemyCorpseInteractedFirstTime(EntityInstanceID id, const EntityDefinition &entityDef) override;
	void onEnemyCorpseInteracted(EntityInstanceID id, const EntityDefinition &entityDef) override;
	void onContainerInventoryOpened(EntityInstanceID id, ItemInventory &inventory) override;
	void onKeyPickedUp(int keyID, const std::function<void()> &onClosed) override;
	void onDoorUnlockedWithKey(int keyID, const std::string &soundFilename, const Double3 &soundPosition) override;
	void handleDoorOpen(VoxelChunk &chunk, const Int3 &voxel, double ceilingScale, bool isKeyApplied, int keyID,
	                    bool isLockpickingSuccessful, bool isBashed) override;
	void handleMapTransition(const RayCastHit &hit, const TransitionDefinition &transitionDef) override;
};

#endif
