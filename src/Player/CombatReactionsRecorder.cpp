#include "CombatReactionsRecorder.h"

#include "Audio/AudioManager.h"
#include "Voxels/VoxelChunk.h"

CombatReactionsRecorder::CombatReactionsRecorder(AudioManager &audioManager) : audioManager(audioManager)
{
	this->textBoxSeconds = 0.0;
	this->deathCinematicCount = 0;
}

void CombatReactionsRecorder::playSoundAt(const std::string &filename, const Double3 &position)
{
	this->audioManager.playSoundOneShot(filename, position);
	this->sounds.push_back({ filename, position });
}

void CombatReactionsRecorder::showActionText(const std::string &text, double seconds)
{
	this->actionTexts.push_back({ text, seconds });
}

void CombatReactionsRecorder::setEffectText(const std::string &text)
{
	this->effectTexts.push_back(text);
}

void CombatReactionsRecorder::setTriggerText(const std::string &text)
{
	this->triggerTexts.push_back(text);
}

void CombatReactionsRecorder::tickTextBoxes(double dt)
{
	// Nothing shows the texts, so there is nothing to time out.
	this->textBoxSeconds += dt;
}

void CombatReactionsRecorder::flashPlayerHurt(double seconds)
{
	this->hurtFlashSeconds.push_back(seconds);
}

void CombatReactionsRecorder::queueCityGuardEncounter(bool isViolence)
{
	this->guardEncounters.push_back(isViolence);
}

void CombatReactionsRecorder::setInteractionType(GameWorldInteractionType type)
{
	this->interactionTypes.push_back(type);
}

void CombatReactionsRecorder::startConversation(EntityInstanceID citizenID)
{
	this->entityCalls.push_back({ "showConversationMessageBox", citizenID });
}

void CombatReactionsRecorder::onStaticNpcInteracted(EntityInstanceID id, StaticNpcEntityDefinitionType)
{
	this->entityCalls.push_back({ "onStaticNpcInteracted", id });
}

void CombatReactionsRecorder::onEnemyCorpseInteractedFirstTime(EntityInstanceID id, const EntityDefinition &)
{
	this->entityCalls.push_back({ "onEnemyCorpseInteractedFirstTime", id });
}

void CombatReactionsRecorder::onEnemyCorpseInteracted(EntityInstanceID id, const EntityDefinition &)
{
	this->entityCalls.push_back({ "onEnemyCorpseInteracted", id });
}

void CombatReactionsRecorder::onContainerInventoryOpened(EntityInstanceID id, ItemInventory &)
{
	this->entityCalls.push_back({ "onContainerInventoryOpened", id });
}

void CombatReactionsRecorder::onKeyPickedUp(int keyID, const std::function<void()> &onClosed)
{
	this->keyPickUps.push_back({ keyID, onClosed });
}

void CombatReactionsRecorder::onDoorUnlockedWithKey(int keyID, const std::string &soundFilename, const Double3 &soundPosition)
{
	this->doorUnlocks.push_back({ keyID, soundFilename, soundPosition });
}

void CombatReactionsRecorder::handleDoorOpen(VoxelChunk &chunk, const Int3 &voxel, double, bool isKeyApplied, int keyID,
                                             bool isLockpickingSuccessful, bool isBashed)
{
	this->doorOpens.push_back({ chunk.getPosition(), voxel, isKeyApplied, keyID, isLockpickingSuccessful, isBashed });
}

void CombatReactionsRecorder::handleMapTransition(const RayCastHit &hit, const TransitionDefinition &transitionDef)
{
	this->mapTransitions.push_back({ hit, transitionDef });
}

void CombatReactionsRecorder::showTextPopUp(const std::string &text, const std::string &fontName, TextAlignment alignment,
                                            const std::function<void()> &onClosed)
{
	this->textPopUps.push_back({ text, fontName, alignment, onClosed });
}

void CombatReactionsRecorder::onStaminaExhausted(bool isSwimming, bool isInterior, bool nightLightsActive, bool isParalyzed)
{
	this->staminaExhaustions.push_back({ isSwimming, isInterior, nightLightsActive, isParalyzed });
}

void CombatReactionsRecorder::onShowPlayerDeathCinematic()
{
	this->deathCinematicCount++;
}
