#ifndef LOAD_SAVE_UI_STATE_H
#define LOAD_SAVE_UI_STATE_H

#include <array>

#include "LoadSaveMode.h"

#include "Input/InputActionCallbackValues.h"
#include "UI/UiButtonCallbackEntry.h"
#include "UI/UiInputActionCallbackEntry.h"

class Game;

struct LoadSaveUiState
{
	Game *game;
	int contextInstID;
	int popUpContextInstID; // The slot pop-up's context, inactive while it is closed.
	LoadSaveMode mode;      // Set by the opener; both modes show and do the same.

	LoadSaveUiState();
};

// The ten save slots by the names of the save folder's NAMES.DAT. Loading and saving aren't available: a slot
// click opens a pop-up that says so.
namespace LoadSaveUI
{
	constexpr const char *ContextName = "LoadSave";
	constexpr const char *NamespaceString = "LoadSaveUI";
	constexpr const char *PopUpContextName = "LoadSavePopUp";
	constexpr const char *EntryTextBoxNameFormat = "LoadSaveEntryTextBox%d";
	constexpr const char *EntryButtonNameFormat = "LoadSaveEntryButton%d";
	constexpr const char *PopUpTextBoxName = "LoadSavePopUpTextBox";
	constexpr const char *PopUpImageName = "LoadSavePopUpImage";
	constexpr const char *PopUpBackButtonName = "LoadSavePopUpBackButton";

	extern LoadSaveUiState state;

	void create(Game &game);
	void destroy();
	void update(double dt);

	// The pop-up naming the slot, over the list; a click anywhere or Back closes it.
	void showSlotPopUp(int slot);
	void closePopUp();

	// To the pause menu while a game runs, else the main menu.
	void onBackInputAction(const InputActionCallbackValues &values);

	// The slot buttons are made in code.
	constexpr std::array<UiButtonCallbackEntry, 0> ButtonCallbacks {};

	constexpr UiInputActionCallbackEntry InputActionCallbacks[] = { { "onBackInputAction", onBackInputAction } };
} // namespace LoadSaveUI

#endif
