#ifndef DEV_COMMAND_H
#define DEV_COMMAND_H

#include <string>
#include <vector>

// A subcommand of the developer tool. Each *Command.cpp file registers its own with a static
// DevCommandRegistration, so adding a command touches no shared list.
struct DevCommand
{
	using Function = int(*)(const std::vector<std::string> &args);

	const char *name;
	const char *usage; // Arguments, e.g. "<seed> <blocks>".
	const char *summary;
	Function function;
};

class DevCommandRegistration
{
public:
	explicit DevCommandRegistration(const DevCommand &command);

	static const std::vector<DevCommand> &getCommands();
};

#endif
