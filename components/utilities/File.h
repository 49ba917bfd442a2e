#ifndef FILE_H
#define FILE_H

#include <string>

namespace File
{
	// True for an existing regular file (symbolic links followed). Failures are logged and give false.
	bool exists(const char *path);

	// The whole file, byte for byte; empty (with an error line) when it can't be opened or read.
	std::string readAllText(const char *path);
}

#endif
