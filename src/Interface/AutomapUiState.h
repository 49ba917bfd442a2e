#ifndef AUTOMAP_UI_STATE_H
#define AUTOMAP_UI_STATE_H

#include "Input/InputActionCallbackValues.h"
#include "Input/MouseButtonType.h"
#include "Math/Vector2f.h"
#include "Math/Vector2i.h"
#include "UI/UiButtonCallbackEntry.h"
#include "UI/UiInputActionCallbackEntry.h"

class Game;

struct AutomapUiState
{
	Game *game;
	int contextInstID;    // -1 while closed.
	int automapTextureID; // The map picture; -1 when none.
	int cursorTextureID;  // -1 when none.
	Double2 offset;       // Scroll position in voxels.

	AutomapUiState();
};

// The explored 3 x 3 chunks around the player from above, drawn once when the screen opens, with the player's arrow,
// the location's name and the buildings that directions marked. The left button held on the four arrows scrolls it;
// the exit button and the automap key return to the game world.
namespace AutomapUI
{
	constexpr const char *ContextName = "Automap";
	constexpr const char *NamespaceString = "AutomapUI";
	constexpr const char *GameWorldContextName = "GameWorld";
	constexpr const char *AutomapTextureElementName = "AutomapTexture";
	constexpr const char *LocationTextBoxElementName = "AutomapLocationTextBox";

	extern AutomapUiState state;

	void create(Game &game);
	void destroy();

	// Places the picture and the labels for the offset.
	void update(double dt);

	void onMouseButtonHeld(Game &game, MouseButtonType mouseButtonType, const Int2 &position, double dt);

	// Both return to the game world.
	void onExitButtonSelected(MouseButtonType mouseButtonType);
	void onExitInputAction(const InputActionCallbackValues &values);

	constexpr UiButtonCallbackEntry ButtonCallbacks[] = { { "onExitButtonSelected", onExitButtonSelected } };
	constexpr UiInputActionCallbackEntry InputActionCallbacks[] = { { "onExitInputAction", onExitInputAction } };
} // namespace AutomapUI

#endif
