#include <memory>
#include <optional>

#include "ChooseClassCreationUiState.h"
#include "ChooseClassUiState.h"
#include "MainMenuUiState.h"

#include "Assets/BinaryAssetLibrary.h"
#include "Game/Game.h"
#include "Input/InputActionMapName.h"
#include "UI/UiLibrary.h"

#include "utilities/Singleton.h"
#include "utilities/String.h"

namespace
{
	void setClassCreationText(UiManager &uiManager, const char *elementName, const std::string &text)
	{
		uiManager.setTextBoxText(uiManager.getElementByName(elementName), text);
	}
} // namespace

ChooseClassCreationUiState::ChooseClassCreationUiState() : game(nullptr), contextInstID(-1) {}

ChooseClassCreationUiState ChooseClassCreationUI::state;

void ChooseClassCreationUI::create(Game &game)
{
	ChooseClassCreationUiState &state = ChooseClassCreationUI::state;
	state.game = &game;
	UiManager &uiManager = game.uiManager;
	const UiContextDefinition &contextDef = Singleton<UiLibrary>::getInstance().getDefinition(ChooseClassCreationUI::ContextName);
	state.contextInstID = uiManager.createContext(contextDef, game.inputManager, game.textureManager, game.renderer);

	const ExeDataCharacterCreation &texts = BinaryAssetLibrary::getInstance().getExeData().characterCreation;
	setClassCreationText(uiManager, ChooseClassCreationUI::TitleTextBoxName, String::replace(texts.chooseClassCreation, '\r', '\n'));
	setClassCreationText(uiManager, ChooseClassCreationUI::GenerateTextBoxName, texts.chooseClassCreationGenerate);
	setClassCreationText(uiManager, ChooseClassCreationUI::SelectTextBoxName, texts.chooseClassCreationSelect);

	game.setCursorOverride(std::nullopt);
	game.inputManager.setInputActionMapActive(InputActionMapName::CharacterCreation, true);
}

void ChooseClassCreationUI::destroy()
{
	ChooseClassCreationUiState &state = ChooseClassCreationUI::state;
	Game &game = *state.game;
	if (state.contextInstID >= 0)
	{
		game.uiManager.freeContext(state.contextInstID, game.inputManager, game.renderer);
		state.contextInstID = -1;
	}
}

void ChooseClassCreationUI::update(double) {}

void ChooseClassCreationUI::onGenerateButtonSelected(MouseButtonType) {}

void ChooseClassCreationUI::onSelectButtonSelected(MouseButtonType)
{
	ChooseClassCreationUI::state.game->setNextContext(ChooseClassUI::ContextName);
}

void ChooseClassCreationUI::onBackInputAction(const InputActionCallbackValues &values)
{
	if (!values.performed)
	{
		return;
	}

	Game &game = *values.game;
	game.setCharacterCreationState(nullptr);
	game.setNextContext(MainMenuUI::ContextName);

	game.startMainMenuMusic();
	game.inputManager.setInputActionMapActive(InputActionMapName::CharacterCreation, false);
}
