#include "GameWorldUiReactions.h"
#include "GameWorldUiConversation.h"
#include "GameWorldUiController.h"
#include "GameWorldUiState.h"
#include "GameWorldUiStaticNpc.h"

#include "Assets/BinaryAssetLibrary.h"
#include "Entities/EntityChunkManager.h"
#include "Entities/EntityDefinition.h"
#include "Game/Game.h"
#include "Game/GameMapLogic.h"

#include "debug/Debug.h"

#include "utilities/String.h"

namespace
{
	void setGameWorldTimedText(int textBoxID, const std::string &text, double &remainingSeconds, double minSeconds, UiManager &uiManager)
	{
		uiManager.setTextBoxText(textBoxID, text);
		remainingSeconds = GameWorldUI::getTextSeconds(text, minSeconds);
	}

	void lowerGameWorldTimer(double &remainingSeconds, double dt)
	{
		if (remainingSeconds > 0.0)
		{
			remainingSeconds -= dt;
		}
	}

	// The hours left, or while resting until healed the hours rested; empty when the text has nothing to say.
	std::string makeCampingHoursText(const GameState &gameState, const ExeDataCamping &camping)
	{
		const bool untilHealed = gameState.getIsRestingUntilHealed();
		const int hours = untilHealed ? gameState.getRestHoursDone() : gameState.getRestHours();
		std::string text;
		if (untilHealed)
		{
			text = (hours == 1) ? camping.singularHourPassed : camping.pluralHoursPassed;
		}
		else
		{
			text = (hours == 1) ? camping.singularHourRemaining : camping.pluralHoursRemaining;
		}

		String::replaceFirst(text, "%u", std::to_string(hours));
		return text;
	}
} // namespace

GameWorldUiReactions::GameWorldUiReactions(Game &game) : game(game) {}

void GameWorldUiReactions::playSoundAt(const std::string &filename, const Double3 &position)
{
	this->game.audioManager.playSoundOneShot(filename, position);
}

void GameWorldUiReactions::showActionText(const std::string &text, double seconds)
{
	GameWorldUiState &state = GameWorldUI::state;
	this->game.uiManager.setTextBoxText(state.actionTextBoxID, text);
	state.actionTextRemainingSeconds = seconds;
}

void GameWorldUiReactions::setEffectText(const std::string &text)
{
	GameWorldUiState &state = GameWorldUI::state;
	setGameWorldTimedText(state.effectTextBoxID, text, state.effectTextRemainingSeconds, GameWorldUI::EFFECT_TEXT_MIN_SECONDS,
	                      this->game.uiManager);
}

void GameWorldUiReactions::setTriggerText(const std::string &text)
{
	GameWorldUiState &state = GameWorldUI::state;
	setGameWorldTimedText(state.triggerTextBoxID, text, state.triggerTextRemainingSeconds, GameWorldUI::TRIGGER_TEXT_MIN_SECONDS,
	                      this->game.uiManager);
}

void GameWorldUiReactions::tickTextBoxes(double dt)
{
	GameWorldUiState &state = GameWorldUI::state;
	lowerGameWorldTimer(state.triggerTextRemainingSeconds, dt);
	lowerGameWorldTimer(state.actionTextRemainingSeconds, dt);
	lowerGameWorldTimer(state.effectTextRemainingSeconds, dt);

	if (this->game.gameState.isResting())
	{
		const ExeDataCamping &camping = BinaryAssetLibrary::getInstance().getExeData().camping;
		const std::string text = makeCampingHoursText(this->game.gameState, camping);
		UiManager &uiManager = this->game.uiManager;
		if (!text.empty() && (text != uiManager.getTextBoxText(state.campingHoursTextBoxID)))
		{
			uiManager.setTextBoxText(state.campingHoursTextBoxID, text);
		}
	}
}

void GameWorldUiReactions::flashPlayerHurt(double seconds)
{
	GameWorldUI::state.playerHurtRemainingSeconds = seconds;
}

