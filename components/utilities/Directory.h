#ifndef DIRECTORY_H
#define DIRECTORY_H

#include <string>
#include <vector>

namespace Directory
{
	// True for an existing folder (symbolic links followed). Failures are logged and give false.
	bool exists(const char *path);

	// Creates the folder and every missing parent; failures are logged, not returned.
	void createRecursively(const char *path);

	// Full paths of the folder's own regular files whose extension (".txt") matches case-insensitively,
	// sorted byte-wise. A missing folder gives an empty list; a listing error throws filesystem_error.
	std::vector<std::string> getFilesWithExtension(const char *path, const char *extension);
}

#endif
