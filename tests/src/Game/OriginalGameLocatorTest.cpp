#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "Game/OriginalGameLocator.h"
#include "kit/ScopedPlatformHost.h"
#include "kit/TempDirectory.h"
#include "kit/TestPatterns.h"

namespace
{
	constexpr int TEST_APP_ID = 4242;

	// A game folder holding the named executables.
	std::string makeGameFolder(const TestKit::TempDirectory &temp, const std::string &name, bool cd, bool floppy)
	{
		if (cd)
		{
			temp.writeFile(name + "/ACD.EXE", "MZ");
		}

		if (floppy)
		{
			temp.writeFile(name + "/A.EXE", "MZ");
		}

		if (!cd && !floppy)
		{
			temp.writeFile(name + "/GLOBAL.BSA", "");
		}

		return temp.file(name);
	}

	// A Steam library (relative to the temporary folder) whose manifest for the test app names an
	// install folder holding the floppy edition.
	std::string makeSteamLibrary(const TestKit::TempDirectory &temp, const std::string &library, const std::string &installDir)
	{
		temp.writeFile(library + "/steamapps/appmanifest_" + std::to_string(TEST_APP_ID) + ".acf",
			"\"AppState\"\n{\n\t\"appid\"\t\t\"" + std::to_string(TEST_APP_ID) + "\"\n\t\"installdir\"\t\t\"" + installDir + "\"\n}\n");
		makeGameFolder(temp, library + "/steamapps/common/" + installDir + "/DOVRA", false, true);
		return temp.file(library) + "/steamapps/common/" + installDir + "/DOVRA";
	}

	std::string captureFind(const std::string &dovraPaths, std::optional<OriginalGameLocation> &result)
	{
		return TestKit::captureStderr([&]() { result = OriginalGameLocator::find(dovraPaths, TEST_APP_ID); });
	}
}

TEST(OriginalGameLocator, SteamRootsPerPlatform)
{
	struct Case
	{
		std::string platform;
		std::map<std::string, std::string> env;
		std::vector<std::string> roots;
	};

	const Case cases[] =
	{
		{ "Linux", { { "HOME", "/home/u" } },
			{ "/home/u/.steam/steam", "/home/u/.steam/root", "/home/u/.local/share/Steam",
			  "/home/u/.var/app/com.valvesoftware.Steam/.local/share/Steam", "/home/u/snap/steam/common/.local/share/Steam" } },
		{ "Mac OS X", { { "HOME", "/Users/u" } }, { "/Users/u/Library/Application Support/Steam" } },
		{ "Mac OS X", {}, { "/Library/Application Support/Steam" } },
		{ "Windows", { { "HOME", "/ignored" } }, { "C:/Program Files (x86)/Steam" } },
		{ "Linux Android", { { "HOME", "/home/u" } }, {} },
	};

	for (const Case &c : cases)
	{
		const TestKit::ScopedPlatformHost host(c.platform, c.env);
		EXPECT_EQ(OriginalGameLocator::getSteamRoots(), c.roots) << c.platform;
	}
}

// Each Linux root is searched: a library under it with the game's manifest yields the install folder.
TEST(OriginalGameLocator, EachLinuxSteamRootIsSearched)
{
	const char *roots[] =
	{
		".steam/steam", ".steam/root", ".local/share/Steam", ".var/app/com.valvesoftware.Steam/.local/share/Steam",
		"snap/steam/common/.local/share/Steam"
	};

	for (const char *root : roots)
	{
		TestKit::TempDirectory home;
		const std::string expected = makeSteamLibrary(home, root, "Dovra Game");
		const TestKit::ScopedPlatformHost host("Linux", { { "HOME", home.file("").substr(0, home.getPath().size() - 1) } });
		EXPECT_EQ(OriginalGameLocator::getSteamCandidates(TEST_APP_ID), std::vector<std::string> { expected }) << root;

		// Another app ID has no manifest there.
		EXPECT_TRUE(OriginalGameLocator::getSteamCandidates(TEST_APP_ID + 1).empty()) << root;
	}
}

TEST(OriginalGameLocator, SteamLibraryFoldersFile)
{
	TestKit::TempDirectory home;
	const std::string root = ".local/share/Steam";
	const std::string inRoot = makeSteamLibrary(home, root, "InRoot");
	const std::string inSecond = makeSteamLibrary(home, "drive2/SteamLibrary", "Second");

	// The second library is written with doubled backslashes; the root is listed again; a library
	// without a manifest adds nothing; the scan stops at a "path" without its quotes.
	std::string secondPath = home.file("drive2/SteamLibrary");
	std::string escaped;
	for (const char c : secondPath)
	{
		escaped += (c == '/') ? std::string("\\\\") : std::string(1, c);
	}

	home.writeFile(root + "/steamapps/libraryfolders.vdf",
		"\"libraryfolders\"\n{\n"
		"\t\"0\"\n\t{\n\t\t\"path\"\t\t\"" + home.file(root) + "\"\n\t}\n"
		"\t\"1\"\n\t{\n\t\t\"path\"\t\t\"" + escaped + "\"\n\t}\n"
		"\t\"2\"\n\t{\n\t\t\"path\"\t\t\"" + home.file("empty") + "\"\n\t}\n"
		"\t\"3\"\n\t{\n\t\t\"path\"\t\t\"unterminated\n}\n");
	home.writeFile("empty/steamapps/appmanifest_" + std::to_string(TEST_APP_ID) + ".acf", "\"AppState\" { \"name\" \"x\" }");

	const TestKit::ScopedPlatformHost host("Linux", { { "HOME", home.file("").substr(0, home.getPath().size() - 1) } });
	EXPECT_EQ(OriginalGameLocator::getSteamCandidates(TEST_APP_ID), (std::vector<std::string> { inRoot, inRoot, inSecond }));
}

