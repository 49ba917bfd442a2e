#ifndef CHOOSE_CLASS_CREATION_UI_STATE_H
#define CHOOSE_CLASS_CREATION_UI_STATE_H

#include "Input/InputActionCallbackValues.h"
#include "Input/MouseButtonType.h"
#include "UI/UiButtonCallbackEntry.h"
#include "UI/UiInputActionCallbackEntry.h"

class Game;

struct ChooseClassCreationUiState
{
	Game *game;
	int contextInstID;

	ChooseClassCreationUiState();
};

// The first creation screen: Generate or Select a class. It is also the way back out of character creation.
namespace ChooseClassCreationUI
{
	constexpr const char *ContextName = "ChooseClassCreation";
	constexpr const char *NamespaceString = "ChooseClassCreationUI";
	constexpr const char *TitleTextBoxName = "ChooseClassCreationTitleTextBox";
	constexpr const char *GenerateTextBoxName = "ChooseClassCreationGenerateTextBox";
	constexpr const char *SelectTextBoxName = "ChooseClassCreationSelectTextBox";

	extern ChooseClassCreationUiState state;

	// Switches the "CharacterCreation" input action map on, each time.
	void create(Game &game);
	void destroy();
	void update(double dt);

	// Generating a class from questions isn't offered: the button does nothing.
	void onGenerateButtonSelected(MouseButtonType mouseButtonType);
	void onSelectButtonSelected(MouseButtonType mouseButtonType);

	// Ends character creation: the record goes, the main menu comes with its music and the map goes off.
	void onBackInputAction(const InputActionCallbackValues &values);

	constexpr UiButtonCallbackEntry ButtonCallbacks[] = { { "onGenerateButtonSelected", onGenerateButtonSelected },
		                                                  { "onSelectButtonSelected", onSelectButtonSelected } };

	constexpr UiInputActionCallbackEntry InputActionCallbacks[] = { { "onBackInputAction", onBackInputAction } };
} // namespace ChooseClassCreationUI

#endif
