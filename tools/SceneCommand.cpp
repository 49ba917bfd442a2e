#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "DevCommand.h"
#include "ScenePlace.h"
#include "ToolGameRun.h"

#include "Game/Game.h"

namespace
{
	constexpr char NAME[] = "scene";
	constexpr char USAGE[] = "<game folder> <map> <file.png>";

	int runScene(const std::vector<std::string> &args)
	{
		const std::optional<ScenePlace> place = (args.size() == 3) ? ScenePlace::find(args[1]) : std::nullopt;
		if (!place.has_value())
		{
			std::fprintf(stderr, "Usage: gvtool %s %s\n  %s\n", NAME, USAGE, ScenePlace::MAP_HELP);
			return 2;
		}

		// The first frame queues the map as the quick start does; its late tick applies the change and its render
		// stage draws the scene.
		ToolGameRun::Settings settings;
		settings.gameFolder = args[0];
		settings.frameCount = 1;
		settings.pngPath = args[2];
		settings.extraMiscOptions = "ShowIntro=false\n";
		settings.onInputStage = [&place](Game &game, int frame)
		{
			if (frame != 1)
			{
				return;
			}

			if (!place->queue(game))
			{
				std::fprintf(stderr, "Couldn't make the map \"%s\"; the main menu is drawn instead.\n", place->name.c_str());
				return;
			}

			game.shouldRenderScene = true;
		};

		return ToolGameRun::run(settings);
	}

	const DevCommandRegistration registration(
	    { NAME, USAGE,
	      "Starts the game from the game folder, enters a map as the main menu's quick start does (a random city, the wilderness, a "
	      "generated dungeon or a premade dungeon's .MIF file) and writes the first frame drawn after the scene change as a PNG "
	      "file.",
	      runScene });
} // namespace
