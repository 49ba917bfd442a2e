#include <optional>

#include "LogbookUiState.h"

#include "Assets/BinaryAssetLibrary.h"
#include "Game/Game.h"
#include "Input/InputActionMapName.h"
#include "UI/UiLibrary.h"

#include "utilities/Singleton.h"

LogbookUiState::LogbookUiState() : game(nullptr), contextInstID(-1) {}

LogbookUiState LogbookUI::state;

void LogbookUI::create(Game &game)
{
	LogbookUiState &state = LogbookUI::state;
	state.game = &game;
	UiManager &uiManager = game.uiManager;
	const UiContextDefinition &contextDef = Singleton<UiLibrary>::getInstance().getDefinition(LogbookUI::ContextName);
	state.contextInstID = uiManager.createContext(contextDef, game.inputManager, game.textureManager, game.renderer);

	const ExeData &exeData = BinaryAssetLibrary::getInstance().getExeData();
	uiManager.setTextBoxText(uiManager.getElementByName(LogbookUI::ElementName_NoEntriesTextBox), exeData.logbook.isEmpty);
	game.setCursorOverride(std::nullopt);
	game.inputManager.setInputActionMapActive(InputActionMapName::Logbook, true);
}

void LogbookUI::destroy()
{
	LogbookUiState &state = LogbookUI::state;
	Game &game = *state.game;
	if (state.contextInstID >= 0)
	{
		game.uiManager.freeContext(state.contextInstID, game.inputManager, game.renderer);
		state.contextInstID = -1;
	}

	game.inputManager.setInputActionMapActive(InputActionMapName::Logbook, false);
}

void LogbookUI::update(double) {}

void LogbookUI::onBackButtonSelected(MouseButtonType)
{
	LogbookUI::state.game->setNextContext(LogbookUI::GameWorldContextName);
}

void LogbookUI::onBackInputAction(const InputActionCallbackValues &values)
{
	if (values.performed)
	{
		values.game->setNextContext(LogbookUI::GameWorldContextName);
	}
}
