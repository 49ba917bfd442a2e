#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "gtest/gtest.h"

#include "kit/TempDirectory.h"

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
	// folders searched (the default relative ones from the program's folder; this home has no Steam), the end.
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
		"] Error: No installation of the original game was found.",
		"] Error: Couldn't init Game instance. Closing.\n",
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

TEST(Program, FindsTheGameAndRotatesLogs)
{
	TestKit::TempDirectory temp;
	fs::create_directories(temp.file("home"));
	temp.writeFile("game/ACD.EXE", "MZ");
	temp.writeFile("game/A.EXE", "MZ");
	temp.writeFile("config/Greyvault/options/options-changes.txt", "[Misc]\nDovraPaths=" + temp.file("missing") + "," + temp.file("game") + "\n");

	const std::string logFolder = temp.file("config/Greyvault/log/");
	for (int i = 0; i < 10; i++)
	{
		const std::string path = temp.writeFile("config/Greyvault/log/old" + std::to_string(i) + ".txt", "x");
		fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(10 + i));
	}

	EXPECT_EQ(runProgram(temp), 0) << readFile(temp.file("output.txt"));

	// The oldest of ten was deleted before the new log was made.
	EXPECT_EQ(listFolder(logFolder).size(), 10u);
	EXPECT_FALSE(fs::exists(logFolder + "old9.txt"));
	EXPECT_TRUE(fs::exists(logFolder + "old8.txt"));

	const std::string log = readFile(findNewLog(logFolder));
	EXPECT_NE(log.find("] Reading changes \"" + temp.file("config/Greyvault/options/options-changes.txt") + "\".\n"), std::string::npos) << log;
	EXPECT_NE(log.find("] CD version assets found in \"" + temp.file("game") + "\".\n"), std::string::npos) << log;
	EXPECT_EQ(log.find("Error"), std::string::npos) << log;
	EXPECT_EQ(log.find("Warning"), std::string::npos) << log;
}
