#include <string>

#include "CharacterLevelUpState.h"
#include "CharacterSheetUiMVC.h"
#include "LevelUpUiState.h"

#include "Assets/BinaryAssetLibrary.h"
#include "Game/Game.h"
#include "Input/InputActionMapName.h"
#include "Stats/CharacterClassLibrary.h"
#include "UI/UiLibrary.h"

#include "debug/Debug.h"
#include "utilities/Singleton.h"

namespace
{
	constexpr const char *LevelUpPrefix = "LevelUp";
	constexpr const char *LevelUpGameWorldContextName = "GameWorld";

	// The screen has no meaning without the pending level; its absence is fatal.
	CharacterLevelUpState &getLevelUpRecord(Game &game)
	{
		DebugAssert(game.charLevelUpState != nullptr);
		return *game.charLevelUpState;
	}

	void setLevelUpText(const char *elementName, const std::string &text)
	{
		PrimaryAttributePointsUi::setText(LevelUpUI::state.game->uiManager, elementName, text);
	}
} // namespace

LevelUpUiState::LevelUpUiState() : game(nullptr), contextInstID(-1), remainingPointsPopUpContextInstID(-1), selectedAttributeIndex(-1) {}

LevelUpUiState LevelUpUI::state;

void LevelUpUI::create(Game &game)
{
	LevelUpUiState &state = LevelUpUI::state;
	state.game = &game;
	state.selectedAttributeIndex = 0;

	UiManager &uiManager = game.uiManager;
	const UiContextDefinition &contextDef = Singleton<UiLibrary>::getInstance().getDefinition(LevelUpUI::ContextName);
	state.contextInstID = uiManager.createContext(contextDef, game.inputManager, game.textureManager, game.renderer);

	const Player &player = game.player;
	const CharacterLevelUpState &record = getLevelUpRecord(game);
	setLevelUpText("LevelUpPlayerNameTextBox", player.displayName);
	setLevelUpText("LevelUpPlayerRaceTextBox", CharacterSheetUiModel::getPlayerRaceName(game));
	setLevelUpText("LevelUpPlayerClassTextBox", CharacterSheetUiModel::getPlayerClassName(game));
	setLevelUpText("LevelUpExperienceTextBox", std::to_string(player.experience));
	setLevelUpText("LevelUpLevelTextBox", std::to_string(player.level));
	PrimaryAttributePointsUi::setAttributeTexts(LevelUpPrefix, record.attributes, uiManager);
	LevelUpUI::updateDerivedAttributes();
	setLevelUpText("LevelUpGoldTextBox", std::to_string(player.gold));
	setLevelUpText(LevelUpUI::BonusPointsTextBoxElementName, std::to_string(record.bonusPoints));

	CharacterSheetUiView::createOrUpdateEquipmentUiElements(LevelUpPrefix, state.contextInstID, game);

	state.remainingPointsPopUpContextInstID = PrimaryAttributePointsUi::createMessagePopUp(
	    game, LevelUpUI::ContextName_RemainingPointsPopUp, "LevelUpRemainingPointsPopUp", "BackButton",
	    LevelUpUiView::RemainingPointsTextPosition,
	    BinaryAssetLibrary::getInstance().getExeData().characterCreation.chooseAttributesBonusPointsRemaining,
	    LevelUpUiView::AppearanceTextFontName, LevelUpUiView::REMAINING_POINTS_MARGIN, LevelUpUI::onRemainingPointsPopUpBackButtonSelected,
	    LevelUpUI::onRemainingPointsPopUpBackInputAction);

	game.inputManager.setInputActionMapActive(InputActionMapName::CharacterSheet, true);
	uiManager.setContextEnabled(state.remainingPointsPopUpContextInstID, false);
	LevelUpUI::onPrimaryAttributeButtonSelected(0);
}

void LevelUpUI::destroy()
{
	LevelUpUiState &state = LevelUpUI::state;
	Game &game = *state.game;
	for (int *contextID : { &state.contextInstID, &state.remainingPointsPopUpContextInstID })
	{
		if (*contextID >= 0)
		{
			game.uiManager.freeContext(*contextID, game.inputManager, game.renderer);
			*contextID = -1;
		}
	}

	state.selectedAttributeIndex = -1;
	game.inputManager.setInputActionMapActive(InputActionMapName::CharacterSheet, false);
}

