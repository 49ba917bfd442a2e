#ifndef OPTIONS_UI_STATE_H
#define OPTIONS_UI_STATE_H

#include "OptionsUiMVC.h"

#include "Input/InputActionCallbackValues.h"
#include "Input/MouseButtonType.h"
#include "Input/MouseWheelScrollType.h"
#include "Math/Color.h"
#include "Math/Vector2i.h"
#include "UI/UiButtonCallbackEntry.h"
#include "UI/UiInputActionCallbackEntry.h"

class Game;

struct OptionsUiState
{
	Game *game;
	int contextInstID;
	int backgroundTextureID; // Owned while the screen is open; -1 otherwise, likewise the highlight's.
	int highlightTextureID;
	OptionsUiModel::OptionGroup graphicsOptions, audioOptions, inputOptions, miscOptions, devOptions; // Kept until the next init.
	int tab;          // The OptionsUiModel::Tab shown; -1 while closed.
	int hoveredIndex; // The line under the mouse at the last look; -1 for none.

	OptionsUiState();

	// Stores the game, makes the two textures and builds every group afresh from the option store.
	void init(Game &game);

	// A tab outside the five ends the program.
	OptionsUiModel::OptionGroup &getOptionGroupForTab(int tab);
};

// The settings of a running game in five tabs: a left click on a line raises its value, a right click lowers
// it. The line under the mouse is highlighted and its description shown. Back returns to the pause menu.
namespace OptionsUI
{
	constexpr const char *ContextName = "Options";
	constexpr const char *NamespaceString = "OptionsUI";
	constexpr const char *PauseMenuContextName = "PauseMenu";
	constexpr const char *ElementName_OptionsListBox = "OptionsListBox";
	constexpr const char *ElementName_DescriptionTextBox = "OptionsDescriptionTextBox";
	constexpr const char *ElementName_BackgroundImage = "OptionsBackgroundImage";
	constexpr const char *ElementName_HighlightImage = "OptionsHighlightImage";

	constexpr Color BackgroundColor(60, 60, 68, 255);
	constexpr Color HighlightColor(80, 80, 88, 255);
	constexpr Int2 HighlightTextureDims(240, 9);

	extern OptionsUiState state;

	void create(Game &game);
	void destroy();

	// Keeps the highlight on the line under the mouse while the list moves beneath it.
	void update(double dt);

	// Showing the tab already shown changes nothing. Otherwise the list is refilled and scrolled one step up
	// (its offset survives the clearing); the description and highlight follow at the next mouse motion, also
	// over a line at the index hovered before.
	void onTabButtonSelected(OptionsUiModel::Tab tab);

	// The description and highlight of the line under the mouse.
	void onMouseMotion(Game &game, int dx, int dy);
	void onMouseScrollChanged(Game &game, MouseWheelScrollType type, const Int2 &position);

	void onGraphicsButtonSelected(MouseButtonType mouseButtonType);
	void onAudioButtonSelected(MouseButtonType mouseButtonType);
	void onInputButtonSelected(MouseButtonType mouseButtonType);
	void onMiscButtonSelected(MouseButtonType mouseButtonType);
	void onDevButtonSelected(MouseButtonType mouseButtonType);
	void onBackButtonSelected(MouseButtonType mouseButtonType);
	void onListBoxScrollUpButtonSelected(MouseButtonType mouseButtonType);
	void onListBoxScrollDownButtonSelected(MouseButtonType mouseButtonType);

	void onBackInputAction(const InputActionCallbackValues &values);

	constexpr UiButtonCallbackEntry ButtonCallbacks[] = { { "onGraphicsButtonSelected", onGraphicsButtonSelected },
		                                                  { "onAudioButtonSelected", onAudioButtonSelected },
		                                                  { "onInputButtonSelected", onInputButtonSelected },
		                                                  { "onMiscButtonSelected", onMiscButtonSelected },
		                                                  { "onDevButtonSelected", onDevButtonSelected },
		                                                  { "onBackButtonSelected", onBackButtonSelected },
		                                                  { "onListBoxScrollUpButtonSelected", onListBoxScrollUpButtonSelected },
		                                                  { "onListBoxScrollDownButtonSelected", onListBoxScrollDownButtonSelected } };

	constexpr UiInputActionCallbackEntry InputActionCallbacks[] = { { "onBackInputAction", onBackInputAction } };
} // namespace OptionsUI

#endif
