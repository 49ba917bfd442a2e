#include "Path.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "../debug/Debug.h"

bool Path::isRelative(const char *path)
{
	return !std::filesystem::path(path).has_root_directory();
}

bool Path::existsAs(const char *path, Type type)
{
	std::error_code code;
	const bool pathExists = std::filesystem::exists(path, code);
	if (code)
	{
		DebugLogWarning("Couldn't determine if path \"" + std::string(path) + "\" exists: " + code.message());
		return false;
	}

	if (!pathExists)
	{
		return false;
	}

	const bool isDirectory = (type == Type::Directory);
	const bool isOfType = isDirectory ? std::filesystem::is_directory(path, code) : std::filesystem::is_regular_file(path, code);
	if (code)
	{
		DebugLog("Error determining if path \"" + std::string(path) + "\" is " + (isDirectory ? "a directory" : "a file") + ": " +
			code.message());
		return false;
	}

	return isOfType;
}
