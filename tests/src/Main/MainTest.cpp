#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "gtest/gtest.h"

#include "kit/ByteFile.h"
#include "kit/CommandRun.h"
#include "kit/LogOrder.h"
#include "kit/MifWriter.h"
#include "kit/StartUpFolders.h"
#include "kit/TempDirectory.h"
#include "kit/XvfbServer.h"

namespace
{
	namespace fs = std::filesystem;

	std::string readFile(const fs::path &path)
	{
		std::ifstream stream(path, std::ios::binary);
		return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
	}

	std::string quote(const std::string &text)
	{
		return "'" + text + "'";
	}

	// Starts the program with a home and configuration folder of the test's own; returns its exit status.
	int runProgram(const TestKit::TempDirectory &temp)
	{
		const std::string command = "env HOME=" + quote(temp.file("home")) + " XDG_CONFIG_HOME=" + quote(temp.file("config")) +
			" SDL_VIDEODRIVER=dummy " + quote(GREYVAULT_PROGRAM_PATH) + " > " + quote(temp.file("output.txt")) + " 2>&1";
		const int status = std::system(command.c_str());
		return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
	}

	std::vector<fs::path> listFolder(const std::string &folder)
	{
		std::vector<fs::path> paths;
		for (const fs::directory_entry &entry : fs::directory_iterator(folder))
		{
			paths.push_back(entry.path());
		}

		return paths;
	}

	// The one log file the run wrote ("log <time>.txt").
	std::string findNewLog(const std::string &folder)
	{
		std::string found;
		for (const fs::path &path : listFolder(folder))
		{
			if (path.filename().string().rfind("log ", 0) == 0)
			{
				EXPECT_TRUE(found.empty()) << "Two logs: " << found << ", " << path;
				found = path.string();
			}
		}

		return found;
	}
}

TEST(Program, NoInstallationFoundIsLoggedAndEndsTheRun)
{
	TestKit::TempDirectory temp;
	fs::create_directories(temp.file("home"));

	EXPECT_EQ(runProgram(temp), 1) << readFile(temp.file("output.txt"));

	const std::string logFolder = temp.file("config/Greyvault/log/");
	const std::string logPath = findNewLog(logFolder);
	ASSERT_FALSE(logPath.empty());
	const std::string log = readFile(logPath);
	const std::string changesPath = temp.file("config/Greyvault/options/options-changes.txt");
	const std::string basePath = fs::path(GREYVAULT_PROGRAM_PATH).parent_path().string() + "/";
	const std::string defaultsPath = basePath + "options/options-default.txt";

	// In order: the log's own path, platform, defaults, the new changes file, the failed search naming the
	// folders searched (the default relative ones from the program's folder; this home has no Steam) and what
	// to do, then the end, whose line (the text a message box shows) says what to do again.
	// The session changed no option, so nothing is saved on the way out.
	const std::string advice = "No installation of the original game was found. Add the folder holding A.EXE or ACD.EXE to DovraPaths "
	                           "(section [Misc]) in the options file: \"" +
	                           changesPath + "\"";
	const std::vector<std::string> lines =
	{
		"] Logging to \"" + logPath + "\".\n",
		"] Initializing (Platform: Linux).\n",
		"] Reading defaults \"" + defaultsPath + "\".\n",
		"] Creating options file at \"" + changesPath + "\".\n",
		"] Saved settings in \"" + changesPath + "\".\n",
		"] Error: Couldn't find Dovra executable in these directories: \"" + basePath + "Dovra\", \"" + basePath +
			"DOVRA\", \"/usr/local/share/games/dovra\", \"/usr/share/games/dovra\", \"/opt/dovra\". Steam's libraries, searched after "
			"them, hold no installation of the game.\n",
		"] Error: " + advice + "\n",
		"] Error: Couldn't init Game instance. Closing. " + advice + "\n",
	};

	size_t position = 0;
	for (const std::string &line : lines)
	{
		const size_t found = log.find(line, position);
		ASSERT_NE(found, std::string::npos) << line << "\n" << log;
		position = found + line.size();
	}

	EXPECT_EQ(position, log.size()) << log;
	EXPECT_EQ(readFile(changesPath), "# The engine saves options here that differ from the defaults.\n\n");
}

