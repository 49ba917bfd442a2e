#ifndef TOOL_GAME_RUN_H
#define TOOL_GAME_RUN_H

#include <functional>
#include <optional>
#include <string>

class Game;

// The game started as the program starts it, for commands that show what it draws.
namespace ToolGameRun
{
	constexpr int MAX_FRAMES = 100000;

	// 1 to MAX_FRAMES; nothing for anything else.
	std::optional<int> parseFrameCount(const std::string &text);

	struct Settings
	{
		std::string gameFolder;
		std::optional<std::string> baseFolder; // The program's base folder; by default the tool's own.
		std::string extraMiscOptions; // "Key=value" lines added to the section Misc of the command's own options.
		int frameCount = 1;
		std::string pngPath;

		// Called at the start of every frame's input stage (frames count from 1).
		std::function<void(Game &game, int frame)> onInputStage;

		// When set, called after the last frame in place of writing the screenshot: writes the command's own file
		// and prints what it wrote; false after a message when it couldn't.
		std::function<bool(Game &game)> writeOutput;
	};

	// Starts the game with options of its own (in a temporary folder, naming the game folder), runs the
	// frames and writes the last one as a PNG file (or the command's own output); prints the file's name, the
	// frame and the size. The exit status: 0, or 1 after a message when start-up fails or the file can't be
	// written.
	int run(const Settings &settings);
}

#endif
