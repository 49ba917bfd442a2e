#include <string>
#include <vector>

#include "LoadSaveUiMVC.h"
#include "LoadSaveUiState.h"
#include "MainMenuUiState.h"

#include "Game/Game.h"
#include "UI/UiLibrary.h"
#include "Utilities/Platform.h"

#include "utilities/Singleton.h"
#include "utilities/String.h"

namespace
{
	constexpr const char *EntryFontName = "DOVRAFNT.DAT";
	constexpr const char *PauseMenuContextName = "PauseMenu";
	constexpr int ENTRY_X = 160;
	constexpr int ENTRY_TOP = 8;
	constexpr int ENTRY_SPACING = 14;
	constexpr int ENTRY_BUTTON_WIDTH = 316;
	constexpr int ENTRY_BUTTON_HEIGHT = 13;
	constexpr Color PopUpTextColor(150, 97, 0, 255);
	constexpr int POP_UP_MARGIN = 10; // The dark box's extra width and height around the text.

	void createSlotRow(Game &game, int slot, int contextID)
	{
		const Int2 position(ENTRY_X, ENTRY_TOP + (ENTRY_SPACING * slot));

		UiElementInitInfo textBoxElementInfo;
		textBoxElementInfo.name = String::format(LoadSaveUI::EntryTextBoxNameFormat, slot);
		textBoxElementInfo.position = position;
		textBoxElementInfo.pivot = UiPivotType::Middle; // With the centred text: a name sits in the middle of its row's button.
		textBoxElementInfo.drawOrder = 1;

		UiTextBoxInitInfo textBoxInfo;
		textBoxInfo.worstCaseText = std::string(20, 'W');
		textBoxInfo.fontName = EntryFontName;
		textBoxInfo.alignment = TextAlignment::MiddleCenter;
		game.uiManager.createTextBox(textBoxElementInfo, textBoxInfo, contextID, game.renderer);

		UiElementInitInfo buttonElementInfo;
		buttonElementInfo.name = String::format(LoadSaveUI::EntryButtonNameFormat, slot);
		buttonElementInfo.position = position;
		buttonElementInfo.sizeType = UiTransformSizeType::Manual;
		buttonElementInfo.size = Int2(ENTRY_BUTTON_WIDTH, ENTRY_BUTTON_HEIGHT);
		buttonElementInfo.pivot = UiPivotType::Middle;

		UiButtonInitInfo buttonInfo;
		buttonInfo.callback = [slot](MouseButtonType) { LoadSaveUI::showSlotPopUp(slot); };
		game.uiManager.createButton(buttonElementInfo, buttonInfo, contextID);
	}

	bool isGameRunning(const GameState &gameState)
	{
		return (gameState.getActiveMapDef().getMapType() != MapType::None) && (gameState.getActiveLevelIndex() >= 0);
	}
} // namespace

LoadSaveUiState::LoadSaveUiState() : game(nullptr), contextInstID(-1), popUpContextInstID(-1), mode(LoadSaveMode::Load) {}

LoadSaveUiState LoadSaveUI::state;

void LoadSaveUI::create(Game &game)
{
	LoadSaveUiState &state = LoadSaveUI::state;
	state.game = &game;
	UiManager &uiManager = game.uiManager;
	const UiContextDefinition &contextDef = Singleton<UiLibrary>::getInstance().getDefinition(LoadSaveUI::ContextName);
	state.contextInstID = uiManager.createContext(contextDef, game.inputManager, game.textureManager, game.renderer);
	state.popUpContextInstID = uiManager.createContext(UiContextInitInfo(LoadSaveUI::PopUpContextName, 1));
	uiManager.setContextEnabled(state.popUpContextInstID, false);

	for (int slot = 0; slot < LoadSaveUiModel::SLOT_COUNT; slot++)
	{
		createSlotRow(game, slot, state.contextInstID);
	}

	const std::string savesFolder = LoadSaveUiModel::getSavesFolder(game.options.getMisc_DovraSavesPath(), Platform::getBasePath());
	const std::vector<LoadSaveUiEntry> entries = LoadSaveUiModel::loadNames(savesFolder);
	for (int slot = 0; slot < static_cast<int>(entries.size()); slot++)
	{
		const std::string name = String::format(LoadSaveUI::EntryTextBoxNameFormat, slot);
		uiManager.setTextBoxText(uiManager.getElementByName(name.c_str()), entries[slot].displayText);
	}
}

