#ifndef MAIN_QUEST_SPLASH_UI_STATE_H
#define MAIN_QUEST_SPLASH_UI_STATE_H

#include <optional>
#include <string>

#include "Input/InputActionCallbackValues.h"
#include "Input/MouseButtonType.h"
#include "UI/UiButtonCallbackEntry.h"
#include "UI/UiInputActionCallbackEntry.h"

class ExeData;
class Game;
class TextAssetLibrary;

struct MainQuestSplashUiState
{
	Game *game;
	int contextInstID;
	int provinceID; // Set by the opener before it asks for the context; -1 when closed.

	MainQuestSplashUiState();
};

// A staff dungeon's picture with its name and description, shown on arrival until the player goes on into the
// dungeon to its music.
namespace MainQuestSplashUI
{
	constexpr const char *ContextName = "MainQuestSplash";
	constexpr const char *NamespaceString = "MainQuestSplashUI";
	constexpr const char *TextBoxName = "MainQuestSplashTextBox";
	constexpr const char *BackgroundImageName = "MainQuestSplashBackgroundImage";

	extern MainQuestSplashUiState state;

	// The province's splash picture, in capitals; none (an error line) for a splash number outside the pictures.
	std::optional<std::string> tryGetSplashFilename(int provinceID, const ExeData &exeData);

	// The dungeon's title, a line break and its description; none (an error line) for a splash number outside the
	// dungeon texts.
	std::optional<std::string> tryGetSplashText(int provinceID, const ExeData &exeData, const TextAssetLibrary &textAssetLibrary);

	// The state's province must be set.
	void create(Game &game);
	void destroy();
	void update(double dt);

	void onExitButtonSelected(MouseButtonType mouseButtonType);
	void onBackInputAction(const InputActionCallbackValues &values);

	constexpr UiButtonCallbackEntry ButtonCallbacks[] = { { "onExitButtonSelected", onExitButtonSelected } };
	constexpr UiInputActionCallbackEntry InputActionCallbacks[] = { { "onBackInputAction", onBackInputAction } };
} // namespace MainQuestSplashUI

#endif
