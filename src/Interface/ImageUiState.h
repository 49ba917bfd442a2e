#ifndef IMAGE_UI_STATE_H
#define IMAGE_UI_STATE_H

#include <functional>
#include <string>

#include "Input/InputActionCallbackValues.h"
#include "Input/MouseButtonType.h"
#include "UI/UiButtonCallbackEntry.h"
#include "UI/UiInputActionCallbackEntry.h"

class Game;

// What the opener of the "Image" screen sets before asking for the context.
struct ImageUiInitInfo
{
	std::string paletteFilename;
	std::string filename; // Its first image is shown.
	double secondsToDisplay;
	std::function<void()> callback; // When the time is up or the player skips.

	ImageUiInitInfo();

	// Into the init info of ImageUI::state.
	static void init(const std::string &paletteFilename, const std::string &filename, double secondsToDisplay,
		const std::function<void()> &callback);
};

struct ImageUiState
{
	ImageUiInitInfo initInfo; // Kept after the screen closes.
	Game *game;
	int contextInstID;
	double secondsToDisplay;
	double currentSeconds;
	std::function<void()> onFinished;

	ImageUiState();
};

// One still picture for a set time, then the opener's callback.
namespace ImageUI
{
	constexpr const char *ContextName = "Image";
	constexpr const char *NamespaceString = "ImageUI";
	constexpr const char *ImageElementName = "Image";

	extern ImageUiState state;

	void create(Game &game);
	void destroy();

	// Once the time is up the callback runs on every update until the context changes.
	void update(double dt);

	void onSkipButtonSelected(MouseButtonType mouseButtonType);
	void onSkipInputAction(const InputActionCallbackValues &values);

	constexpr UiButtonCallbackEntry ButtonCallbacks[] =
	{
		{ "onSkipButtonSelected", onSkipButtonSelected }
	};

	constexpr UiInputActionCallbackEntry InputActionCallbacks[] =
	{
		{ "onSkipInputAction", onSkipInputAction }
	};
}

#endif
