#ifndef GAME_WORLD_UI_REACTIONS_H
#define GAME_WORLD_UI_REACTIONS_H

#include <functional>
#include <string>

#include "Player/CombatReactions.h"

class Game;

// The game-world screen's answers to the world: its timed texts, the hurt flash, text pop-ups and the
// interaction type; the controller's answers (stamina, death, keys, corpses and containers); doors and
// transitions handed to the map logic and the city guards to the game state.
class GameWorldUiReactions final : public CombatReactions
{
private:
	Game &game;

public:
	explicit GameWorldUiReactions(Game &game);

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
