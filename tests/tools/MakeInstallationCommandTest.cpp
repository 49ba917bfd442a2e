#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "Game/Game.h"
#include "Game/OriginalGameLocator.h"
#include "kit/BootedGame.h"
#include "kit/CommandRun.h"
#include "kit/TempDirectory.h"
#include "kit/TestPatterns.h"

namespace
{
	namespace fs = std::filesystem;

	TestKit::CommandRun makeInstallation(const TestKit::TempDirectory &temp, const std::string &folder, const std::string &edition)
	{
		return TestKit::CommandRun::run(GREYVAULT_TOOL_PATH, { "make-installation", folder, edition }, temp,
		                                { "XDG_CONFIG_HOME=" + temp.file("config") });
	}

	// Every file under the folder with its bytes.
	std::map<std::string, std::string> readTree(const std::string &folder)
	{
		std::map<std::string, std::string> files;
		for (const fs::directory_entry &entry : fs::recursive_directory_iterator(folder))
		{
			if (entry.is_regular_file())
			{
				std::ifstream stream(entry.path(), std::ios::binary);
				files[fs::relative(entry.path(), folder).string()] =
				    std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
			}
		}

		return files;
	}

	class MakeInstallationCommandTest : public testing::TestWithParam<bool>
	{
	};
} // namespace

// The command writes the edition into a new folder, and the program's start-up, with the folder as its game folder,
// finds that edition there and opens the main menu without an error line.
TEST_P(MakeInstallationCommandTest, WritesAnInstallationTheProgramStartsFrom)
{
	const bool floppyVersion = GetParam();
	TestKit::BootedGame booted(false);
	const std::string gamePath = booted.folders.getGamePath();
	TestKit::TempDirectory temp;
	TestKit::CommandRun run;
	std::string error;
	const std::string log = TestKit::captureStderr(
	    [&]()
	    {
		    const bool started = booted.boot(floppyVersion, &error,
		                                     [&]()
		                                     {
			                                     // The start-up folders' own installation makes way for the command's.
			                                     fs::remove_all(gamePath);
			                                     run = makeInstallation(temp, gamePath, floppyVersion ? "floppy" : "cd");
			                                     booted.folders.writeChangesFile("[Misc]\nShowIntro=false\n");
		                                     });
		    ASSERT_TRUE(started) << error;
		    booted.runFrames(3, TestKit::FakeFrameClock().makeHost());
	    });

	ASSERT_EQ(run.status, 0) << run.errors;
	const std::string folder = gamePath.substr(0, gamePath.size() - 1);
	EXPECT_NE(run.output.find("edition's synthetic installation into \"" + folder + "\": "), std::string::npos) << run.output;
	EXPECT_NE(run.output.find("    [Misc]\n    DovraPaths=" + folder + "\n"), std::string::npos) << run.output;
	EXPECT_NE(run.output.find(temp.file("config") + "/Greyvault/options/options-changes.txt"), std::string::npos) << run.output;

	std::optional<OriginalGameLocation> location;
	TestKit::captureStderr([&]() { location = OriginalGameLocator::find(folder); });
	ASSERT_TRUE(location.has_value());
	EXPECT_EQ(location->isFloppyVersion, floppyVersion);
	EXPECT_TRUE(fs::exists(gamePath + "GLOBAL.BSA"));
	EXPECT_EQ(fs::exists(gamePath + "SPEECH/1400_00A.VOC"), !floppyVersion);

	const std::string edition = floppyVersion ? "Floppy disk" : "CD";
	EXPECT_NE(log.find("] " + edition + " version assets found in \"" + folder + "\".\n"), std::string::npos) << log;
	EXPECT_EQ(log.find("Error: "), std::string::npos) << log;
	const UiManager &uiManager = booted.game->uiManager;
	EXPECT_EQ(uiManager.getContext(uiManager.getTopMostActiveContext()).name, "MainMenu") << log;
}