void LoadSaveUI::destroy()
{
	LoadSaveUiState &state = LoadSaveUI::state;
	Game &game = *state.game;
	for (int *contextID : { &state.contextInstID, &state.popUpContextInstID })
	{
		if (*contextID >= 0)
		{
			game.uiManager.freeContext(*contextID, game.inputManager, game.renderer);
			*contextID = -1;
		}
	}
}

void LoadSaveUI::update(double) {}

void LoadSaveUI::showSlotPopUp(int slot)
{
	const LoadSaveUiState &state = LoadSaveUI::state;
	Game &game = *state.game;
	UiManager &uiManager = game.uiManager;
	const int contextID = state.popUpContextInstID;
	uiManager.clearContextElements(contextID, game.inputManager, game.renderer);
	uiManager.setContextEnabled(contextID, true);

	UiElementInitInfo textBoxElementInfo;
	textBoxElementInfo.name = LoadSaveUI::PopUpTextBoxName;
	textBoxElementInfo.position = Int2(160, 100);
	textBoxElementInfo.pivot = UiPivotType::Middle;
	textBoxElementInfo.drawOrder = 1;

	UiTextBoxInitInfo textBoxInfo;
	textBoxInfo.text = "Not implemented\n(save slot " + std::to_string(slot) + ")";
	textBoxInfo.fontName = EntryFontName;
	textBoxInfo.textColor = PopUpTextColor;
	textBoxInfo.alignment = TextAlignment::MiddleCenter;
	textBoxInfo.lineSpacing = 1;
	const int textBoxID = uiManager.createTextBox(textBoxElementInfo, textBoxInfo, contextID, game.renderer);

	const Rect textRect = uiManager.getTransformGlobalRect(textBoxID);
	UiElementInitInfo imageElementInfo;
	imageElementInfo.name = LoadSaveUI::PopUpImageName;
	imageElementInfo.position = textBoxElementInfo.position;
	imageElementInfo.pivot = UiPivotType::Middle;
	const int textureID = uiManager.getOrAddTexture(UiTexturePatternType::Dark, textRect.width + POP_UP_MARGIN,
	                                                textRect.height + POP_UP_MARGIN, game.textureManager, game.renderer);
	uiManager.createImage(imageElementInfo, textureID, contextID, game.renderer);

	UiElementInitInfo backButtonElementInfo;
	backButtonElementInfo.name = LoadSaveUI::PopUpBackButtonName;
	backButtonElementInfo.sizeType = UiTransformSizeType::Manual;
	backButtonElementInfo.size = Int2(320, 200);

	UiButtonInitInfo backButtonInfo;
	backButtonInfo.mouseButtonFlags = EnumFlags<MouseButtonType>(MouseButtonType::Left) | MouseButtonType::Right;
	backButtonInfo.callback = [](MouseButtonType) { LoadSaveUI::closePopUp(); };
	uiManager.createButton(backButtonElementInfo, backButtonInfo, contextID);

	auto onBack = [](const InputActionCallbackValues &values)
	{
		if (values.performed)
		{
			LoadSaveUI::closePopUp();
		}
	};

	uiManager.addInputActionListener("Back", onBack, LoadSaveUI::PopUpContextName, game.inputManager);
}

void LoadSaveUI::closePopUp()
{
	const LoadSaveUiState &state = LoadSaveUI::state;
	state.game->uiManager.setContextEnabled(state.popUpContextInstID, false);
}

void LoadSaveUI::onBackInputAction(const InputActionCallbackValues &values)
{
	if (!values.performed)
	{
		return;
	}

	Game &game = *LoadSaveUI::state.game;
	game.setNextContext(isGameRunning(game.gameState) ? PauseMenuContextName : MainMenuUI::ContextName);
}
