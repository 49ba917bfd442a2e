#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "DevCommand.h"

#include "debug/Debug.h"

namespace
{
	std::vector<DevCommand> &getMutableCommands()
	{
		static std::vector<DevCommand> commands;
		return commands;
	}

	void printUsage()
	{
		std::fprintf(stderr, "Usage: gvtool <command> [arguments]\n\nCommands:\n");
		std::vector<DevCommand> commands = DevCommandRegistration::getCommands();
		std::sort(commands.begin(), commands.end(), [](const DevCommand &a, const DevCommand &b)
		{
			return std::strcmp(a.name, b.name) < 0;
		});

		for (const DevCommand &command : commands)
		{
			std::fprintf(stderr, "  %s %s\n      %s\n", command.name, command.usage, command.summary);
		}
	}
}

DevCommandRegistration::DevCommandRegistration(const DevCommand &command)
{
	getMutableCommands().push_back(command);
}

const std::vector<DevCommand> &DevCommandRegistration::getCommands()
{
	return getMutableCommands();
}

int main(int argc, char **argv)
{
	Debug::setMessageBoxEnabled(false);

	if (argc < 2)
	{
		printUsage();
		return 2;
	}

	const std::string name = argv[1];
	for (const DevCommand &command : DevCommandRegistration::getCommands())
	{
		if (name == command.name)
		{
			const std::vector<std::string> args(argv + 2, argv + argc);
			return command.function(args);
		}
	}

	std::fprintf(stderr, "Unknown command \"%s\".\n\n", name.c_str());
	printUsage();
	return 2;
}
