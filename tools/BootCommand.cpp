#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "DevCommand.h"
#include "ToolGameRun.h"

namespace
{
	constexpr char NAME[] = "boot";
	constexpr char USAGE[] = "<game folder> <frames> <file.png> [base folder]";

	// Starts the game from the given folders as the program does, runs the frames and writes the last one.
	int runBoot(const std::vector<std::string> &args)
	{
		const std::optional<int> frameCount = (args.size() >= 2) ? ToolGameRun::parseFrameCount(args[1]) : std::nullopt;
		if ((args.size() < 3) || (args.size() > 4) || !frameCount.has_value())
		{
			std::fprintf(stderr, "Usage: gvtool %s %s\n  <frames> is 1 to %d.\n", NAME, USAGE, ToolGameRun::MAX_FRAMES);
			return 2;
		}

		ToolGameRun::Settings settings;
		settings.gameFolder = args[0];
		settings.frameCount = *frameCount;
		settings.pngPath = args[2];
		if (args.size() == 4)
		{
			settings.baseFolder = args[3];
		}

		return ToolGameRun::run(settings);
	}

	const DevCommandRegistration registration({ NAME, USAGE,
		"Starts the game from the game folder (and the program's base folder, by default the tool's own) with options of its "
		"own, runs the frames and writes the last one as a PNG file.", runBoot });
}
