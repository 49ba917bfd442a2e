#ifndef CHOOSE_CLASS_UI_STATE_H
#define CHOOSE_CLASS_UI_STATE_H

#include <vector>

#include "Input/InputActionCallbackValues.h"
#include "Input/MouseButtonType.h"
#include "Input/MouseWheelScrollType.h"
#include "Math/Vector2i.h"
#include "Stats/CharacterClassDefinition.h"
#include "UI/UiButtonCallbackEntry.h"
#include "UI/UiInputActionCallbackEntry.h"

class Game;

struct ChooseClassUiState
{
	Game *game;
	int contextInstID;
	std::vector<CharacterClassDefinition> charClasses; // The library's classes, sorted by name.
	int hoveredItemIndex; // Position in charClasses of the class under the mouse at the last look; -1 for none.

	ChooseClassUiState();
};

// The classes as a sorted list; the one under the mouse is described, a click picks it.
namespace ChooseClassUI
{
	constexpr const char *ContextName = "ChooseClass";
	constexpr const char *NamespaceString = "ChooseClassUI";
	constexpr const char *TitleTextBoxName = "ChooseClassTitleTextBox";
	constexpr const char *ListBoxName = "ChooseClassListBox";
	constexpr const char *DescriptionTextBoxName = "ChooseClassDescriptionTextBox";

	extern ChooseClassUiState state;

	void create(Game &game);
	void destroy();

	// The description shows only while a class is under the mouse.
	void update(double dt);

	// Rebuilds the description when the mouse is over another item than at the last look.
	void updateListBoxHoveredIndex();

	// The class at that position of the sorted list into the record, then the name screen. A name the library
	// doesn't hold is an error line and the screen stays.
	void onClassSelected(int itemIndex);

	// The wheel scrolls the list only over the list box.
	void onMouseScrollChanged(Game &game, MouseWheelScrollType type, const Int2 &position);
	void onMouseMotion(Game &game, int dx, int dy);

	// The description follows at the next mouse motion.
	void onScrollUpButtonSelected(MouseButtonType mouseButtonType);
	void onScrollDownButtonSelected(MouseButtonType mouseButtonType);

	void onBackInputAction(const InputActionCallbackValues &values);

	constexpr UiButtonCallbackEntry ButtonCallbacks[] = { { "onScrollUpButtonSelected", onScrollUpButtonSelected },
		                                                  { "onScrollDownButtonSelected", onScrollDownButtonSelected } };

	constexpr UiInputActionCallbackEntry InputActionCallbacks[] = { { "onBackInputAction", onBackInputAction } };
} // namespace ChooseClassUI

#endif
