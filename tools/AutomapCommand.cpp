#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "DevCommand.h"
#include "PngWriter.h"
#include "ScenePlace.h"
#include "ToolGameRun.h"

#include "Game/Game.h"
#include "Interface/AutomapUiMVC.h"

#include "utilities/Buffer2D.h"

namespace
{
	constexpr char NAME[] = "automap";
	constexpr char USAGE[] = "<game folder> <map> <file.png>";

	int runAutomap(const std::vector<std::string> &args)
	{
		const std::optional<ScenePlace> place = (args.size() == 3) ? ScenePlace::find(args[1]) : std::nullopt;
		if (!place.has_value())
		{
			std::fprintf(stderr, "Usage: gvtool %s %s\n  %s\n", NAME, USAGE, ScenePlace::MAP_HELP);
			return 2;
		}

		// The first frame queues the map and its late tick applies the change; the second draws the picture the automap
		// would open with, while the player still stands in the scene.
		const std::string path = args[2];
		Buffer2D<Color> texels;
		ToolGameRun::Settings settings;
		settings.gameFolder = args[0];
		settings.frameCount = 2;
		settings.extraMiscOptions = "ShowIntro=false\n";
		settings.onInputStage = [&place, &texels](Game &game, int frame)
		{
			if (frame == 1)
			{
				place->queue(game);
			}
			else if ((frame == 2) && (game.gameState.getActiveMapDef().getMapType() != MapType::None))
			{
				AutomapUiView::drawMap(AutomapUiView::makeMapSource(game), texels);
			}
		};

		settings.writeOutput = [&place, &texels, &path](Game &)
		{
			if (!texels.isValid())
			{
				std::fprintf(stderr, "Couldn't make the map \"%s\".\n", place->name.c_str());
				return false;
			}

			std::vector<uint32_t> pixels;
			pixels.reserve(static_cast<size_t>(texels.getWidth()) * texels.getHeight());
			for (const Color &texel : texels)
			{
				pixels.push_back(texel.toBits());
			}

			if (!PngWriter::write(path, pixels.data(), texels.getWidth(), texels.getHeight()))
			{
				std::fprintf(stderr, "Couldn't write \"%s\".\n", path.c_str());
				return false;
			}

			std::printf("%s: %dx%d\n", path.c_str(), texels.getWidth(), texels.getHeight());
			return true;
		};

		return ToolGameRun::run(settings);
	}

	const DevCommandRegistration registration(
	    { NAME, USAGE,
	      "Starts the game from the game folder, enters a map as the main menu's quick start does (a random city, the wilderness, a "
	      "generated dungeon or a premade dungeon's .MIF file) and writes the automap's picture of the 3 x 3 chunks around the "
	      "player (576 x 576, 3 x 3 pixels a voxel, north up, transparent where nothing is drawn) as a PNG file.",
	      runAutomap });
} // namespace