void LevelUpUI::update(double) {}

void LevelUpUI::updateDerivedAttributes()
{
	Game &game = *LevelUpUI::state.game;
	CharacterLevelUpState &record = getLevelUpRecord(game);
	const Player &player = game.player;
	PrimaryAttributePointsUi::updateDerivedValues(PrimaryAttributePointsRecord(record),
	                                              CharacterClassLibrary::getInstance().getDefinition(player.classID));
	PrimaryAttributePointsUi::setDerivedTexts(LevelUpPrefix, record.derivedAttributes, game.uiManager);
	setLevelUpText("LevelUpHealthTextBox",
	               CharacterSheetUiModel::getStatusValueCurrentAndMaxString(player.currentHealth, record.maxHealth));
	setLevelUpText("LevelUpStaminaTextBox",
	               CharacterSheetUiModel::getStatusValueCurrentAndMaxString(player.currentStamina, record.maxStamina));
	setLevelUpText("LevelUpSpellPointsTextBox",
	               CharacterSheetUiModel::getStatusValueCurrentAndMaxString(player.currentSpellPoints, record.maxSpellPoints));
}

void LevelUpUI::onPrimaryAttributeButtonSelected(int index)
{
	LevelUpUiState &state = LevelUpUI::state;
	Game &game = *state.game;
	const CharacterLevelUpState &record = getLevelUpRecord(game);
	state.selectedAttributeIndex = index;
	PrimaryAttributePointsUi::showSelection(LevelUpPrefix, index, record.attributes, game.uiManager);
}

void LevelUpUI::onPrimaryAttributeButtonUpDownSelected(int index, bool up)
{
	const LevelUpUiState &state = LevelUpUI::state;
	Game &game = *state.game;
	CharacterLevelUpState &record = getLevelUpRecord(game);
	if ((state.selectedAttributeIndex != index) || !PrimaryAttributePointsUi::tryMovePoint(PrimaryAttributePointsRecord(record), index, up))
	{
		return;
	}

	PrimaryAttributePointsUi::setAttributeText(LevelUpPrefix, index, record.attributes, game.uiManager);
	setLevelUpText(LevelUpUI::BonusPointsTextBoxElementName, std::to_string(record.bonusPoints));
	LevelUpUI::updateDerivedAttributes();
}

void LevelUpUI::onDoneButtonSelected(MouseButtonType)
{
	const LevelUpUiState &state = LevelUpUI::state;
	Game &game = *state.game;
	const CharacterLevelUpState &record = getLevelUpRecord(game);
	if (record.bonusPoints > 0)
	{
		game.uiManager.setContextEnabled(state.remainingPointsPopUpContextInstID, true);
		return;
	}

	// Health was raised when the level was gained; only what follows from the attributes changes here.
	Player &player = game.player;
	for (int i = 0; i < PrimaryAttributes::COUNT; i++)
	{
		player.attributes.get(i).maxValue = record.attributes.get(i).maxValue;
	}

	player.maxStamina = static_cast<double>(record.maxStamina);
	player.maxSpellPoints = static_cast<double>(record.maxSpellPoints);
	game.charLevelUpState = nullptr;
	game.setNextContext(LevelUpGameWorldContextName);
}

void LevelUpUI::onBackInputAction(const InputActionCallbackValues &values)
{
	if (values.performed)
	{
		LevelUpUI::onDoneButtonSelected(MouseButtonType::Left);
	}
}

void LevelUpUI::onCharacterSheetInputAction(const InputActionCallbackValues &values)
{
	LevelUpUI::onBackInputAction(values);
}

void LevelUpUI::onRemainingPointsPopUpBackButtonSelected(MouseButtonType)
{
	LevelUpUI::state.game->uiManager.disableTopMostContext();
}

void LevelUpUI::onRemainingPointsPopUpBackInputAction(const InputActionCallbackValues &values)
{
	if (values.performed)
	{
		LevelUpUI::onRemainingPointsPopUpBackButtonSelected(MouseButtonType::Left);
	}
}
