#include <iostream>
#include <string>

#include "debug/Debug.h"

#include "Utilities/Platform.h"

int main(int, char**)
{
	const std::string logPath = Platform::getLogPath();
	if (!Debug::init(logPath.c_str()))
	{
		std::cerr << "Couldn't init debug logging.\n";
		return 1;
	}

	Debug::shutdown();
	return 0;
}
