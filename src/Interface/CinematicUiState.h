#ifndef CINEMATIC_UI_STATE_H
#define CINEMATIC_UI_STATE_H

#include <functional>
#include <string>

#include "Input/InputActionCallbackValues.h"
#include "Input/MouseButtonType.h"
#include "UI/UiButtonCallbackEntry.h"
#include "UI/UiInputActionCallbackEntry.h"

#include "utilities/Buffer.h"

class Game;

// What the opener of the "Cinematic" screen sets before asking for the context.
struct CinematicUiInitInfo
{
	std::string paletteFilename;
	std::string sequenceFilename;
	double secondsPerImage;
	std::function<void()> callback; // When the animation has run out or the player skips.

	CinematicUiInitInfo();

	// Into the init info of CinematicUI::state.
	static void init(const std::string &paletteFilename, const std::string &sequenceFilename, double secondsPerImage,
		const std::function<void()> &callback);
};

struct CinematicUiState
{
	CinematicUiInitInfo initInfo; // Kept after the screen closes, so a second create replays it.
	Game *game;
	int contextInstID;
	Buffer<int> textureIDs; // One owned UI texture per image; -1 where one couldn't be made.
	double secondsPerImage;
	double currentSeconds; // On the current image.
	int imageIndex;
	std::function<void()> onFinished;

	CinematicUiState();
};

// Every image of one animation file once, in order, then the opener's callback.
namespace CinematicUI
{
	constexpr const char *ContextName = "Cinematic";
	constexpr const char *NamespaceString = "CinematicUI";
	constexpr const char *ImageElementName = "VideoImage";

	extern CinematicUiState state;

	void create(Game &game);
	void destroy();

	// An animation without images finishes in its first update.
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
