#include "OriginalGameLocator.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "Utilities/PlatformHost.h"

#include "debug/Debug.h"
#include "utilities/Path.h"
#include "utilities/String.h"

#include "Utilities/Platform.h"

namespace
{
	namespace fs = std::filesystem;

	bool isDirectory(const std::string &path)
	{
		std::error_code code;
		return fs::is_directory(fs::path(path), code);
	}

	bool isRegularFile(const fs::path &path)
	{
		std::error_code code;
		return fs::is_regular_file(path, code);
	}

	// Steam's files are optional: an unreadable one simply contributes nothing, without a message.
	std::optional<std::string> readFileQuietly(const std::string &path)
	{
		if (!isRegularFile(fs::path(path)))
		{
			return std::nullopt;
		}

		std::ifstream stream(path, std::ios::binary);
		if (!stream.is_open())
		{
			return std::nullopt;
		}

		std::string text((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
		if (stream.bad())
		{
			return std::nullopt;
		}

		return text;
	}

	// The text between the two double quotes that follow the quoted word, starting at the given
	// position; the position moves past the closing quote. False when the word or a quote is missing.
	bool findQuotedValueAfter(const std::string &text, const std::string &quotedWord, size_t &position, std::string &value)
	{
		const size_t wordStart = text.find(quotedWord, position);
		if (wordStart == std::string::npos)
		{
			return false;
		}

		const size_t openQuote = text.find('"', wordStart + quotedWord.size());
		if (openQuote == std::string::npos)
		{
			return false;
		}

		const size_t closeQuote = text.find('"', openQuote + 1);
		if (closeQuote == std::string::npos)
		{
			return false;
		}

		value = text.substr(openQuote + 1, closeQuote - openQuote - 1);
		position = closeQuote + 1;
		return true;
	}

	// The folder with the edition it holds, the CD edition first.
	std::optional<OriginalGameLocation> tryFolder(const std::string &folder)
	{
		if (!isDirectory(folder))
		{
			return std::nullopt;
		}

		if (isRegularFile(fs::path(folder) / OriginalGameLocator::CD_VERSION_EXE_FILENAME))
		{
			DebugLog("CD version assets found in \"" + folder + "\".");
			return OriginalGameLocation { folder, false };
		}

		if (isRegularFile(fs::path(folder) / OriginalGameLocator::FLOPPY_VERSION_EXE_FILENAME))
		{
			DebugLog("Floppy disk version assets found in \"" + folder + "\".");
			return OriginalGameLocation { folder, true };
		}

		return std::nullopt;
	}

	// "a", "b", "c"; "none" for no folders.
	std::string joinQuoted(const std::vector<std::string> &folders)
	{
		if (folders.empty())
		{
			return "none";
		}

		std::string text;
		for (const std::string &folder : folders)
		{
			text += (text.empty() ? "\"" : ", \"") + folder + "\"";
		}

		return text;
	}

	std::string getHome()
	{
		return Platform::getHost().getEnv("HOME").value_or(std::string());
	}
}

std::vector<std::string> OriginalGameLocator::getSteamRoots()
{
	const std::string platformName = Platform::getPlatformName();
	if (platformName == Platform::PLATFORM_MACOS)
	{
		return { getHome() + "/Library/Application Support/Steam" };
	}
	else if (platformName == Platform::PLATFORM_WINDOWS)
	{
		return { "C:/Program Files (x86)/Steam" };
	}
	else if (platformName == Platform::PLATFORM_LINUX)
	{
		const std::string home = getHome();
		return
		{
			home + "/.steam/steam",
			home + "/.steam/root",
			home + "/.local/share/Steam",
			home + "/.var/app/" + OriginalGameLocator::STEAM_FLATPAK_APP_ID + "/.local/share/Steam",
			home + "/snap/steam/common/.local/share/Steam"
		};
	}

	return {};
}

std::vector<std::string> OriginalGameLocator::getSteamCandidates(int steamAppId)
{
	std::vector<std::string> candidates;
	for (const std::string &root : OriginalGameLocator::getSteamRoots())
	{
		if (!isDirectory(root))
		{
			continue;
		}

		// The root is always a library; the library file may list it again.
		std::vector<std::string> libraryFolders = { root };
		if (const std::optional<std::string> libraryText = readFileQuietly(root + "/steamapps/libraryfolders.vdf"))
		{
			size_t position = 0;
			std::string folder;
			while (findQuotedValueAfter(*libraryText, "\"path\"", position, folder))
			{
				libraryFolders.push_back(String::replace(folder, "\\\\", "/"));
			}
		}

		for (const std::string &libraryFolder : libraryFolders)
		{
			const std::string manifestPath = libraryFolder + "/steamapps/appmanifest_" + std::to_string(steamAppId) + ".acf";
			const std::optional<std::string> manifestText = readFileQuietly(manifestPath);
			if (!manifestText.has_value())
			{
				continue;
			}

			size_t position = 0;
			std::string installFolder;
			if (findQuotedValueAfter(*manifestText, "\"installdir\"", position, installFolder))
			{
				candidates.push_back(libraryFolder + "/steamapps/common/" + installFolder + "/DOVRA");
			}
		}
	}

	return candidates;
}

std::optional<OriginalGameLocation> OriginalGameLocator::find(const std::string &dovraPaths, int steamAppId)
{
	// Relative folders belong to the program's folder, not the working directory.
	auto resolve = [](const std::string &folder)
	{
		return Path::isRelative(folder.c_str()) ? (Platform::getBasePath() + folder) : folder;
	};

	std::vector<std::string> listedFolders;
	for (const std::string &piece : String::split(dovraPaths, ','))
	{
		if (!piece.empty())
		{
			listedFolders.push_back(resolve(piece));
		}
	}

	std::vector<std::string> steamFolders = OriginalGameLocator::getSteamCandidates(steamAppId);
	std::transform(steamFolders.begin(), steamFolders.end(), steamFolders.begin(), resolve);

	for (const std::vector<std::string> *folders : { &listedFolders, &steamFolders })
	{
		for (const std::string &folder : *folders)
		{
			if (std::optional<OriginalGameLocation> location = tryFolder(folder))
			{
				return location;
			}
		}
	}

	std::string message = "Couldn't find Dovra executable in these directories: " + joinQuoted(listedFolders) + ".";
	if (steamFolders.empty())
	{
		message += " Steam's libraries, searched after them, hold no installation of the game.";
	}
	else
	{
		message += " Nor do the game's folders in Steam's libraries: " + joinQuoted(steamFolders) + ".";
	}

	DebugLogError(message);
	return std::nullopt;
}
