#ifndef CHOOSE_NAME_UI_STATE_H
#define CHOOSE_NAME_UI_STATE_H

#include <array>
#include <string>
#include <string_view>

#include "Input/InputActionCallbackValues.h"
#include "UI/UiButtonCallbackEntry.h"
#include "UI/UiInputActionCallbackEntry.h"

class Game;

struct ChooseNameUiState
{
	Game *game;
	int contextInstID;
	std::string name; // Typed since the screen opened: spaces and ASCII letters, at most 25.

	ChooseNameUiState();
};

// The character's name, typed with the keyboard under a title naming the class. Text input is on from
// create until Accept, Back or destroy.
namespace ChooseNameUI
{
	constexpr const char *ContextName = "ChooseName";
	constexpr const char *NamespaceString = "ChooseNameUI";
	constexpr const char *TitleTextBoxName = "ChooseNameTitleTextBox";
	constexpr const char *EntryTextBoxName = "ChooseNameEntryTextBox";

	extern ChooseNameUiState state;

	void create(Game &game);
	void destroy();
	void update(double dt);

	// One text-input event: its accepted characters while there is room. The entry box changes only when
	// one was taken.
	void onTextInput(std::string_view text);

	// Accept with nothing typed does nothing; a name of spaces is a name.
	void onAcceptInputAction(const InputActionCallbackValues &values);
	void onBackspaceInputAction(const InputActionCallbackValues &values);

	// Back empties the record's name.
	void onBackInputAction(const InputActionCallbackValues &values);

	constexpr std::array<UiButtonCallbackEntry, 0> ButtonCallbacks {};

	constexpr UiInputActionCallbackEntry InputActionCallbacks[] = { { "onAcceptInputAction", onAcceptInputAction },
		                                                            { "onBackspaceInputAction", onBackspaceInputAction },
		                                                            { "onBackInputAction", onBackInputAction } };
} // namespace ChooseNameUI

#endif
