#include <string>

#include "CharacterEquipmentUiState.h"
#include "CharacterSheetUiMVC.h"
#include "CharacterUiState.h"

#include "Game/Game.h"
#include "Input/InputActionMapName.h"
#include "Player/DovraPlayerUtils.h"
#include "UI/UiLibrary.h"

#include "utilities/Singleton.h"
#include "utilities/String.h"

namespace
{
	constexpr const char *CharacterSheetGameWorldContextName = "GameWorld";

	std::string GetPrimaryAttributeTextBoxElementName(const char *name)
	{
		return String::format("Character%sTextBox", name);
	}

	void setCharacterText(UiManager &uiManager, const std::string &elementName, const std::string &text)
	{
		uiManager.setTextBoxText(uiManager.getElementByName(elementName.c_str()), text);
	}
} // namespace

CharacterUiState::CharacterUiState() : game(nullptr), contextInstID(-1) {}

CharacterUiState CharacterUI::state;

void CharacterUI::create(Game &game)
{
	CharacterUiState &state = CharacterUI::state;
	state.game = &game;
	UiManager &uiManager = game.uiManager;
	const UiContextDefinition &contextDef = Singleton<UiLibrary>::getInstance().getDefinition(CharacterUI::ContextName);
	state.contextInstID = uiManager.createContext(contextDef, game.inputManager, game.textureManager, game.renderer);

	CharacterSheetUiView::createOrUpdateEquipmentUiElements(CharacterUI::ContextName, state.contextInstID, game);

	const Player &player = game.player;
	setCharacterText(uiManager, "CharacterNameTextBox", player.displayName);
	setCharacterText(uiManager, "CharacterRaceTextBox", CharacterSheetUiModel::getPlayerRaceName(game));
	setCharacterText(uiManager, "CharacterClassTextBox", CharacterSheetUiModel::getPlayerClassName(game));
	setCharacterText(uiManager, "CharacterExperienceTextBox", std::to_string(player.experience));
	setCharacterText(uiManager, "CharacterLevelTextBox", std::to_string(player.level));
	setCharacterText(uiManager, "CharacterGoldTextBox", std::to_string(player.gold));

	for (int i = 0; i < PrimaryAttributes::COUNT; i++)
	{
		const PrimaryAttribute &attribute = player.attributes.get(i);
		setCharacterText(uiManager, GetPrimaryAttributeTextBoxElementName(attribute.name), std::to_string(attribute.maxValue));
	}

	// The maximum weight is a plain amount; every other derived value carries its sign.
	const DovraPlayerUtils::DerivedBonuses bonuses = DovraPlayerUtils::calculateTotalDerivedBonuses(player.attributes);
	const int derivedValues[] = { bonuses.bonusDamage,   bonuses.maxWeight,     bonuses.magicDefense, bonuses.bonusToHit,
		                          bonuses.bonusToDefend, bonuses.bonusToHealth, bonuses.healMod,      bonuses.bonusToCharisma };
	for (int i = 0; i < static_cast<int>(std::size(derivedValues)); i++)
	{
		const bool isMaxWeight = i == 1;
		const std::string text =
		    isMaxWeight ? std::to_string(derivedValues[i]) : CharacterSheetUiModel::getDerivedAttributeDisplayString(derivedValues[i]);
		setCharacterText(uiManager, GetPrimaryAttributeTextBoxElementName(CharacterSheetUiModel::DerivedAttributeUiNames[i]), text);
	}

	setCharacterText(uiManager, "CharacterHealthTextBox",
	                 CharacterSheetUiModel::getStatusValueCurrentAndMaxString(player.currentHealth, player.maxHealth));
	setCharacterText(uiManager, "CharacterStaminaTextBox",
	                 CharacterSheetUiModel::getStatusValueCurrentAndMaxString(player.currentStamina, player.maxStamina));
	setCharacterText(uiManager, "CharacterSpellPointsTextBox",
	                 CharacterSheetUiModel::getStatusValueCurrentAndMaxString(player.currentSpellPoints, player.maxSpellPoints));

	game.setCursorOverride(std::nullopt);
	game.inputManager.setInputActionMapActive(InputActionMapName::CharacterSheet, true);
}

void CharacterUI::destroy()
{
	CharacterUiState &state = CharacterUI::state;
	Game &game = *state.game;
	if (state.contextInstID >= 0)
	{
		game.uiManager.freeContext(state.contextInstID, game.inputManager, game.renderer);
		state.contextInstID = -1;
	}

	game.inputManager.setInputActionMapActive(InputActionMapName::CharacterSheet, false);
}

void CharacterUI::update(double) {}

void CharacterUI::onDoneButtonSelected(MouseButtonType)
{
	CharacterUI::state.game->setNextContext(CharacterSheetGameWorldContextName);
}

void CharacterUI::onNextPageButtonSelected(MouseButtonType)
{
	CharacterUI::state.game->setNextContext(CharacterEquipmentUI::ContextName);
}

void CharacterUI::onBackInputAction(const InputActionCallbackValues &values)
{
	if (values.performed)
	{
		values.game->setNextContext(CharacterSheetGameWorldContextName);
	}
}
