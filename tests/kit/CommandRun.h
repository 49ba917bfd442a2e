#ifndef COMMAND_RUN_H
#define COMMAND_RUN_H

#include <string>
#include <vector>

#include "TempDirectory.h"

namespace TestKit
{
	// What one run of a program left: its exit status (-1 when it didn't end normally), its standard output
	// and its standard error.
	struct CommandRun
	{
		int status = -1;
		std::string output;
		std::string errors;

		// Runs the program through the shell with the arguments as given (each quoted), after the environment
		// assignments ("NAME=value") when there are any. Both streams pass through files in the folder.
		static CommandRun run(const std::string &program, const std::vector<std::string> &arguments, const TempDirectory &temp,
		                      const std::vector<std::string> &environment = {});

		// The words of a command line that quotes nothing, split at white space.
		static std::vector<std::string> splitAtSpaces(const std::string &line);

		// A stream's lines, without their line breaks.
		static std::vector<std::string> splitLines(const std::string &text);
	};
} // namespace TestKit

#endif
