#include <cstdio>
#include <optional>

#include "CharacterCreationUiMVC.h"
#include "ChooseClassUiState.h"
#include "ChooseGenderUiState.h"
#include "ChooseNameUiState.h"

#include "Assets/BinaryAssetLibrary.h"
#include "Game/Game.h"
#include "Stats/CharacterClassLibrary.h"
#include "UI/UiLibrary.h"

#include "utilities/Singleton.h"

namespace
{
	void setChooseNameEntryText(const std::string &text)
	{
		UiManager &uiManager = ChooseNameUI::state.game->uiManager;
		uiManager.setTextBoxText(uiManager.getElementByName(ChooseNameUI::EntryTextBoxName), text);
	}
} // namespace

ChooseNameUiState::ChooseNameUiState() : game(nullptr), contextInstID(-1) {}

ChooseNameUiState ChooseNameUI::state;

void ChooseNameUI::create(Game &game)
{
	ChooseNameUiState &state = ChooseNameUI::state;
	state.game = &game;
	UiManager &uiManager = game.uiManager;
	const UiContextDefinition &contextDef = Singleton<UiLibrary>::getInstance().getDefinition(ChooseNameUI::ContextName);
	state.contextInstID = uiManager.createContext(contextDef, game.inputManager, game.textureManager, game.renderer);

	const CharacterCreationState &record = game.getCharacterCreationState();
	const CharacterClassDefinition &charClass = CharacterClassLibrary::getInstance().getDefinition(record.classDefID);
	const std::string &titleText = BinaryAssetLibrary::getInstance().getExeData().characterCreation.chooseName;
	uiManager.setTextBoxText(uiManager.getElementByName(ChooseNameUI::TitleTextBoxName),
	                         ChooseNameUiModel::getTitleText(titleText, charClass.name));

	uiManager.addTextInputListener(ChooseNameUI::onTextInput, ChooseNameUI::ContextName, game.inputManager);
	game.setCursorOverride(std::nullopt);
	game.inputManager.setTextInputMode(true);
}

void ChooseNameUI::destroy()
{
	ChooseNameUiState &state = ChooseNameUI::state;
	Game &game = *state.game;
	if (state.contextInstID >= 0)
	{
		game.uiManager.freeContext(state.contextInstID, game.inputManager, game.renderer);
		state.contextInstID = -1;
	}

	state.name.clear();
	game.inputManager.setTextInputMode(false);
}

void ChooseNameUI::update(double) {}

void ChooseNameUI::onTextInput(std::string_view text)
{
	ChooseNameUiState &state = ChooseNameUI::state;
	if (ChooseNameUiModel::appendText(state.name, text))
	{
		setChooseNameEntryText(state.name);
	}
}

void ChooseNameUI::onAcceptInputAction(const InputActionCallbackValues &values)
{
	ChooseNameUiState &state = ChooseNameUI::state;
	if (!values.performed || state.name.empty())
	{
		return;
	}

	Game &game = *state.game;
	game.inputManager.setTextInputMode(false);
	CharacterCreationState &record = game.getCharacterCreationState();
	std::snprintf(record.name, sizeof(record.name), "%s", state.name.c_str());
	game.setNextContext(ChooseGenderUI::ContextName);
}

void ChooseNameUI::onBackspaceInputAction(const InputActionCallbackValues &values)
{
	ChooseNameUiState &state = ChooseNameUI::state;
	if (!values.performed || state.name.empty())
	{
		return;
	}

	state.name.pop_back();
	setChooseNameEntryText(state.name);
}

void ChooseNameUI::onBackInputAction(const InputActionCallbackValues &values)
{
	if (!values.performed)
	{
		return;
	}

	Game &game = *ChooseNameUI::state.game;
	game.inputManager.setTextInputMode(false);
	game.getCharacterCreationState().name[0] = '\0';
	game.setNextContext(ChooseClassUI::ContextName);
}
