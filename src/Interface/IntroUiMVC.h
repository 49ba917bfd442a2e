#ifndef INTRO_UI_MVC_H
#define INTRO_UI_MVC_H

#include <string>

class Game;

// The start-up chain: the book animation (CD edition), the title and quote pictures, the opening scroll
// animation and its pages, then the main menu. Each link sets up the next screen and asks for it.
namespace IntroUiModel
{
	constexpr double IMAGE_SECONDS = 5.0;
	constexpr double SCROLL_PAGE_SECONDS[] = { 13.0, 13.0, 10.0 };
	constexpr const char *ScrollPageFilenames[] = { "SCROLL01.IMG", "SCROLL02.IMG", "SCROLL03.IMG" };
	constexpr const char *ScrollPaletteName = "SCROLL03.IMG"; // Every page is coloured with it.

	// The first screen's context name after setting it up: the main menu without the option ShowIntro,
	// else the book animation or, on the floppy edition or without its metadata, the title picture.
	std::string prepareStartupContext(Game &game);
}

namespace IntroUiController
{
	void onIntroBookFinished(Game &game);
	void onIntroTitleFinished(Game &game);
	void onIntroQuoteFinished(Game &game);
	void onOpeningScrollFinished(Game &game);
}

#endif