// With a display, the message box of a failed start shows the fatal line, which says what to do, wrapped into lines
// short enough for a small screen to show whole. Return closes it and the program ends with status 1.
TEST(Program, AFailedStartsMessageBoxSaysWhatToDoWithinTheScreen)
{
	constexpr int SCREEN_WIDTH = 800;
	TestKit::XvfbServer server;
	ASSERT_TRUE(server.start(SCREEN_WIDTH, 600));
	const std::string display = server.getDisplayName();
	TestKit::TempDirectory temp;
	fs::create_directories(temp.file("home"));

	const std::string outputPath = temp.file("output.txt");
	posix_spawn_file_actions_t actions;
	posix_spawn_file_actions_init(&actions);
	posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
	posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
	const std::string home = "HOME=" + temp.file("home");
	const std::string configHome = "XDG_CONFIG_HOME=" + temp.file("config");
	const std::string displayVariable = "DISPLAY=" + display;
	const char *const environment[] = { home.c_str(), configHome.c_str(), displayVariable.c_str(), "SDL_VIDEODRIVER=x11",
		"ALSOFT_DRIVERS=null", nullptr };
	const char *const arguments[] = { GREYVAULT_PROGRAM_PATH, nullptr };
	pid_t pid = -1;
	const int spawnResult = posix_spawn(&pid, GREYVAULT_PROGRAM_PATH, &actions, nullptr, const_cast<char *const *>(arguments),
		const_cast<char *const *>(environment));
	posix_spawn_file_actions_destroy(&actions);
	ASSERT_EQ(spawnResult, 0);

	// The box's window, by its title: where it lies and how wide it is.
	std::string window;
	const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
	while (window.empty() && (std::chrono::steady_clock::now() < deadline))
	{
		const TestKit::CommandRun run = TestKit::CommandRun::run("xwininfo", { "-display", display, "-name", "Greyvault Error" }, temp);
		if (run.status == 0)
		{
			window = run.output;
		}
		else
		{
			std::this_thread::sleep_for(std::chrono::milliseconds(50));
		}
	}

	auto readNumber = [&window](const std::string &label)
	{
		const size_t found = window.find(label);
		return (found == std::string::npos) ? -100000 : std::atoi(window.c_str() + found + label.size());
	};

	const int left = readNumber("Absolute upper-left X:");
	const int width = readNumber("Width:");
	const size_t idStart = window.find("Window id: ");
	const std::string windowId = (idStart == std::string::npos) ? std::string() :
		window.substr(idStart + 11, window.find(' ', idStart + 11) - idStart - 11);
	TestKit::CommandRun::run("xdotool", { "windowfocus", "--sync", windowId, "key", "Return" }, temp, { displayVariable });

	int status = 0;
	while ((waitpid(pid, &status, WNOHANG) != pid) && (std::chrono::steady_clock::now() < deadline + std::chrono::seconds(30)))
	{
		std::this_thread::sleep_for(std::chrono::milliseconds(50));
	}

	if (kill(pid, 0) == 0)
	{
		kill(pid, SIGKILL);
		waitpid(pid, &status, 0);
		ADD_FAILURE() << "The program didn't end.";
	}

	const std::string output = readFile(outputPath);
	ASSERT_FALSE(window.empty()) << output;
	EXPECT_GE(left, 0) << window;
	EXPECT_LE(left + width, SCREEN_WIDTH) << window;
	EXPECT_TRUE(WIFEXITED(status) && (WEXITSTATUS(status) == 1)) << status << "\n" << output;
	EXPECT_NE(output.find("] Error: Couldn't init Game instance. Closing. No installation of the original game was found."), std::string::npos)
		<< output;
}

