#include "File.h"

#include <fstream>

#include "Path.h"

#include "../debug/Debug.h"

bool File::exists(const char *path)
{
	return Path::existsAs(path, Path::Type::File);
}

std::string File::readAllText(const char *path)
{
	std::ifstream ifs(path, std::ios::in | std::ios::binary);
	if (!ifs.is_open())
	{
		DebugLogErrorFormat("Couldn't open file \"%s\".", path);
		return std::string();
	}

	ifs.seekg(0, std::ios::end);
	const std::streamoff size = ifs.tellg();
	if (size < 0)
	{
		// A stream that can't tell its size (a folder, a pipe) is unreadable here, not "empty".
		DebugLogErrorFormat("Couldn't read file \"%s\".", path);
		return std::string();
	}

	std::string text(static_cast<size_t>(size), '\0');
	ifs.seekg(0, std::ios::beg);
	ifs.read(text.data(), size);
	if (ifs.gcount() != size)
	{
		DebugLogErrorFormat("Couldn't read file \"%s\".", path);
		return std::string();
	}

	return text;
}
