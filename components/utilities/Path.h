#ifndef PATH_H
#define PATH_H

namespace Path
{
	// True when the path has no root directory (the empty path is relative).
	bool isRelative(const char *path);
}

#endif
