#include <optional>
#include <string>

#include "SDL_events.h"

#include "GameWorldUiView.h"
#include "LoadSaveUiState.h"
#include "OptionsUiMVC.h"
#include "PauseMenuUiMVC.h"
#include "PauseMenuUiState.h"

#include "Assets/DovraPaletteName.h"
#include "Assets/TextureAsset.h"
#include "Game/Game.h"
#include "Player/Player.h"
#include "Rendering/Renderer.h"
#include "Stats/CharacterClassLibrary.h"
#include "UI/UiElementInitInfo.h"
#include "UI/UiLibrary.h"
#include "UI/UiManager.h"

#include "utilities/Singleton.h"

namespace
{
	// Where the game world's bottom bar has them, in the bar the layout repeats.
	const Int2 PauseMenuStatusBarsPosition(57, 194);
	constexpr int PAUSE_MENU_STATUS_BARS_DRAW_ORDER = 2;

	Game &getPauseMenuGame()
	{
		return *PauseMenuUI::state.game;
	}

	void setPauseMenuText(const char *elementName, const std::string &text)
	{
		UiManager &uiManager = getPauseMenuGame().uiManager;
		uiManager.setTextBoxText(uiManager.getElementByName(elementName), text);
	}

	void showPauseMenuVolume(const char *elementName, double volume)
	{
		setPauseMenuText(elementName, OptionsUiModel::getVolumeDisplayText(volume));
	}

	void setPauseMenuImage(Game &game, const char *elementName, const TextureAsset &textureAsset)
	{
		UiManager &uiManager = game.uiManager;
		const int textureID =
		    uiManager.getOrAddTexture(textureAsset, TextureAsset(DovraPaletteName::Default), game.textureManager, game.renderer);
		uiManager.setImageTexture(uiManager.getElementByName(elementName), textureID);
	}

	void openLoadSaveFromPauseMenu(LoadSaveMode mode)
	{
		LoadSaveUI::state.mode = mode;
		getPauseMenuGame().setNextContext(LoadSaveUI::ContextName);
	}
} // namespace

PauseMenuUiState::PauseMenuUiState() : game(nullptr), contextInstID(-1), statusBarsTextureID(-1) {}

PauseMenuUiState PauseMenuUI::state;

void PauseMenuUI::create(Game &game)
{
	PauseMenuUiState &state = PauseMenuUI::state;
	state.game = &game;
	UiManager &uiManager = game.uiManager;
	Renderer &renderer = game.renderer;
	const Player &player = game.player;
	state.statusBarsTextureID = GameWorldUiView::allocStatusBarsTexture(game.textureManager, renderer);

	const UiContextDefinition &contextDef = Singleton<UiLibrary>::getInstance().getDefinition(PauseMenuUI::ContextName);
	state.contextInstID = uiManager.createContext(contextDef, game.inputManager, game.textureManager, renderer);

	UiElementInitInfo barsInfo;
	barsInfo.name = PauseMenuUI::ElementName_PlayerStatusBarsImage;
	barsInfo.position = PauseMenuStatusBarsPosition;
	barsInfo.pivot = UiPivotType::BottomLeft;
	barsInfo.drawOrder = PAUSE_MENU_STATUS_BARS_DRAW_ORDER;
	uiManager.createImage(barsInfo, state.statusBarsTextureID, state.contextInstID, renderer);
	GameWorldUiView::updateStatusBarsTexture(state.statusBarsTextureID, player, renderer);

	setPauseMenuImage(game, PauseMenuUI::ElementName_StatusGradientImage,
	                  TextureAsset(GameWorldUiView::StatusGradientFilename, GameWorldUiView::getStatusGradientIndex(player)));
	setPauseMenuImage(game, PauseMenuUI::ElementName_PlayerPortraitImage,
	                  GameWorldUiView::getPlayerPortraitTextureAsset(player.male, player.raceID, player.portraitID));
	setPauseMenuText(PauseMenuUI::ElementName_PlayerNameTextBox, player.displayName);

	const bool castsMagic = CharacterClassLibrary::getInstance().getDefinition(player.classID).castsMagic;
	const bool modern = game.options.getGraphics_ModernInterface();
	uiManager.setElementActive(uiManager.getElementByName(PauseMenuUI::ElementName_NoMagicImage), !castsMagic && !modern);

	showPauseMenuVolume(PauseMenuUI::ElementName_SoundTextBox, game.options.getAudio_SoundVolume());
	showPauseMenuVolume(PauseMenuUI::ElementName_MusicTextBox, game.options.getAudio_MusicVolume());
	game.setCursorOverride(std::nullopt);
}

void PauseMenuUI::destroy()
{
	// The gradient and portrait textures stay: the UI manager's cache hands them out again.
	PauseMenuUiState &state = PauseMenuUI::state;
	Game &game = getPauseMenuGame();
	if (state.contextInstID >= 0)
	{
		game.uiManager.freeContext(state.contextInstID, game.inputManager, game.renderer);
		state.contextInstID = -1;
	}

	if (state.statusBarsTextureID >= 0)
	{
		game.renderer.freeUiTexture(state.statusBarsTextureID);
		state.statusBarsTextureID = -1;
	}
}

void PauseMenuUI::update(double) {}

void PauseMenuUI::onNewGameButtonSelected(MouseButtonType)
{
	PauseMenuUiController::onNewGameButtonSelected(getPauseMenuGame());
}

void PauseMenuUI::onLoadGameButtonSelected(MouseButtonType)
{
	openLoadSaveFromPauseMenu(LoadSaveMode::Load);
}

void PauseMenuUI::onSaveGameButtonSelected(MouseButtonType)
{
	openLoadSaveFromPauseMenu(LoadSaveMode::Save);
}

void PauseMenuUI::onExitGameButtonSelected(MouseButtonType)
{
	SDL_Event event = {};
	event.type = SDL_QUIT;
	SDL_PushEvent(&event);
}

void PauseMenuUI::onResumeGameButtonSelected(MouseButtonType)
{
	getPauseMenuGame().setNextContext(PauseMenuUI::GameWorldContextName);
}

void PauseMenuUI::onOptionsButtonSelected(MouseButtonType)
{
	getPauseMenuGame().setNextContext(PauseMenuUI::OptionsContextName);
}

void PauseMenuUI::onSoundUpButtonSelected(MouseButtonType)
{
	showPauseMenuVolume(PauseMenuUI::ElementName_SoundTextBox, OptionsUiModel::raiseSoundVolume(getPauseMenuGame()));
}

void PauseMenuUI::onSoundDownButtonSelected(MouseButtonType)
{
	showPauseMenuVolume(PauseMenuUI::ElementName_SoundTextBox, OptionsUiModel::lowerSoundVolume(getPauseMenuGame()));
}

void PauseMenuUI::onMusicUpButtonSelected(MouseButtonType)
{
	showPauseMenuVolume(PauseMenuUI::ElementName_MusicTextBox, OptionsUiModel::raiseMusicVolume(getPauseMenuGame()));
}

void PauseMenuUI::onMusicDownButtonSelected(MouseButtonType)
{
	showPauseMenuVolume(PauseMenuUI::ElementName_MusicTextBox, OptionsUiModel::lowerMusicVolume(getPauseMenuGame()));
}

void PauseMenuUI::onBackInputAction(const InputActionCallbackValues &values)
{
	if (values.performed)
	{
		values.game->setNextContext(PauseMenuUI::GameWorldContextName);
	}
}
