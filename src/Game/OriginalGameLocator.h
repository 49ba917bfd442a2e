#ifndef ORIGINAL_GAME_LOCATOR_H
#define ORIGINAL_GAME_LOCATOR_H

#include <optional>
#include <string>
#include <vector>

// Where the original game is installed and which edition it is.
struct OriginalGameLocation
{
	std::string folder; // Absolute, as it was checked; no trailing '/' is added.
	bool isFloppyVersion; // False for the CD edition.
};

// Finds an installation of the original game: first in the folders the player lists, then in the
// Steam client's libraries. Only reads the file system.
namespace OriginalGameLocator
{
	constexpr const char CD_VERSION_EXE_FILENAME[] = "ACD.EXE";
	constexpr const char FLOPPY_VERSION_EXE_FILENAME[] = "A.EXE";

	// The original game's Steam application ID is not known yet; no Steam app has the ID 0, so until
	// it is filled in the Steam search looks for a manifest that never exists.
	constexpr int STEAM_APP_ID = 0;

	// The Steam client installed as a Flatpak keeps its data under this application's folder.
	constexpr const char STEAM_FLATPAK_APP_ID[] = "com.valvesoftware.Steam";

	// The Steam client's folders for this platform, whether they exist or not.
	std::vector<std::string> getSteamRoots();

	// Install folders of the game named by the manifests of every library of every existing Steam root.
	std::vector<std::string> getSteamCandidates(int steamAppId);

	// The first folder holding the CD edition's executable or, failing that, the floppy edition's: the
	// comma-separated pieces of the player's list (taken exactly as written, relative ones from the program's
	// folder), then the Steam candidates. Logs which one was found, or an error naming every folder searched.
	std::optional<OriginalGameLocation> find(const std::string &dovraPaths, int steamAppId = STEAM_APP_ID);
}

#endif
