#include <exception>
#include <iostream>
#include <memory>
#include <string>

#include "debug/Debug.h"

#include "Game/Game.h"
#include "Utilities/Platform.h"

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

	// The physics adapter needs no type registration around the game's life.
	std::unique_ptr<Game> game;
	try
	{
		game = std::make_unique<Game>();
		if (!game->init())
		{
			// The fatal line is what the message box shows, so it carries what the player can do about it.
			const std::string &advice = game->getInitFailureAdvice();
			DebugCrashNamingFile("Couldn't init Game instance. Closing." + (advice.empty() ? std::string() : (" " + advice)),
			                     game->getInitFailureFile());
		}

		game->loop();
	}
	catch (const std::exception &e)
	{
		DebugCrashFormat("Exception: %s", e.what());
	}

	game = nullptr;
	Debug::shutdown();
	return 0;
}
