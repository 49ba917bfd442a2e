#include "Directory.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "Path.h"

#include "../debug/Debug.h"

namespace
{
	bool extensionsMatch(const std::string &a, const char *b)
	{
		const size_t length = std::strlen(b);
		if (a.size() != length)
		{
			return false;
		}

		for (size_t i = 0; i < length; i++)
		{
			const int charA = std::tolower(static_cast<unsigned char>(a[i]));
			const int charB = std::tolower(static_cast<unsigned char>(b[i]));
			if (charA != charB)
			{
				return false;
			}
		}

		return true;
	}
}

bool Directory::exists(const char *path)
{
	return Path::existsAs(path, Path::Type::Directory);
}

void Directory::createRecursively(const char *path)
{
	std::error_code code;
	const bool created = std::filesystem::create_directories(path, code);
	if (code)
	{
		DebugLog("Error creating directories for \"" + std::string(path) + "\": " + code.message());
	}
	else if (!created)
	{
		DebugLogWarning("Couldn't create directories for \"" + std::string(path) + "\".");
	}
}

std::vector<std::string> Directory::getFilesWithExtension(const char *path, const char *extension)
{
	std::vector<std::string> filePaths;
	if (!Directory::exists(path))
	{
		return filePaths;
	}

	std::string folder(path);
	if (folder.empty() || (folder.back() != '/'))
	{
		folder.push_back('/');
	}

	for (const std::filesystem::directory_entry &entry : std::filesystem::directory_iterator(path))
	{
		std::error_code code;
		const std::filesystem::file_status status = entry.status(code);
		if (code || !std::filesystem::is_regular_file(status))
		{
			continue;
		}

		const std::filesystem::path fileName = entry.path().filename();
		if (extensionsMatch(fileName.extension().string(), extension))
		{
			filePaths.emplace_back(folder + fileName.string());
		}
	}

	std::sort(filePaths.begin(), filePaths.end());
	return filePaths;
}
