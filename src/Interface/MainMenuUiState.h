#ifndef MAIN_MENU_UI_STATE_H
#define MAIN_MENU_UI_STATE_H

#include "Input/InputActionCallbackValues.h"
#include "Input/MouseButtonType.h"
#include "UI/UiButtonCallbackEntry.h"
#include "UI/UiInputActionCallbackEntry.h"

class Game;

struct MainMenuUiState
{
	Game *game; // Kept after destroy.
	int contextInstID;
	int testType; // A MainMenuUiModel test type; -1 while closed, like the three below.
	int testIndex; // Location within the test type's list.
	int testIndex2; // Interior variant.
	int testWeather; // Index into MainMenuUiModel::Weathers.

	MainMenuUiState();
};

// The first interactive screen: Load, New, Exit and the test-game launcher's selectors.
namespace MainMenuUI
{
	constexpr const char *ContextName = "MainMenu";
	constexpr const char *NamespaceString = "MainMenuUI";

	extern MainMenuUiState state;

	void create(Game &game);
	void destroy();

	// Shows the second-index selector for Interior tests and the weather for City and Wilderness tests.
	void update(double dt);

	void updateTypeTextBox();
	void updateNameTextBox();
	void updateWeatherTextBox();

	void onExitGameButtonSelected(MouseButtonType mouseButtonType);
	void onTestTypeUpButtonSelected(MouseButtonType mouseButtonType);
	void onTestTypeDownButtonSelected(MouseButtonType mouseButtonType);
	void onTestIndexUpButtonSelected(MouseButtonType mouseButtonType);
	void onTestIndexDownButtonSelected(MouseButtonType mouseButtonType);

	// The second index steps forwards on Up. The second-index and weather selectors only act for the test
	// types that show them.
	void onTestIndex2UpButtonSelected(MouseButtonType mouseButtonType);
	void onTestIndex2DownButtonSelected(MouseButtonType mouseButtonType);
	void onTestWeatherUpButtonSelected(MouseButtonType mouseButtonType);
	void onTestWeatherDownButtonSelected(MouseButtonType mouseButtonType);

	void onExitGameInputAction(const InputActionCallbackValues &values);

	// Load opens the load/save screen for loading; New starts the new-game chain.
	void onLoadGameButtonSelected(MouseButtonType mouseButtonType);
	void onNewGameButtonSelected(MouseButtonType mouseButtonType);
	void onLoadGameInputAction(const InputActionCallbackValues &values);
	void onNewGameInputAction(const InputActionCallbackValues &values);

	// Test quick-starts the selected place with a random character.
	void onTestGameButtonSelected(MouseButtonType mouseButtonType);
	void onTestGameInputAction(const InputActionCallbackValues &values);

	constexpr UiButtonCallbackEntry ButtonCallbacks[] = { { "onLoadGameButtonSelected", onLoadGameButtonSelected },
		                                                  { "onNewGameButtonSelected", onNewGameButtonSelected },
		                                                  { "onExitGameButtonSelected", onExitGameButtonSelected },
		                                                  { "onTestGameButtonSelected", onTestGameButtonSelected },
		                                                  { "onTestTypeUpButtonSelected", onTestTypeUpButtonSelected },
		                                                  { "onTestTypeDownButtonSelected", onTestTypeDownButtonSelected },
		                                                  { "onTestIndexUpButtonSelected", onTestIndexUpButtonSelected },
		                                                  { "onTestIndexDownButtonSelected", onTestIndexDownButtonSelected },
		                                                  { "onTestIndex2UpButtonSelected", onTestIndex2UpButtonSelected },
		                                                  { "onTestIndex2DownButtonSelected", onTestIndex2DownButtonSelected },
		                                                  { "onTestWeatherUpButtonSelected", onTestWeatherUpButtonSelected },
		                                                  { "onTestWeatherDownButtonSelected", onTestWeatherDownButtonSelected } };

	constexpr UiInputActionCallbackEntry InputActionCallbacks[] = { { "onLoadGameInputAction", onLoadGameInputAction },
		                                                            { "onNewGameInputAction", onNewGameInputAction },
		                                                            { "onExitGameInputAction", onExitGameInputAction },
		                                                            { "onTestGameInputAction", onTestGameInputAction } };
}

#endif