INSTANTIATE_TEST_SUITE_P(Editions, MakeInstallationCommandTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool> &info) { return info.param ? std::string("Floppy") : std::string("CD"); });

// A second run replaces the first one's files, the other edition's executable among them, and keeps the player's own.
TEST(MakeInstallationCommand, ASecondRunReplacesTheFirstKeepingOtherFiles)
{
	TestKit::TempDirectory temp;
	const std::string folder = temp.file("game");
	ASSERT_EQ(makeInstallation(temp, folder, "cd").status, 0);
	temp.writeFile("game/NAMES.DAT", "saves");

	const TestKit::CommandRun again = makeInstallation(temp, folder, "cd");
	ASSERT_EQ(again.status, 0) << again.errors;
	const TestKit::CommandRun floppy = makeInstallation(temp, folder + "/", "floppy");
	ASSERT_EQ(floppy.status, 0) << floppy.errors;
	EXPECT_NE(floppy.output.find("Wrote the floppy edition's synthetic installation into \"" + folder + "\": 2 files, "), std::string::npos)
	    << floppy.output;

	const std::map<std::string, std::string> files = readTree(folder);
	std::vector<std::string> names;
	for (const auto &[name, bytes] : files)
	{
		names.push_back(name);
	}

	EXPECT_EQ(names, (std::vector<std::string> { "A.EXE", "GLOBAL.BSA", "NAMES.DAT", "SYNTHETIC-INSTALLATION.txt" }));
	EXPECT_EQ(files.at("NAMES.DAT"), "saves");
	EXPECT_FALSE(fs::exists(folder + "/SPEECH"));
	std::optional<OriginalGameLocation> location;
	TestKit::captureStderr([&]() { location = OriginalGameLocator::find(folder); });
	ASSERT_TRUE(location.has_value());
	EXPECT_TRUE(location->isFloppyVersion);
}

// A folder with anyone else's file is left as it is: a foreign folder, or a foreign file where the installation
// would write.
TEST(MakeInstallationCommand, RefusesAFolderWithFilesItDidNotWrite)
{
	struct Case
	{
		const char *name;
		bool earlierInstallation;
		const char *foreignFile;
		const char *expectedError;
	};

	const Case cases[] = {
		{ "a foreign folder", false, "notes.txt", "isn't empty and holds no synthetic installation" },
		{ "a foreign file in the way", true, "ACD.EXE", "holds \"ACD.EXE\", which the earlier synthetic installation didn't write" },
	};

	for (const Case &testCase : cases)
	{
		SCOPED_TRACE(testCase.name);
		TestKit::TempDirectory temp;
		const std::string folder = temp.file("game");
		if (testCase.earlierInstallation)
		{
			ASSERT_EQ(makeInstallation(temp, folder, "floppy").status, 0);
		}

		temp.writeFile(std::string("game/") + testCase.foreignFile, "mine");
		const std::map<std::string, std::string> before = readTree(folder);

		const TestKit::CommandRun run = makeInstallation(temp, folder, "cd");
		EXPECT_EQ(run.status, 1);
		EXPECT_NE(run.errors.find(testCase.expectedError), std::string::npos) << run.errors;
		EXPECT_NE(run.errors.find("nothing was written"), std::string::npos) << run.errors;
		EXPECT_EQ(readTree(folder), before);
	}
}

TEST(MakeInstallationCommand, ABadEditionOrMissingArgumentIsAUsageError)
{
	TestKit::TempDirectory temp;
	for (const std::vector<std::string> &arguments :
	     { std::vector<std::string> { "make-installation", temp.file("game"), "dvd" }, std::vector<std::string> { "make-installation" } })
	{
		const TestKit::CommandRun run = TestKit::CommandRun::run(GREYVAULT_TOOL_PATH, arguments, temp);
		EXPECT_EQ(run.status, 2);
		EXPECT_NE(run.errors.find("Usage: gvtool make-installation <folder> <floppy|cd>"), std::string::npos) << run.errors;
	}

	EXPECT_FALSE(fs::exists(temp.file("game")));
}