// A failed start leaves the player's options file as they wrote it, comments, unknown sections and misspelt keys
// included: the error sends them to that very file to mend it.
TEST(Program, AFailedStartLeavesTheOptionsFileAsWritten)
{
	TestKit::TempDirectory temp;
	fs::create_directories(temp.file("home"));
	const std::string written =
		"# My settings\n"
		"[misc]\n"
		"DovraPaths=\n"
		"[Misc]\n"
		"DovraPath=/nowhere/dovra\n";
	const std::string changesPath = temp.writeFile("config/Greyvault/options/options-changes.txt", written);

	EXPECT_EQ(runProgram(temp), 1) << readFile(temp.file("output.txt"));
	const std::string output = readFile(temp.file("output.txt"));
	EXPECT_EQ(readFile(changesPath), written) << output;
	EXPECT_EQ(output.find("Saved settings"), std::string::npos) << output;

	// The log points at the lines to mend, and at the name meant where only the letters' case differs.
	EXPECT_TRUE(TestKit::logHasInOrder(output, {
		"] Error: Unrecognized section \"misc\" (line 2) in " + changesPath + ". Did you mean \"Misc\"? Names are case-sensitive.\n",
		"] Warning: Key \"DovraPath\" not recognized (line 5) in " + changesPath + ".\n" })) << output;
}

namespace
{
// The program copied with its options, data and a test layout into a folder of its own, started from it
// with a home and configuration folder of the test's own on the test video driver, and sent SIGTERM once
// its frame loop runs. SDL makes the signal a quit event, so the program ends as when the window is closed.
// Returns the exit status (-1 when the program didn't end normally, as by an abort); what it wrote to stdout
// and stderr in output. A program that ends before its loop runs is not signalled.
int runUntilSigterm(const TestKit::StartUpFolders &folders, std::string &output)
{
	const std::string programPath = folders.getBasePath() + "Greyvault";
	fs::copy_file(GREYVAULT_PROGRAM_PATH, programPath);

	const std::string outputPath = folders.getBasePath() + "output.txt";
	posix_spawn_file_actions_t actions;
	posix_spawn_file_actions_init(&actions);
	posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
	posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);

	const std::string home = "HOME=" + folders.getHomePath();
	const std::string configHome = "XDG_CONFIG_HOME=" + folders.getConfigHomePath();
	const char *const environment[] = { home.c_str(), configHome.c_str(), "SDL_VIDEODRIVER=dummy", "ALSOFT_DRIVERS=null", nullptr };
	const char *const arguments[] = { programPath.c_str(), nullptr };
	pid_t pid = -1;
	const int spawnResult = posix_spawn(&pid, programPath.c_str(), &actions, nullptr, const_cast<char *const *>(arguments),
		const_cast<char *const *>(environment));
	posix_spawn_file_actions_destroy(&actions);
	if (spawnResult != 0)
	{
		output = "posix_spawn failed";
		return -1;
	}

	// SIGTERM before SDL starts would end the program by the signal itself.
	const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
	auto isLooping = [&outputPath]() { return readFile(outputPath).find("Initializing physics with") != std::string::npos; };
	while (!isLooping() && (std::chrono::steady_clock::now() < deadline))
	{
		int status = 0;
		if (waitpid(pid, &status, WNOHANG) == pid)
		{
			output = readFile(outputPath);
			return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
		}

		std::this_thread::sleep_for(std::chrono::milliseconds(20));
	}

	kill(pid, SIGTERM);
	int status = 0;
	waitpid(pid, &status, 0);
	output = readFile(outputPath);
	return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}

class ProgramBootTest : public testing::TestWithParam<bool>
{
protected:
	TestKit::StartUpFolders folders;

