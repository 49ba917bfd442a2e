#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "DevCommand.h"
#include "ToolGameRun.h"

#include "Game/Game.h"
#include "Interface/CinematicUiState.h"
#include "Interface/ImageSequenceUiState.h"
#include "Interface/ImageUiState.h"
#include "Interface/IntroUiMVC.h"
#include "Interface/MainMenuUiState.h"

namespace
{
	constexpr char NAME[] = "screen";
	constexpr char USAGE[] = "<game folder> <context> <file.png> [frames]";

	// Each screen as one of its openers sets it up and asks for it.
	struct ScreenOpener
	{
		const char *contextName;
		void (*open)(Game &game);
	};

	const ScreenOpener Openers[] =
	{
		{ CinematicUI::ContextName, IntroUiController::onIntroQuoteFinished }, // The opening scroll animation.
		{ ImageUI::ContextName, IntroUiController::onIntroBookFinished }, // The title picture.
		{ ImageSequenceUI::ContextName, IntroUiController::onOpeningScrollFinished }, // The scroll pages.
		{ MainMenuUI::ContextName, [](Game &game) { game.setNextContext(MainMenuUI::ContextName); } }
	};

	const ScreenOpener *findOpener(const std::string &contextName)
	{
		for (const ScreenOpener &opener : Openers)
		{
			if (contextName == opener.contextName)
			{
				return &opener;
			}
		}

		return nullptr;
	}

	int runScreen(const std::vector<std::string> &args)
	{
		const ScreenOpener *opener = (args.size() >= 2) ? findOpener(args[1]) : nullptr;
		const std::optional<int> frameCount = (args.size() == 4) ? ToolGameRun::parseFrameCount(args[3]) : std::optional<int>(1);
		if ((args.size() < 3) || (args.size() > 4) || (opener == nullptr) || !frameCount.has_value())
		{
			std::fprintf(stderr, "Usage: gvtool %s %s\n  <context> is one of:", NAME, USAGE);
			for (const ScreenOpener &known : Openers)
			{
				std::fprintf(stderr, " %s", known.contextName);
			}

			std::fprintf(stderr, "\n  [frames] is 1 (the default) to %d.\n", ToolGameRun::MAX_FRAMES);
			return 2;
		}

		// The main menu comes first without the intro; the screen replaces it in the first frame.
		ToolGameRun::Settings settings;
		settings.gameFolder = args[0];
		settings.frameCount = *frameCount;
		settings.pngPath = args[2];
		settings.extraMiscOptions = "ShowIntro=false\n";
		settings.onInputStage = [opener](Game &game, int frame)
		{
			if (frame == 1)
			{
				opener->open(game);
			}
		};

		return ToolGameRun::run(settings);
	}

	const DevCommandRegistration registration({ NAME, USAGE,
		"Starts the game from the game folder with options of its own, opens the context as one of its openers does (the intro's "
		"links for the picture and animation screens), runs the frames and writes the last one as a PNG file.", runScreen });
}
