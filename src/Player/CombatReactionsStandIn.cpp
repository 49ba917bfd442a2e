#include "CombatReactionsStandIn.h"

#include "Audio/AudioManager.h"
#include "Voxels/VoxelChunk.h"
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
	this->textBoxSeconds = 0.0;
	this->deathCinematicCount = 0;
}

void CombatReactionsStandIn::playSoundAt(const std::string &filename, const Double3 &position)
{
	this->audioManager.playSoundOneShot(filename, position);
	this->sounds.push_back({ filename, position });
}

void CombatReactionsStandIn::showActionText(const std::string &text, double seconds)
{
	logUnbuiltReaction("GameWorldUI action text");
	this->actionTexts.push_back({ text, seconds });
}

void CombatReactionsStandIn::setEffectText(const std::string &text)
{
	logUnbuiltReaction("GameWorldUI effect text");
	this->effectTexts.push_back(text);
}

void CombatReactionsStandIn::setTriggerText(const std::string &text)
{
	logUnbuiltReaction("GameWorldUI trigger text");
	this->triggerTexts.push_back(text);
}

void CombatReactionsStandIn::tickTextBoxes(double dt)
{
	// Nothing shows the texts yet, so there is nothing to time out.
	this->textBoxSeconds += dt;
}

void CombatReactionsStandIn::flashPlayerHurt(double seconds)
{
	logUnbuiltReaction("GameWorldUI hurt flash");
	this->hurtFlashSeconds.push_back(seconds);
}

void CombatReactionsStandIn::queueCityGuardEncounter(bool isViolence)
{
	logUnbuiltReaction("GameState::queueCityGuardEncounter");
	this->guardEncounters.push_back(isViolence);
}

void CombatReactionsStandIn::setInteractionType(GameWorldInteractionType type)
{
	logUnbuiltReaction("GameWorldUI::setInteractionType");
	this->interactionTypes.push_back(type);
}

void CombatReactionsStandIn::startConversation(EntityInstanceID citizenID)
{
	logUnbuiltReaction("GameWorldUI::showConversationMessageBox");
	this->entityCalls.push_back({ "showConversationMessageBox", citizenID });
}

void CombatReactionsStandIn::onStaticNpcInteracted(EntityInstanceID id, StaticNpcEntityDefinitionType)
{
	logUnbuiltReaction("GameWorldUiController::onStaticNpcInteracted");
	this->entityCalls.push_back({ "onStaticNpcInteracted", id });
}

void CombatReactionsStandIn::onEnemyCorpseInteractedFirstTime(EntityInstanceID id, const EntityDefinition &)
{
	logUnbuiltReaction("GameWorldUiController::onEnemyCorpseInteractedFirstTime");
	this->entityCalls.push_back({ "onEnemyCorpseInteractedFirstTime", id });
}

void CombatReactionsStandIn::onEnemyCorpseInteracted(EntityInstanceID id, const EntityDefinition &)
{
	logUnbuiltReaction("GameWorldUiController::onEnemyCorpseInteracted");
	this->entityCalls.push_back({ "onEnemyCorpseInteracted", id });
}

void CombatReactionsStandIn::onContainerInventoryOpened(EntityInstanceID id, ItemInventory &)
{
	logUnbuiltReaction("GameWorldUiController::onContainerInventoryOpened");
	this->entityCalls.push_back({ "onContainerInventoryOpened", id });
}

void CombatReactionsStandIn::onKeyPickedUp(int keyID, const std::function<void()> &onClosed)
{
	logUnbuiltReaction("GameWorldUiController::onKeyPickedUp");
	this->keyPickUps.push_back({ keyID, onClosed });
}

void CombatReactionsStandIn::handleDoorOpen(VoxelChunk &chunk, const Int3 &voxel, double, bool isKeyApplied, int keyID,
                                            bool isLockpickingSuccessful, bool isBashed)
{
	logUnbuiltReaction("MapLogic::handleDoorOpen");
	this->doorOpens.push_back({ chunk.getPosition(), voxel, isKeyApplied, keyID, isLockpickingSuccessful, isBashed });
}

void CombatReactionsStandIn::handleMapTransition(const RayCastHit &hit, const TransitionDefinition &transitionDef)
{
	logUnbuiltReaction("MapLogic::handleMapTransition");
	this->mapTransitions.push_back({ hit, transitionDef });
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