	int runUntilSigterm(std::string &output) { return ::runUntilSigterm(this->folders, output); }
};

TEST_P(ProgramBootTest, BootsTheInstallationAndEndsWithStatusZeroOnSigterm)
{
	const bool floppyVersion = GetParam();
	std::string error;
	ASSERT_TRUE(this->folders.write(floppyVersion, &error)) << error;

	// Ten older logs: the oldest goes before the new one is made.
	const std::string logFolder = this->folders.getConfigHomePath() + "/Greyvault/log/";
	fs::create_directories(logFolder);
	for (int i = 0; i < 10; i++)
	{
		const std::string path = logFolder + "old" + std::to_string(i) + ".txt";
		std::ofstream(path) << "x";
		fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(10 + i));
	}

	std::string output;
	EXPECT_EQ(this->runUntilSigterm(output), 0) << output;
	EXPECT_EQ(listFolder(logFolder).size(), 10u);
	EXPECT_FALSE(fs::exists(logFolder + "old9.txt"));

	const std::string log = readFile(findNewLog(logFolder));
	const std::string changesPath = this->folders.getChangesFilePath();
	const std::string edition = floppyVersion ? "Floppy disk" : "CD";
	// The options file is written once, when it is made; the session changed nothing to save at its end.
	EXPECT_TRUE(TestKit::logHasInOrder(log, {
		"] Initializing (Platform: Linux).\n",
		"] Creating options file at \"" + changesPath + "\".\n",
		"] Saved settings in \"" + changesPath + "\".\n",
		"] " + edition + " version assets found in \"" + this->folders.getBasePath() + "Dovra\".\n",
		"] Initializing physics with 1 threads, 250000 max bodies.\n",
		"] Closing.\n" })) << log;
	EXPECT_EQ(log.find("Saved settings", log.find("] Initializing physics with")), std::string::npos) << log;
	EXPECT_EQ(log.find("Error: "), std::string::npos) << log;
	EXPECT_EQ(readFile(changesPath), "# The engine saves options here that differ from the defaults.\n\n");
}

INSTANTIATE_TEST_SUITE_P(Editions, ProgramBootTest, testing::Bool(), [](const testing::TestParamInfo<bool> &info)
{
	return info.param ? std::string("Floppy") : std::string("CD");
});

// A comment after a value leaves the value as if written bare: the program starts with it as it would without the
// comment.
TEST(Program, AnInlineCommentAfterAValueLeavesTheValueWhole)
{
	struct Case
	{
		const char *name;
		const char *lines;
	};

	// The installation lies where only the DovraPaths line names it, in a folder whose name holds a space.
	const Case cases[] =
	{
		{ "ShowIntro", "ShowIntro=false # no intro\nDovraPaths=My Dovra\n" },
		{ "DovraPaths", "DovraPaths=My Dovra # the CD one\n" },
	};

	for (const Case &c : cases)
	{
		SCOPED_TRACE(c.name);
		TestKit::StartUpFolders folders;
		std::string error;
		ASSERT_TRUE(folders.write(false, &error)) << error;
		fs::rename(folders.getBasePath() + "Dovra", folders.getBasePath() + "My Dovra");
		folders.writeChangesFile(std::string("# Mine\n[Misc]\n") + c.lines);

		std::string output;
		EXPECT_EQ(runUntilSigterm(folders, output), 0) << output;
		EXPECT_EQ(output.find("Error: "), std::string::npos) << output;
		EXPECT_NE(output.find("] CD version assets found in \"" + folders.getBasePath() + "My Dovra\".\n"), std::string::npos) << output;
	}
}

