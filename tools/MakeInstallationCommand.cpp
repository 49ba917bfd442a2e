#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "DevCommand.h"

#include "kit/CompleteInstallation.h"
#include "kit/SyntheticInstallation.h"

#include "Game/Options.h"
#include "Utilities/Platform.h"

namespace
{
	namespace fs = std::filesystem;

	constexpr char NAME[] = "make-installation";
	constexpr char USAGE[] = "<folder> <floppy|cd>";

	// Lists what an earlier run wrote, so that a later one knows which files it may replace.
	constexpr char MANIFEST_FILENAME[] = "SYNTHETIC-INSTALLATION.txt";
	constexpr char MANIFEST_HEADER[] = "# A synthetic installation written by gvtool make-installation; the files it wrote:";

	// The files an earlier run wrote, or nothing when the folder holds no manifest.
	std::optional<std::vector<std::string>> readManifest(const fs::path &folder)
	{
		std::ifstream stream(folder / MANIFEST_FILENAME);
		std::string line;
		if (!stream || !std::getline(stream, line) || (line != MANIFEST_HEADER))
		{
			return std::nullopt;
		}

		std::vector<std::string> paths;
		while (std::getline(stream, line))
		{
			if (!line.empty())
			{
				paths.push_back(line);
			}
		}

		return paths;
	}

	bool isFolderEmpty(const fs::path &folder)
	{
		std::error_code code;
		return fs::directory_iterator(folder, code) == fs::directory_iterator();
	}

	// The folder as the program's option takes it: absolute, without a trailing separator.
	std::string makeOptionFolder(const fs::path &folder)
	{
		std::string text = fs::absolute(folder).lexically_normal().string();
		while ((text.size() > 1) && (text.back() == '/'))
		{
			text.pop_back();
		}

		return text;
	}

	bool contains(const std::vector<std::string> &paths, const std::string &path)
	{
		return std::find(paths.begin(), paths.end(), path) != paths.end();
	}

	// Writes a complete synthetic installation of the edition: the kit's files for every path the program takes.
	int runMakeInstallation(const std::vector<std::string> &args)
	{
		if ((args.size() != 2) || ((args[1] != "floppy") && (args[1] != "cd")))
		{
			std::fprintf(stderr, "Usage: gvtool %s %s\n  <floppy|cd> is the edition: floppy (A.EXE) or cd (ACD.EXE).\n", NAME, USAGE);
			return 2;
		}

		const bool floppyVersion = args[1] == "floppy";
		const fs::path folder = fs::path(args[0]);
		const std::string folderText = makeOptionFolder(folder);
		std::error_code code;
		if (fs::exists(folder, code) && !fs::is_directory(folder, code))
		{
			std::fprintf(stderr, "\"%s\" is a file, not a folder; give a new or empty folder.\n", folderText.c_str());
			return 1;
		}

		if (!fs::create_directories(folder, code) && code)
		{
			std::fprintf(stderr, "Couldn't make the folder \"%s\": %s.\n", folderText.c_str(), code.message().c_str());
			return 1;
		}

		// Only an earlier synthetic installation may be replaced, and only its own files; a file of anyone else's
		// in the way stops the command before anything is written.
		const std::optional<std::vector<std::string>> previousPaths = readManifest(folder);
		if (!previousPaths.has_value() && !isFolderEmpty(folder))
		{
			std::fprintf(stderr,
			             "\"%s\" isn't empty and holds no synthetic installation (no %s); nothing was written. Give a new or empty "
			             "folder.\n",
			             folderText.c_str(), MANIFEST_FILENAME);
			return 1;
		}

		const std::vector<std::string> paths = TestKit::CompleteInstallation::getPaths(floppyVersion);
		const std::vector<std::string> noPaths;
		const std::vector<std::string> &ownPaths = previousPaths.has_value() ? *previousPaths : noPaths;
		for (const std::string &path : paths)
		{
			if (fs::exists(folder / path, code) && !contains(ownPaths, path))
			{
				std::fprintf(stderr,
				             "\"%s\" holds \"%s\", which the earlier synthetic installation didn't write; nothing was written. Move "
				             "that file away or give a new or empty folder.\n",
				             folderText.c_str(), path.c_str());
				return 1;
			}
		}

		TestKit::SyntheticInstallation installation;
		installation.engineBasePath = Platform::getBasePath();
		std::string error;
		if (!TestKit::CompleteInstallation::add(installation, &error))
		{
			std::fprintf(stderr, "Couldn't make the installation: %s.\n", error.c_str());
			return 1;
		}

		// The earlier run's files that this one doesn't write go: the other edition's executable would win over
		// this one's. Only names the command writes are taken from the list, which anyone may have changed.
		std::vector<std::string> knownPaths = TestKit::CompleteInstallation::getPaths(true);
		for (const std::string &path : TestKit::CompleteInstallation::getPaths(false))
		{
			knownPaths.push_back(path);
		}

		for (const std::string &path : ownPaths)
		{
			if (contains(knownPaths, path) && !contains(paths, path))
			{
				fs::remove(folder / path, code);
			}
		}

		if (floppyVersion)
		{
			fs::remove(folder / TestKit::CompleteInstallation::SPEECH_FOLDER, code); // Only when left empty.
		}

		if (!TestKit::CompleteInstallation::write(installation, folderText + "/", floppyVersion, &error))
		{
			std::fprintf(stderr, "Couldn't write the installation: %s.\n", error.c_str());
			return 1;
		}

		std::ofstream manifest(folder / MANIFEST_FILENAME, std::ios::trunc);
		manifest << MANIFEST_HEADER << "\n";
		uintmax_t byteCount = 0;
		for (const std::string &path : paths)
		{
			manifest << path << "\n";
			byteCount += fs::file_size(folder / path, code);
		}

		if (!manifest.flush())
		{
			std::fprintf(stderr, "Couldn't write \"%s\".\n", (folder / MANIFEST_FILENAME).string().c_str());
			return 1;
		}

		const std::string changesPath = Platform::getOptionsPath() + Options::CHANGES_FILENAME;
		std::printf("Wrote the %s edition's synthetic installation into \"%s\": %zu files, %.1f MB (%ju bytes); GLOBAL.BSA holds "
		            "%zu files.\n",
		            floppyVersion ? "floppy" : "CD", folderText.c_str(), paths.size(), static_cast<double>(byteCount) / 1.0e6, byteCount,
		            installation.files.size());
		std::printf("To play it, put these lines into \"%s\" and start the program (build/release/src/Greyvault):\n"
		            "    [Misc]\n    DovraPaths=%s\n",
		            changesPath.c_str(), folderText.c_str());
		return 0;
	}

	const DevCommandRegistration registration(
	    { NAME, USAGE,
	      "Writes a complete synthetic installation of the edition (flat-colour pictures, tiny levels) into the folder, new or "
	      "empty or holding an earlier one, and says how to start the program on it.",
	      runMakeInstallation });
} // namespace
