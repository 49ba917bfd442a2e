#include "Path.h"

#include <filesystem>

bool Path::isRelative(const char *path)
{
	return !std::filesystem::path(path).has_root_directory();
}
