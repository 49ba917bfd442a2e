#ifndef COMBAT_REACTIONS_H
#define COMBAT_REACTIONS_H

#include <functional>
#include <string>

#include "Collision/EntityRayCastView.h"
#include "Entities/EntityDefinitionType.h"
#include "Interface/GameWorldInteractionType.h"
#include "Math/Vector3f.h"
#include "Math/Vector3i.h"
#include "UI/TextAlignment.h"

class ItemInventory;
class VoxelChunk;

struct EntityDefinition;
struct RayCastHit;
struct TransitionDefinition;

// What the player's combat, interaction and condition outcomes reach outside the entities and the player: sounds,
// the game-world screen (action text, hurt flash, pop-ups, conversations, the interaction type and its controller's
// answers, the exhaustion and death sequences), the map logic (doors and transitions) and the city guards. The
// game-world screen implements it; tests and tools give a recorder that keeps the calls.
class CombatReactions
{
public:
	virtual ~CombatReactions() = default;

	virtual void playSoundAt(const std::string &filename, const Double3 &position) = 0;
	virtual void showActionText(const std::string &text, double seconds) = 0;

	// The status effect text (a new disease, the start of a paralysis), kept for max(0.05 s × length, 2.5 s).
	virtual void setEffectText(const std::string &text) = 0;

	// A trigger voxel's text, already without its last character, kept for max(0.05 s × length, 2.5 s).
	virtual void setTriggerText(const std::string &text) = 0;

	// The screen's text timers count down by dt; the camping-hours text follows the rest.
	virtual void tickTextBoxes(double dt) = 0;
	virtual void flashPlayerHurt(double seconds) = 0;

	// isViolence: a killing rather than a theft or a failed lock pick.
	virtual void queueCityGuardEncounter(bool isViolence) = 0;

	// A text pop-up; it pauses the world until the player dismisses it, then runs onClosed when not empty.
	virtual void showTextPopUp(const std::string &text, const std::string &fontName, TextAlignment alignment,
	                           const std::function<void()> &onClosed) = 0;

	// The exhaustion message for the circumstances; its close either starts the death sequence or lets the player
	// recover.
	virtual void onStaminaExhausted(bool isSwimming, bool isInterior, bool nightLightsActive, bool isParalyzed) = 0;
	virtual void onShowPlayerDeathCinematic() = 0;

	virtual void setInteractionType(GameWorldInteractionType type) = 0;

	// The citizen becomes the conversation target and the conversation box opens.
	virtual void startConversation(EntityInstanceID citizenID) = 0;

	virtual void onStaticNpcInteracted(EntityInstanceID id, StaticNpcEntityDefinitionType type) = 0;
	virtual void onEnemyCorpseInteractedFirstTime(EntityInstanceID id, const EntityDefinition &entityDef) = 0;
	virtual void onEnemyCorpseInteracted(EntityInstanceID id, const EntityDefinition &entityDef) = 0;
	virtual void onContainerInventoryOpened(EntityInstanceID id, ItemInventory &inventory) = 0;

	// The key's pick-up pop-up; onClosed runs when the player closes it.
	virtual void onKeyPickedUp(int keyID, const std::function<void()> &onClosed) = 0;

	// The key's unlocking pop-up for a door the map logic opened with it; the door's sound plays at the position
	// once the player closes it.
	virtual void onDoorUnlockedWithKey(int keyID, const std::string &soundFilename, const Double3 &soundPosition) = 0;

	// The door voxel (inside the chunk) starts opening.
	virtual void handleDoorOpen(VoxelChunk &chunk, const Int3 &voxel, double ceilingScale, bool isKeyApplied, int keyID,
	                            bool isLockpickingSuccessful, bool isBashed) = 0;

	// The hit is a voxel hit: the transition's voxel, or the clicked transition entity's, with the face.
	virtual void handleMapTransition(const RayCastHit &hit, const TransitionDefinition &transitionDef) = 0;
};

#endif
