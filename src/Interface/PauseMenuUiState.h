#ifndef PAUSE_MENU_UI_STATE_H
#define PAUSE_MENU_UI_STATE_H

#include "Input/InputActionCallbackValues.h"
#include "Input/MouseButtonType.h"
#include "UI/UiButtonCallbackEntry.h"
#include "UI/UiInputActionCallbackEntry.h"

class Game;

struct PauseMenuUiState
{
	Game *game;
	int contextInstID;       // -1 while closed.
	int statusBarsTextureID; // The screen's own; the gradient and portrait belong to the UI manager's cache.

	PauseMenuUiState();
};

// The running game stopped: the player's portrait, name, condition and bars, the sound and music volumes in
// tenths, and New, Load, Save, Options, Resume and Exit.
namespace PauseMenuUI
{
	constexpr const char *ContextName = "PauseMenu";
	constexpr const char *NamespaceString = "PauseMenuUI";
	constexpr const char *GameWorldContextName = "GameWorld";
	constexpr const char *OptionsContextName = "Options";
	constexpr const char *ElementName_StatusGradientImage = "PauseMenuStatusGradientImage";
	constexpr const char *ElementName_PlayerPortraitImage = "PauseMenuPlayerPortraitImage";
	constexpr const char *ElementName_NoMagicImage = "PauseMenuNoMagicImage";
	constexpr const char *ElementName_PlayerStatusBarsImage = "PauseMenuPlayerStatusBarsImage";
	constexpr const char *ElementName_PlayerNameTextBox = "PauseMenuPlayerNameTextBox";
	constexpr const char *ElementName_SoundTextBox = "PauseMenuSoundTextBox";
	constexpr const char *ElementName_MusicTextBox = "PauseMenuMusicTextBox";

	extern PauseMenuUiState state;

	void create(Game &game);
	void destroy();
	void update(double dt);

	void onNewGameButtonSelected(MouseButtonType mouseButtonType);
	void onLoadGameButtonSelected(MouseButtonType mouseButtonType);
	void onSaveGameButtonSelected(MouseButtonType mouseButtonType);

	// Queues the quit event that ends the frame loop.
	void onExitGameButtonSelected(MouseButtonType mouseButtonType);

	void onResumeGameButtonSelected(MouseButtonType mouseButtonType);
	void onOptionsButtonSelected(MouseButtonType mouseButtonType);

	// A tenth up or down, stored, applied to the audio and shown as read back from the options.
	void onSoundUpButtonSelected(MouseButtonType mouseButtonType);
	void onSoundDownButtonSelected(MouseButtonType mouseButtonType);
	void onMusicUpButtonSelected(MouseButtonType mouseButtonType);
	void onMusicDownButtonSelected(MouseButtonType mouseButtonType);

	// Back to the game world.
	void onBackInputAction(const InputActionCallbackValues &values);

	constexpr UiButtonCallbackEntry ButtonCallbacks[] = {
		{ "onNewGameButtonSelected", onNewGameButtonSelected },       { "onLoadGameButtonSelected", onLoadGameButtonSelected },
		{ "onSaveGameButtonSelected", onSaveGameButtonSelected },     { "onExitGameButtonSelected", onExitGameButtonSelected },
		{ "onResumeGameButtonSelected", onResumeGameButtonSelected }, { "onOptionsButtonSelected", onOptionsButtonSelected },
		{ "onSoundUpButtonSelected", onSoundUpButtonSelected },       { "onSoundDownButtonSelected", onSoundDownButtonSelected },
		{ "onMusicUpButtonSelected", onMusicUpButtonSelected },       { "onMusicDownButtonSelected", onMusicDownButtonSelected }
	};

	constexpr UiInputActionCallbackEntry InputActionCallbacks[] = { { "onBackInputAction", onBackInputAction } };
} // namespace PauseMenuUI

#endif
