#ifndef CHOOSE_GENDER_UI_STATE_H
#define CHOOSE_GENDER_UI_STATE_H

#include "Input/InputActionCallbackValues.h"
#include "Input/MouseButtonType.h"
#include "UI/UiButtonCallbackEntry.h"
#include "UI/UiInputActionCallbackEntry.h"

class Game;

struct ChooseGenderUiState
{
	Game *game;
	int contextInstID;

	ChooseGenderUiState();
};

// A male and a female button; either one leads on to the race.
namespace ChooseGenderUI
{
	constexpr const char *ContextName = "ChooseGender";
	constexpr const char *NamespaceString = "ChooseGenderUI";
	constexpr const char *TitleTextBoxName = "ChooseGenderTitleTextBox";
	constexpr const char *MaleTextBoxName = "ChooseGenderMaleTextBox";
	constexpr const char *FemaleTextBoxName = "ChooseGenderFemaleTextBox";

	extern ChooseGenderUiState state;

	void create(Game &game);
	void destroy();
	void update(double dt);

	void onMaleButtonSelected(MouseButtonType mouseButtonType);
	void onFemaleButtonSelected(MouseButtonType mouseButtonType);

	// Back keeps the record's name; the name screen starts from nothing typed.
	void onBackInputAction(const InputActionCallbackValues &values);

	constexpr UiButtonCallbackEntry ButtonCallbacks[] = { { "onMaleButtonSelected", onMaleButtonSelected },
		                                                  { "onFemaleButtonSelected", onFemaleButtonSelected } };

	constexpr UiInputActionCallbackEntry InputActionCallbacks[] = { { "onBackInputAction", onBackInputAction } };
} // namespace ChooseGenderUI

#endif