void GameWorldUiReactions::queueCityGuardEncounter(bool isViolence)
{
	this->game.gameState.queueCityGuardEncounter(this->game, isViolence);
}

void GameWorldUiReactions::showTextPopUp(const std::string &text, const std::string &fontName, TextAlignment alignment,
                                         const std::function<void()> &onClosed)
{
	GameWorldUI::showTextPopUp(text, fontName, alignment,
	                           [onClosed]()
	                           {
		                           GameWorldUI::closeTopMostPopUp();
		                           if (onClosed)
		                           {
			                           onClosed();
		                           }
	                           });
}

void GameWorldUiReactions::onStaminaExhausted(bool isSwimming, bool isInterior, bool nightLightsActive, bool isParalyzed)
{
	GameWorldUiController::onStaminaExhausted(this->game, isSwimming, isInterior, nightLightsActive, isParalyzed);
}

void GameWorldUiReactions::onShowPlayerDeathCinematic()
{
	GameWorldUiController::onShowPlayerDeathCinematic(this->game);
}

void GameWorldUiReactions::setInteractionType(GameWorldInteractionType type)
{
	GameWorldUI::setInteractionType(type);
}

void GameWorldUiReactions::startConversation(EntityInstanceID citizenID)
{
	this->game.dialogueManager.entityInstID = citizenID;
	GameWorldUI::showConversationMessageBox(ConversationMessageBoxType::NpcGeneral);
}

void GameWorldUiReactions::onStaticNpcInteracted(EntityInstanceID id, StaticNpcEntityDefinitionType type)
{
	GameWorldUiController::onStaticNpcInteracted(this->game, id, type);
}

void GameWorldUiReactions::onEnemyCorpseInteractedFirstTime(EntityInstanceID id, const EntityDefinition &entityDef)
{
	GameWorldUiController::onEnemyCorpseInteractedFirstTime(this->game, id, entityDef);
}

void GameWorldUiReactions::onEnemyCorpseInteracted(EntityInstanceID id, const EntityDefinition &entityDef)
{
	GameWorldUiController::onEnemyCorpseInteracted(this->game, id, entityDef);
}

void GameWorldUiReactions::onContainerInventoryOpened(EntityInstanceID id, ItemInventory &)
{
	// A pile of items goes once it is emptied; a chest stays.
	EntityChunkManager &entityChunkManager = this->game.sceneManager.entityChunkManager;
	const EntityDefinition &entityDef = entityChunkManager.getEntityDef(entityChunkManager.getEntity(id).defID);
	const bool isPile =
	    (entityDef.type == EntityDefinitionType::Container) && (entityDef.container.type == ContainerEntityDefinitionType::Pile);
	GameWorldUiController::onContainerInventoryOpened(this->game, id, isPile);
}

void GameWorldUiReactions::onKeyPickedUp(int keyID, const std::function<void()> &onClosed)
{
	GameWorldUiController::onKeyPickedUp(this->game, keyID, BinaryAssetLibrary::getInstance().getExeData(), onClosed);
}

void GameWorldUiReactions::onDoorUnlockedWithKey(int keyID, const std::string &soundFilename, const Double3 &soundPosition)
{
	GameWorldUiController::onDoorUnlockedWithKey(this->game, keyID, soundFilename, soundPosition,
	                                             BinaryAssetLibrary::getInstance().getExeData());
}

void GameWorldUiReactions::handleDoorOpen(VoxelChunk &chunk, const Int3 &voxel, double ceilingScale, bool isKeyApplied, int keyID,
                                          bool isLockpickingSuccessful, bool isBashed)
{
	MapLogic::handleDoorOpen(this->game, *this, chunk, voxel, ceilingScale, isKeyApplied, keyID, isLockpickingSuccessful, isBashed);
}

void GameWorldUiReactions::handleMapTransition(const RayCastHit &hit, const TransitionDefinition &transitionDef)
{
	MapLogic::handleMapTransition(this->game, hit, transitionDef);
}
