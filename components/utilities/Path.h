#ifndef PATH_H
#define PATH_H

namespace Path
{
	// True when the path has no root directory (the empty path is relative).
	bool isRelative(const char *path);

	enum class Type { File, Directory };

	// True when the path exists and is of the type (a regular file or a folder; symbolic links followed).
	// Failures are logged and give false.
	bool existsAs(const char *path, Type type);
}

#endif
