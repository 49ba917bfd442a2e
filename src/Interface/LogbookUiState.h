#ifndef LOGBOOK_UI_STATE_H
#define LOGBOOK_UI_STATE_H

#include "Input/InputActionCallbackValues.h"
#include "Input/MouseButtonType.h"
#include "UI/UiButtonCallbackEntry.h"
#include "UI/UiInputActionCallbackEntry.h"

class Game;

struct LogbookUiState
{
	Game *game;
	int contextInstID; // -1 while closed.

	LogbookUiState();
};

// Quests aren't recorded, so the logbook always shows the executable's text for an empty one. Its own input
// action map is on only while it is open.
namespace LogbookUI
{
	constexpr const char *ContextName = "Logbook";
	constexpr const char *NamespaceString = "LogbookUI";
	constexpr const char *GameWorldContextName = "GameWorld";
	constexpr const char *ElementName_NoEntriesTextBox = "LogbookNoEntriesTextBox";

	extern LogbookUiState state;

	void create(Game &game);
	void destroy();
	void update(double dt);

	// Both return to the game world.
	void onBackButtonSelected(MouseButtonType mouseButtonType);
	void onBackInputAction(const InputActionCallbackValues &values);

	constexpr UiButtonCallbackEntry ButtonCallbacks[] = { { "onBackButtonSelected", onBackButtonSelected } };
	constexpr UiInputActionCallbackEntry InputActionCallbacks[] = { { "onBackInputAction", onBackInputAction } };
} // namespace LogbookUI

#endif
