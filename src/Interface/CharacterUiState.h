#ifndef CHARACTER_UI_STATE_H
#define CHARACTER_UI_STATE_H

#include "Input/InputActionCallbackValues.h"
#include "Input/MouseButtonType.h"
#include "UI/UiButtonCallbackEntry.h"
#include "UI/UiInputActionCallbackEntry.h"

class Game;

struct CharacterUiState
{
	Game *game;
	int contextInstID;

	CharacterUiState();
};

// The character sheet: the player's name, race, class, statistics and paper doll. It only reads the player,
// so its texts are set once when it opens.
namespace CharacterUI
{
	constexpr const char *ContextName = "Character";
	constexpr const char *NamespaceString = "CharacterUI";

	extern CharacterUiState state;

	void create(Game &game);
	void destroy();
	void update(double dt);

	void onDoneButtonSelected(MouseButtonType mouseButtonType);
	void onNextPageButtonSelected(MouseButtonType mouseButtonType);
	void onBackInputAction(const InputActionCallbackValues &values);

	constexpr UiButtonCallbackEntry ButtonCallbacks[] = { { "onDoneButtonSelected", onDoneButtonSelected },
		                                                  { "onNextPageButtonSelected", onNextPageButtonSelected } };

	constexpr UiInputActionCallbackEntry InputActionCallbacks[] = { { "onBackInputAction", onBackInputAction } };
} // namespace CharacterUI

#endif