TEST(OriginalGameLocator, CandidateOrderAndEditions)
{
	TestKit::TempDirectory temp;
	const std::string both = makeGameFolder(temp, "both", true, true);
	const std::string floppy = makeGameFolder(temp, "floppy", false, true);
	const std::string cd = makeGameFolder(temp, "cd", true, false);
	const std::string none = makeGameFolder(temp, "none", false, false);
	const std::string steam = makeSteamLibrary(temp, "home/.steam/root", "Steam Dovra");

	struct Case
	{
		std::string dovraPaths;
		std::string folder;
		bool isFloppy;
	};

	const Case cases[] =
	{
		{ both, both, false }, // Both executables: the CD edition. The player's list wins over Steam's.
		{ floppy, floppy, true },
		{ none + "," + floppy + "," + cd, floppy, true }, // The earlier entry wins.
		{ cd + "," + floppy, cd, false },
		{ ",," + cd, cd, false }, // Empty entries are skipped.
		{ floppy + "/", floppy + "/", true }, // Reported as checked.
		{ "", steam, true }, // Steam only after the player's list.
		{ none, steam, true },
		{ "cd", cd, false }, // Relative to the program's folder.
		{ "none, cd", steam, true }, // " cd" keeps its space and isn't found.
	};

	const TestKit::ScopedPlatformHost host("Linux", { { "HOME", temp.file("home") } }, temp.getPath());
	for (const Case &c : cases)
	{
		std::optional<OriginalGameLocation> result;
		const std::string written = captureFind(c.dovraPaths, result);
		ASSERT_TRUE(result.has_value()) << c.dovraPaths << ": " << written;
		EXPECT_EQ(result->folder, c.folder) << c.dovraPaths;
		EXPECT_EQ(result->isFloppyVersion, c.isFloppy) << c.dovraPaths;
		const std::string expectedLine = c.isFloppy ? ("] Floppy disk version assets found in \"" + c.folder + "\".\n") :
			("] CD version assets found in \"" + c.folder + "\".\n");
		EXPECT_NE(written.find(expectedLine), std::string::npos) << written;
	}
}

TEST(OriginalGameLocator, NothingFoundNamesEveryFolderSearched)
{
	TestKit::TempDirectory temp;
	const std::string none = makeGameFolder(temp, "none", false, false);
	temp.writeFile("file", "not a folder");

	// A Steam library whose manifest names an install folder without the game.
	temp.writeFile("steam-home/.steam/root/steamapps/appmanifest_" + std::to_string(TEST_APP_ID) + ".acf",
		"\"AppState\"\n{\n\t\"installdir\"\t\t\"Gone\"\n}\n");
	const std::string steamFolder = temp.file("steam-home/.steam/root") + "/steamapps/common/Gone/DOVRA";

	const std::string noSteam = " Steam's libraries, searched after them, hold no installation of the game.";
	struct Case
	{
		std::string dovraPaths;
		std::string home;
		std::string message; // After "Couldn't find Dovra executable in these directories: ".
	};

	const Case cases[] =
	{
		{ "", "no-home", "none." + noSteam },
		// Relative entries from the program's folder; empty ones aren't searched.
		{ none + "," + temp.file("file") + ",missing,", "no-home",
			"\"" + none + "\", \"" + temp.file("file") + "\", \"" + temp.file("missing") + "\"." + noSteam },
		{ " ", "no-home", "\"" + temp.file(" ") + "\"." + noSteam },
		{ "missing", "steam-home", "\"" + temp.file("missing") + "\". Nor do the game's folders in Steam's libraries: \"" + steamFolder + "\"." },
	};

	for (const Case &c : cases)
	{
		const TestKit::ScopedPlatformHost host("Linux", { { "HOME", temp.file(c.home) } }, temp.getPath());
		std::optional<OriginalGameLocation> result;
		const std::string written = captureFind(c.dovraPaths, result);
		EXPECT_FALSE(result.has_value()) << c.dovraPaths;
		const std::string expected = "] Error: Couldn't find Dovra executable in these directories: " + c.message + "\n";
		ASSERT_GE(written.size(), expected.size()) << written;
		EXPECT_EQ(written.substr(written.size() - expected.size()), expected);
		EXPECT_EQ(written.find('\n'), written.size() - 1) << written; // One line, nothing else.
	}
}
