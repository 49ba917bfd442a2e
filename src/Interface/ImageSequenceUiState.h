#ifndef IMAGE_SEQUENCE_UI_STATE_H
#define IMAGE_SEQUENCE_UI_STATE_H

#include <functional>
#include <string>

#include "Input/InputActionCallbackValues.h"
#include "Input/MouseButtonType.h"
#include "UI/UiButtonCallbackEntry.h"
#include "UI/UiInputActionCallbackEntry.h"

#include "utilities/Buffer.h"
#include "utilities/Span.h"

class Game;

// What the opener of the "ImageSequence" screen sets before asking for the context. Picture i is file
// name i in palette i, shown for duration i seconds; the palette list gives the picture count and the
// other two must be at least as long.
struct ImageSequenceUiInitInfo
{
	Buffer<std::string> paletteNames;
	Buffer<std::string> filenames;
	Buffer<double> imageDurations;
	std::function<void()> callback; // After the last picture or on the skip action.

	// Into the init info of ImageSequenceUI::state; an empty palette list is fatal.
	static void init(Span<const std::string> paletteNames, Span<const std::string> filenames, Span<const double> imageDurations,
		const std::function<void()> &callback);
};

struct ImageSequenceUiState
{
	ImageSequenceUiInitInfo initInfo; // Kept after the screen closes.
	Game *game;
	int contextInstID;
	Buffer<int> textureIDs; // One owned UI texture per picture; -1 where one couldn't be made.
	Buffer<double> imageDurations;
	double currentSeconds; // On the current picture.
	int imageIndex;
	std::function<void()> onFinished;

	ImageSequenceUiState();
};

// Pictures one after another, each for its own time; a click turns one page, the skip action ends it.
namespace ImageSequenceUI
{
	constexpr const char *ContextName = "ImageSequence";
	constexpr const char *NamespaceString = "ImageSequenceUI";
	constexpr const char *ImageElementName = "ImageSequence";

	extern ImageSequenceUiState state;

	void create(Game &game);
	void destroy();

	// At most one picture is passed per update; the overshoot is dropped.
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
