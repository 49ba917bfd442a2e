#include "ChooseGenderUiState.h"
#include "ChooseNameUiState.h"
#include "ChooseRaceUiState.h"

#include "Assets/BinaryAssetLibrary.h"
#include "Game/Game.h"
#include "UI/UiLibrary.h"

#include "utilities/Singleton.h"

namespace
{
	void storeChosenGender(bool male)
	{
		Game &game = *ChooseGenderUI::state.game;
		game.getCharacterCreationState().male = male;
		game.setNextContext(ChooseRaceUI::ContextName);
	}
} // namespace

ChooseGenderUiState::ChooseGenderUiState() : game(nullptr), contextInstID(-1) {}

ChooseGenderUiState ChooseGenderUI::state;

void ChooseGenderUI::create(Game &game)
{
	ChooseGenderUiState &state = ChooseGenderUI::state;
	state.game = &game;
	UiManager &uiManager = game.uiManager;
	const UiContextDefinition &contextDef = Singleton<UiLibrary>::getInstance().getDefinition(ChooseGenderUI::ContextName);
	state.contextInstID = uiManager.createContext(contextDef, game.inputManager, game.textureManager, game.renderer);

	const ExeDataCharacterCreation &texts = BinaryAssetLibrary::getInstance().getExeData().characterCreation;
	uiManager.setTextBoxText(uiManager.getElementByName(ChooseGenderUI::TitleTextBoxName), texts.chooseGender);
	uiManager.setTextBoxText(uiManager.getElementByName(ChooseGenderUI::MaleTextBoxName), texts.chooseGenderMale);
	uiManager.setTextBoxText(uiManager.getElementByName(ChooseGenderUI::FemaleTextBoxName), texts.chooseGenderFemale);
}

void ChooseGenderUI::destroy()
{
	ChooseGenderUiState &state = ChooseGenderUI::state;
	Game &game = *state.game;
	if (state.contextInstID >= 0)
	{
		game.uiManager.freeContext(state.contextInstID, game.inputManager, game.renderer);
		state.contextInstID = -1;
	}
}

void ChooseGenderUI::update(double) {}

void ChooseGenderUI::onMaleButtonSelected(MouseButtonType)
{
	storeChosenGender(true);
}

void ChooseGenderUI::onFemaleButtonSelected(MouseButtonType)
{
	storeChosenGender(false);
}

void ChooseGenderUI::onBackInputAction(const InputActionCallbackValues &values)
{
	if (values.performed)
	{
		values.game->setNextContext(ChooseNameUI::ContextName);
	}
}
