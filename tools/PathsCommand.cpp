#include <cstdio>
#include <string>
#include <vector>

#include "DevCommand.h"

#include "Utilities/Platform.h"

namespace
{
	// Prints the folders the program would use on this machine.
	int runPaths(const std::vector<std::string>&)
	{
		std::printf("platform    %s\n", Platform::getPlatformName().c_str());
		std::printf("base        %s\n", Platform::getBasePath().c_str());
		std::printf("options     %s\n", Platform::getOptionsPath().c_str());
		std::printf("log         %s\n", Platform::getLogPath().c_str());
		std::printf("screenshots %s\n", Platform::getScreenshotPath().c_str());
		std::printf("threads     %d\n", Platform::getThreadCount());
		return 0;
	}

	const DevCommandRegistration registration({ "paths", "", "Prints the program's base, options, log and screenshot folders.", runPaths });
}
