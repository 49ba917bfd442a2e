#ifndef TEXT_CINEMATIC_UI_STATE_H
#define TEXT_CINEMATIC_UI_STATE_H

#include <functional>
#include <string>
#include <vector>

#include "Input/InputActionCallbackValues.h"
#include "Input/MouseButtonType.h"
#include "UI/UiButtonCallbackEntry.h"
#include "UI/UiInputActionCallbackEntry.h"

#include "utilities/Buffer.h"

class Game;

// What the opener of the "TextCinematic" screen sets before asking for the context.
struct TextCinematicUiInitInfo
{
	int textCinematicDefinitionIndex; // Into the cinematic library; -1 while unset.
	double secondsPerImage;           // The animation's own frame time.
	std::function<void()> callback;   // When the scene ends or is skipped.

	TextCinematicUiInitInfo();

	// Into the init info of TextCinematicUI::state; a frame time not above 0 is fatal. The narration's "%pcf"
	// is the game's player's name when the screen opens.
	static void init(int textCinematicDefinitionIndex, double secondsPerImage, const std::function<void()> &callback);
};

// The CD edition's voice clips, which come in pairs per subtitle page: SPEECH/<key>_<page>A.VOC, then B.
struct TextCinematicSpeechState
{
	int templateDatKey;     // -1 before the first scene on the CD edition.
	int nextVoiceIndex;     // 0 while no clip has started.
	double clipSecondsLeft; // Of the clip started last, on the frames' own time.

	TextCinematicSpeechState();

	std::string getVoiceFilename(int index) const;
};

struct TextCinematicUiState
{
	TextCinematicUiInitInfo initInfo; // Kept after the screen closes.
	Game *game;
	int contextInstID;
	Buffer<int> animTextureIDs;             // One owned UI texture per animation image; -1 where one couldn't be made.
	std::vector<std::string> subtitlePages; // Of the last scene.
	TextCinematicSpeechState speechState;
	double secondsPerImage;
	double currentImageSeconds;
	int animImageIndex;
	int subtitleIndex; // The page shown.
	int textCinematicDefinitionIndex;
	std::function<void()> onFinished;

	TextCinematicUiState();
};

// A looping animation under narration paged three lines at a time. The CD edition speaks it: the pages follow
// the voice clips, each lasting its length on the frames' own time (the game's newest frame time, however long),
// and the scene ends when they run out. The floppy edition's pages are turned by clicks.
namespace TextCinematicUI
{
	constexpr const char *ContextName = "TextCinematic";
	constexpr const char *NamespaceString = "TextCinematicUI";
	constexpr const char *ImageElementName = "TextCinematicImage";
	constexpr const char *SubtitlesTextBoxName = "TextCinematicSubtitlesTextBox";
	constexpr int LINE_LENGTH = 60;
	constexpr int LINES_PER_PAGE = 3;

	extern TextCinematicUiState state;

	// The narration with the player's name in place of every "%pcf", wrapped and grouped into pages of three
	// lines; an empty narration has no page.
	std::vector<std::string> makeSubtitlePages(const std::string &narration, const std::string &playerName);

	void create(Game &game);
	void destroy();

	// Loops the animation by dt; on the CD edition starts the next voice clip in the first frame after the last one's
	// length has passed on the frames' own time.
	void update(double dt);

	// The page at the subtitle index, or nothing past the pages.
	void updateSubtitles();

	// Floppy edition: turns a page, and after the last one ends the scene. The CD edition's pages follow the voice.
	void onSkipButtonSelected(MouseButtonType mouseButtonType);
	void onSkipInputAction(const InputActionCallbackValues &values);

	constexpr UiButtonCallbackEntry ButtonCallbacks[] = { { "onSkipButtonSelected", onSkipButtonSelected } };

	constexpr UiInputActionCallbackEntry InputActionCallbacks[] = { { "onSkipInputAction", onSkipInputAction } };
} // namespace TextCinematicUI

#endif
