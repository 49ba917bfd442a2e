#include <optional>

#include "CharacterCreationUiMVC.h"
#include "ChooseClassCreationUiState.h"
#include "ChooseClassUiState.h"
#include "ChooseNameUiState.h"

#include "Assets/BinaryAssetLibrary.h"
#include "Game/Game.h"
#include "Stats/CharacterClassLibrary.h"
#include "UI/UiLibrary.h"

#include "debug/Debug.h"
#include "utilities/Singleton.h"

namespace
{
	int getChooseClassElement(const char *name)
	{
		return ChooseClassUI::state.game->uiManager.getElementByName(name);
	}
} // namespace

ChooseClassUiState::ChooseClassUiState() : game(nullptr), contextInstID(-1), hoveredItemIndex(-1) {}

ChooseClassUiState ChooseClassUI::state;

void ChooseClassUI::create(Game &game)
{
	ChooseClassUiState &state = ChooseClassUI::state;
	state.game = &game;
	UiManager &uiManager = game.uiManager;
	const UiContextDefinition &contextDef = Singleton<UiLibrary>::getInstance().getDefinition(ChooseClassUI::ContextName);
	state.contextInstID = uiManager.createContext(contextDef, game.inputManager, game.textureManager, game.renderer);

	const ExeData &exeData = BinaryAssetLibrary::getInstance().getExeData();
	uiManager.setTextBoxText(getChooseClassElement(ChooseClassUI::TitleTextBoxName), exeData.characterCreation.chooseClassList);

	state.charClasses = ChooseClassUiModel::makeSortedClasses(CharacterClassLibrary::getInstance());
	const int listBoxID = getChooseClassElement(ChooseClassUI::ListBoxName);
	for (int i = 0; i < static_cast<int>(state.charClasses.size()); i++)
	{
		UiListBoxItem item;
		item.init(state.charClasses[i].name, std::nullopt, [i](MouseButtonType) { ChooseClassUI::onClassSelected(i); });
		uiManager.insertBackListBoxItem(listBoxID, std::move(item));
	}

	uiManager.addMouseScrollChangedListener(ChooseClassUI::onMouseScrollChanged, ChooseClassUI::ContextName, game.inputManager);
	uiManager.addMouseMotionListener(ChooseClassUI::onMouseMotion, ChooseClassUI::ContextName, game.inputManager);
	ChooseClassUI::updateListBoxHoveredIndex();
}

void ChooseClassUI::destroy()
{
	ChooseClassUiState &state = ChooseClassUI::state;
	Game &game = *state.game;
	if (state.contextInstID >= 0)
	{
		game.uiManager.freeContext(state.contextInstID, game.inputManager, game.renderer);
		state.contextInstID = -1;
	}

	state.charClasses.clear();
	state.hoveredItemIndex = -1;
}

void ChooseClassUI::update(double)
{
	const ChooseClassUiState &state = ChooseClassUI::state;
	state.game->uiManager.setElementActive(getChooseClassElement(ChooseClassUI::DescriptionTextBoxName), state.hoveredItemIndex >= 0);
}

void ChooseClassUI::updateListBoxHoveredIndex()
{
	ChooseClassUiState &state = ChooseClassUI::state;
	Game &game = *state.game;
	UiManager &uiManager = game.uiManager;
	const int index =
	    uiManager.getListBoxHoveredItemIndex(getChooseClassElement(ChooseClassUI::ListBoxName), game.inputManager.getMousePosition(),
	                                         game.window.getPixelDimensions(), game.window.getLetterboxAspectRatio());
	if (index == state.hoveredItemIndex)
	{
		return;
	}

	state.hoveredItemIndex = index;
	if (index < 0)
	{
		return;
	}

	DebugAssertIndex(index, static_cast<int>(state.charClasses.size()));
	const std::string text =
	    ChooseClassUiModel::getFullTooltipText(state.charClasses[index], BinaryAssetLibrary::getInstance().getExeData());
	uiManager.setTextBoxText(getChooseClassElement(ChooseClassUI::DescriptionTextBoxName), text);
}

void ChooseClassUI::onClassSelected(int itemIndex)
{
	const ChooseClassUiState &state = ChooseClassUI::state;
	DebugAssertIndex(itemIndex, static_cast<int>(state.charClasses.size()));
	const char *name = state.charClasses[itemIndex].name;
	const std::optional<int> libraryIndex = ChooseClassUiModel::findLibraryIndex(CharacterClassLibrary::getInstance(), name);
	if (!libraryIndex.has_value())
	{
		DebugLogErrorFormat("Couldn't get index of character class definition \"%s\".", name);
		return;
	}

	Game &game = *state.game;
	game.getCharacterCreationState().classDefID = *libraryIndex;
	game.setNextContext(ChooseNameUI::ContextName);
}

void ChooseClassUI::onMouseScrollChanged(Game &game, MouseWheelScrollType type, const Int2 &position)
{
	UiManager &uiManager = game.uiManager;
	const int listBoxID = getChooseClassElement(ChooseClassUI::ListBoxName);
	const Int2 classicPoint = game.window.nativeToOriginal(position);
	if (!uiManager.getTransformGlobalRect(listBoxID).contains(classicPoint))
	{
		return;
	}

	if (type == MouseWheelScrollType::Up)
	{
		uiManager.scrollListBoxUp(listBoxID);
	}
	else
	{
		uiManager.scrollListBoxDown(listBoxID);
	}

	ChooseClassUI::updateListBoxHoveredIndex();
}

void ChooseClassUI::onMouseMotion(Game &, int, int)
{
	ChooseClassUI::updateListBoxHoveredIndex();
}

void ChooseClassUI::onScrollUpButtonSelected(MouseButtonType)
{
	UiManager &uiManager = ChooseClassUI::state.game->uiManager;
	uiManager.scrollListBoxUp(getChooseClassElement(ChooseClassUI::ListBoxName));
}

void ChooseClassUI::onScrollDownButtonSelected(MouseButtonType)
{
	UiManager &uiManager = ChooseClassUI::state.game->uiManager;
	uiManager.scrollListBoxDown(getChooseClassElement(ChooseClassUI::ListBoxName));
}

void ChooseClassUI::onBackInputAction(const InputActionCallbackValues &values)
{
	if (values.performed)
	{
		values.game->setNextContext(ChooseClassCreationUI::ContextName);
	}
}