// A log folder that can't be made leaves no log file to open: the program says so and ends with status 1
// before anything else starts.
TEST(Program, ALogFileThatCannotBeOpenedEndsTheRunWithStatusOne)
{
	TestKit::TempDirectory temp;
	fs::create_directories(temp.file("home"));
	fs::create_directories(temp.file("config"));
	std::ofstream(temp.file("config/Greyvault")) << "a file where the program's folder belongs";

	EXPECT_EQ(runProgram(temp), 1);
	const std::string output = readFile(temp.file("output.txt"));
	EXPECT_TRUE(TestKit::logHasInOrder(output, {
		"Couldn't open log file stream for path \"" + temp.file("config/Greyvault/log/log "),
		".txt\".\nCouldn't init debug logging.\n" })) << output;
	EXPECT_EQ(output.find("Initializing"), std::string::npos) << output;
}

// A damaged archive ends start-up through the exception path with status 1, naming the archive's file, and
// without an abort.
TEST(Program, ADamagedArchiveEndsTheRunNamingTheArchive)
{
	struct Case
	{
		const char *name;
		std::string archive;
		const char *message;
	};

	// A count of 1000 entries in four bytes; one entry whose flags mark it compressed.
	std::string compressed("\x01\x00" "abc" "A.TXT\0\0\0\0\0\0\0" "\x01\x00" "\x03\x00\x00\x00", 2 + 3 + 18);
	const Case cases[] =
	{
		{ "short", std::string("\xE8\x03xx", 4), "Exception: Failed to seek to archive footer (1000 entries) in \"" },
		{ "compressed", compressed, "Exception: Compressed entries not supported in \"" },
	};

	for (const Case &c : cases)
	{
		SCOPED_TRACE(c.name);
		TestKit::StartUpFolders folders;
		std::string error;
		ASSERT_TRUE(folders.write(false, &error)) << error;
		std::ofstream(folders.getGamePath() + "GLOBAL.BSA", std::ios::binary | std::ios::trunc) << c.archive;

		std::string output;
		EXPECT_EQ(runUntilSigterm(folders, output), 1) << output;
		EXPECT_NE(output.find(std::string("] Error: ") + c.message + folders.getGamePath() + "GLOBAL.BSA\"\n"), std::string::npos) << output;
	}
}

// A fatal error once the sound device is open (here the missing window icon) closes the device before the
// program ends with status 1; the audio library has nothing left to report or abort on. No option changed, so
// the options file isn't written again.
TEST(Program, AFatalErrorClosesTheSoundDevice)
{
	TestKit::StartUpFolders folders;
	std::string error;
	ASSERT_TRUE(folders.write(false, &error)) << error;
	fs::remove(folders.getDataPath() + "icon.bmp");

	std::string output;
	EXPECT_EQ(runUntilSigterm(folders, output), 1) << output;
	const std::string fatalLine = "] Error: Couldn't init Game instance. Closing.\n";
	const size_t fatal = output.find(fatalLine);
	ASSERT_NE(fatal, std::string::npos) << output;
	EXPECT_EQ(output.find("Saved settings", fatal), std::string::npos) << output;
	EXPECT_EQ(output.find("not closed"), std::string::npos) << output;
	EXPECT_EQ(output.find("Assertion"), std::string::npos) << output;
}

// Every city block is read at start-up, but only an interior enters at a file's entry level: a city block
// whose entry level is past its last level (one stray byte) starts the program as any other.
TEST(Program, ACityBlockEnteringPastItsLastLevelStillStarts)
{
	TestKit::StartUpFolders folders;
	folders.installation.files["EQBD1A.MIF"] = TestKit::asString(
	    TestKit::MifWriter(20, 20).setEntryLevel(3).addLevel(TestKit::MifWriter::Level().addText("NAME", "EQBD1A.MIF")).build());
	std::string error;
	ASSERT_TRUE(folders.write(false, &error)) << error;

	std::string output;
	EXPECT_EQ(runUntilSigterm(folders, output), 0) << output;
	EXPECT_NE(output.find("] Initializing physics with"), std::string::npos) << output;
	EXPECT_EQ(output.find("Error: "), std::string::npos) << output;
}
