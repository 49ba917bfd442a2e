#include <exception>
#include <iostream>
#include <optional>
#include <string>

#include "debug/Debug.h"

#include "Game/OriginalGameLocator.h"
#include "Game/Options.h"
#include "Utilities/Platform.h"

namespace
{
	// The first steps of the game's start-up: options, then the original game's folder. False after an
	// error line when start-up can't go on.
	bool initGame(Options &options)
	{
		DebugLogFormat("Initializing (Platform: %s).", Platform::getPlatformName().c_str());

		options.loadStartUpFiles();

		const std::optional<OriginalGameLocation> location = OriginalGameLocator::find(options.getMisc_DovraPaths());
		if (!location.has_value())
		{
			DebugLogError("No installation of the original game was found. Add the folder holding A.EXE or ACD.EXE to DovraPaths in \"" +
				Platform::getOptionsPath() + Options::CHANGES_FILENAME + "\" (section [Misc]).");
			return false;
		}

		return true;
	}
}

// The program has no command line; its arguments are ignored.
int main(int, char**)
{
	const std::string logPath = Platform::getLogPath();
	if (!Debug::init(logPath.c_str()))
	{
		std::cerr << "Couldn't init debug logging.\n";
		return 1;
	}

	DebugLog("Logging to \"" + std::string(Log::pathBuffer) + "\".");

	try
	{
		Options options;
		if (!initGame(options))
		{
			DebugCrash("Couldn't init Game instance. Closing.");
		}
	}
	catch (const std::exception &e)
	{
		DebugCrashFormat("Exception: %s", e.what());
	}

	Debug::shutdown();
	return 0;
}
