#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "gmock/gmock.h"
#include "gtest/gtest.h"

#include "debug/Debug.h"
#include "debug/FatalCleanup.h"
#include "debug/ThreadLogHold.h"
#include "kit/CommandRun.h"
#include "kit/TempDirectory.h"
#include "kit/TestPatterns.h"
#include "kit/XvfbServer.h"

namespace
{
	namespace fs = std::filesystem;

	std::vector<fs::path> listFolder(const std::string &folder)
	{
		std::vector<fs::path> paths;
		for (const fs::directory_entry &entry : fs::directory_iterator(folder))
		{
			paths.push_back(entry.path());
		}

		return paths;
	}

	std::string readFile(const fs::path &path)
	{
		std::ifstream ifs(path, std::ios::binary);
		return std::string(std::istreambuf_iterator<char>(ifs), std::istreambuf_iterator<char>());
	}

	std::string lastLine(const std::string &text)
	{
		if (text.empty())
		{
			return text;
		}

		const size_t end = text.size() - 1; // Skip the final line feed.
		const size_t start = text.rfind('\n', end - 1);
		return text.substr((start == std::string::npos) ? 0 : (start + 1));
	}

	// Makes a file whose last-write time is the given number of hours before now.
	void makeAgedEntry(const std::string &path, int hoursAgo, bool isFolder = false)
	{
		if (isFolder)
		{
			fs::create_directories(path);
		}
		else
		{
			std::ofstream(path) << "x";
		}

		fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(hoursAgo));
	}

	std::string findLogFile(const std::string &folder)
	{
		for (const fs::path &path : listFolder(folder))
		{
			if (path.filename().string().rfind("log ", 0) == 0)
			{
				return path.string();
			}
		}

		return std::string();
	}
}

TEST(Debug, ShorterPathKeepsTheLastTwoParts)
{
	struct Case { const char *path; const char *expected; };
	const Case cases[] =
	{
		{ "components/debug/Debug.cpp", "debug/Debug.cpp" },
		{ "C:\\code\\src\\Game\\Game.cpp", "Game/Game.cpp" },
		{ "C:\\code/src\\Game/Game.cpp", "Game/Game.cpp" },
		{ "Debug.cpp", "Debug.cpp" },
		{ "", "" },
		{ "a/b/", "b/" },
		{ "/x", "/x" },
		{ "a//b", "/b" },
		{ "../../x/y.cpp", "x/y.cpp" },
		{ "../y.cpp", "../y.cpp" },
	};

	for (const Case &c : cases)
	{
		EXPECT_EQ(Debug::getShorterPath(c.path), c.expected) << c.path;
	}
}

TEST(Debug, OutputLineFormat)
{
	EXPECT_EQ(Debug::makeOutputString("src/Game/Game.cpp", 42, Debug::MessagePrefixError, "Broken."), "[Game/Game.cpp(42)] Error: Broken.\n");
	EXPECT_EQ(Debug::makeOutputString("a/b.cpp", -3, Debug::MessagePrefixLog, ""), "[a/b.cpp(-3)] \n");
	EXPECT_EQ(Debug::makeOutputString("a/b.cpp", 1, Debug::MessagePrefixWarning, "two\nlines"), "[a/b.cpp(1)] Warning: two\nlines\n");
	EXPECT_EQ(Debug::makeOutputString("a/b.cpp", 1, Debug::MessagePrefixAssert, "100% sure"), "[a/b.cpp(1)] Assertion failed: 100% sure\n");
}

namespace
{
	// The letters of a UTF-8 text: every byte but a continuation byte begins one.
	int countLetters(const std::string &text)
	{
		return static_cast<int>(std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
	}

	std::string repeat(const std::string &text, int count)
	{
		std::string result;
		for (int i = 0; i < count; i++)
		{
			result += text;
		}

		return result;
	}
}

// The box's lines hold at most 80 letters, counted as UTF-8 characters: a path with letters beyond ASCII is wrapped
// where an ASCII one of as many letters is, and no character's bytes are parted.
TEST(Debug, MessageBoxTextIsWrappedByCharacters)
{
	struct Case
	{
		const char *name;
		std::string text;
		std::string wrapped;
	};

	const std::string words70 = repeat("abcdefg ", 8) + "abcdef"; // 70 letters.
	const Case cases[] =
	{
		{ "short", "Short.", "Short." },
		{ "empty", "", "" },
		{ "80 letters stay one line", std::string(80, 'a'), std::string(80, 'a') },
		{ "a word too long is cut", std::string(100, 'a'), std::string(80, 'a') + "\n" + std::string(20, 'a') },
		{ "at the last space", words70 + " abcdefghijkl", words70 + "\nabcdefghijkl" },
		{ "a space after 80 letters", std::string(80, 'a') + " b", std::string(80, 'a') + "\nb" },
		{ "line feeds stay", "first line\nsecond line", "first line\nsecond line" },
		{ "each line on its own", std::string(50, 'a') + "\n" + std::string(50, 'b') + " c",
			std::string(50, 'a') + "\n" + std::string(50, 'b') + " c" },
		{ "two-byte letters", repeat("\xC3\xA9", 100), repeat("\xC3\xA9", 80) + "\n" + repeat("\xC3\xA9", 20) },
		{ "two-byte letters at an odd byte", "a" + repeat("\xC3\xA9", 100), "a" + repeat("\xC3\xA9", 79) + "\n" + repeat("\xC3\xA9", 21) },
		{ "71 letters of 141 bytes", repeat("\xC3\xA4", 50) + " " + repeat("\xC3\xB6", 20), repeat("\xC3\xA4", 50) + " " + repeat("\xC3\xB6", 20) },
		{ "three-byte letters", "/" + repeat("\xE2\x82\xAC", 85), "/" + repeat("\xE2\x82\xAC", 79) + "\n" + repeat("\xE2\x82\xAC", 6) },
		{ "four-byte letters", repeat("\xF0\x9F\x98\x80", 81), repeat("\xF0\x9F\x98\x80", 80) + "\n" + "\xF0\x9F\x98\x80" },
		{ "a path with spaces", "Could not save to \"/home/zo\xC3\xAB/Spiele/\xC3\x84rger mit \xC3\x96len/" + repeat("\xC3\xBC", 40) + "/options-changes.txt\": No space left.",
			"Could not save to \"/home/zo\xC3\xAB/Spiele/\xC3\x84rger mit\n\xC3\x96len/" + repeat("\xC3\xBC", 40) +
				"/options-changes.txt\": No space\nleft." },
	};

	for (const Case &c : cases)
	{
		const std::string wrapped = Debug::wrapMessageBoxText(c.text);
		EXPECT_EQ(wrapped, c.wrapped) << c.name;

		size_t lineStart = 0;
		while (lineStart <= wrapped.size())
		{
			const size_t lineEnd = std::min(wrapped.find('\n', lineStart), wrapped.size());
			const std::string line = wrapped.substr(lineStart, lineEnd - lineStart);
			EXPECT_LE(countLetters(line), 80) << c.name << ": " << line;
			EXPECT_TRUE(line.empty() || ((static_cast<unsigned char>(line.front()) & 0xC0) != 0x80)) << c.name << ": " << line;
			lineStart = lineEnd + 1;
		}
	}
}

// The box is the player's: it leads with the message, which says what to do, without the log's source prefix; the
// log's line keeps it.
TEST(Debug, MessageBoxTextLeadsWithTheMessage)
{
	// A file it sends the player to follows on a line of its own.
	const std::string advice = "No installation of the original game was found. Add the folder holding A.EXE or ACD.EXE to DovraPaths "
	                           "(section [Misc]) in the options file:";
	EXPECT_EQ(Debug::makeMessageBoxText(Debug::MessagePrefixError, "Couldn't init Game instance. Closing. " + advice,
	                                    "/home/me/.config/Greyvault/options/options-changes.txt"),
	          "Couldn't init Game instance. Closing. No installation of the original game was\n"
	          "found. Add the folder holding A.EXE or ACD.EXE to DovraPaths (section [Misc]) in\n"
	          "the options file:\n"
	          "/home/me/.config/Greyvault/options/options-changes.txt");

	// A failed assertion says so; the box's title already says it is an error.
	EXPECT_EQ(Debug::makeMessageBoxText(Debug::MessagePrefixAssert, "Index in range."), "Assertion failed: Index in range.");
	EXPECT_EQ(Debug::makeMessageBoxText(Debug::MessagePrefixError, "Broken."), "Broken.");

	// With a log open, the box names its file, which holds the lines before the error and where it was raised.
	TestKit::TempDirectory temp;
	ASSERT_TRUE(Debug::init(temp.file("log/").c_str()));
	const std::string logPath = Log::pathBuffer;
	const std::string text = Debug::makeMessageBoxText(Debug::MessagePrefixError, "Broken.");
	Debug::shutdown();
	ASSERT_FALSE(logPath.empty());
	// The path follows on lines of its own, broken only after a '/'.
	const std::string lead = "Broken.\n\nThe log holds the details:\n";
	ASSERT_EQ(text.substr(0, lead.size()), lead);
	std::string shownPath = text.substr(lead.size());
	for (size_t lineFeed = shownPath.find('\n'); lineFeed != std::string::npos; lineFeed = shownPath.find('\n', lineFeed))
	{
		EXPECT_EQ(shownPath[lineFeed - 1], '/') << text;
		shownPath.erase(lineFeed, 1);
	}

	EXPECT_EQ(shownPath, logPath);
}

// The log's path begins a line of its own and is broken only after a '/', so that a player can copy it: its spaces
// don't break it, a folder name longer than a line stays whole, and lengths count UTF-8 characters.
TEST(Debug, MessageBoxShowsTheLogsPathBrokenOnlyAfterSlashes)
{
	struct Case
	{
		const char *name;
		std::string path;
		std::string shown;
	};

	const std::string logName = "log 12`34`56 +0000 01-02-2025.txt";
	const std::string zoe = "/home/zo\xC3\xAB/";
	const std::string manyFolders = ".local/share/Greyvault/kept/in/folders/within/folders/within/folders/log/";
	const Case cases[] = {
		{ "short", "/home/me/.local/share/Greyvault/log/" + logName, "/home/me/.local/share/Greyvault/log/" + logName },
		{ "80 letters", "/" + std::string(45, 'a') + "/" + logName, "/" + std::string(45, 'a') + "/" + logName },
		{ "81 letters", "/" + std::string(46, 'a') + "/" + logName, "/" + std::string(46, 'a') + "/\n" + logName },
		{ "many folders", "/mnt/storage/shared/families/the-longer-household-name/players/second-player/" + manyFolders + logName,
		  "/mnt/storage/shared/families/the-longer-household-name/players/second-player/\n" + manyFolders + "\n" + logName },
		{ "a folder longer than a line", "/home/me/" + std::string(90, 'x') + "/log/" + logName,
		  "/home/me/\n" + std::string(90, 'x') + "/\nlog/" + logName },
		{ "a file name longer than a line", "/home/me/" + std::string(85, 'y'), "/home/me/\n" + std::string(85, 'y') },
		{ "no slash in the first line", std::string(85, 'z') + "/a.txt", std::string(85, 'z') + "/\na.txt" },
		{ "74 letters of 105 bytes", zoe + repeat("\xC3\xBC", 30) + "/" + logName, zoe + repeat("\xC3\xBC", 30) + "/" + logName },
		{ "letters beyond ASCII", zoe + "Spiele/\xC3\x84rger mit \xC3\x96len/" + repeat("\xC3\xBC", 40) + "/" + logName,
		  zoe + "Spiele/\xC3\x84rger mit \xC3\x96len/" + repeat("\xC3\xBC", 40) + "/\n" + logName },
	};

	for (const Case &c : cases)
	{
		ASSERT_LT(c.path.size(), sizeof(Log::pathBuffer)) << c.name;
		std::snprintf(Log::pathBuffer, sizeof(Log::pathBuffer), "%s", c.path.c_str());
		const std::string text = Debug::makeMessageBoxText(Debug::MessagePrefixError, "Broken.");
		EXPECT_EQ(text, "Broken.\n\nThe log holds the details:\n" + c.shown) << c.name;
	}

	Log::pathBuffer[0] = '\0';
}

// A file the message sends the player to is shown as the log is: its path on lines of its own after the message,
// broken only after a '/', never inside a name and not at its spaces, before the log's lines. The log's line names the
// file in quotes after the message.
TEST(Debug, MessageBoxShowsTheFileAMessageNamesBrokenOnlyAfterSlashes)
{
	struct Case
	{
		const char *name;
		std::string path;
		std::string shown;
	};

	const std::string options = ".config/Greyvault/options/options-changes.txt";
	const Case cases[] = {
		{ "short", "/home/me/" + options, "/home/me/" + options },
		{ "a long home", "/home/" + std::string(40, 'a') + "/" + options,
		  "/home/" + std::string(40, 'a') + "/.config/Greyvault/options/\noptions-changes.txt" },
		{ "spaces", "/home/zo\xC3\xAB/Meine Spiele/\xC3\x84rger mit \xC3\x96len/" + repeat("\xC3\xBC", 20) + "/" + options,
		  "/home/zo\xC3\xAB/Meine Spiele/\xC3\x84rger mit \xC3\x96len/" + repeat("\xC3\xBC", 20) +
		      "/.config/Greyvault/\noptions/options-changes.txt" },
	};

	const std::string message = "No installation of the original game was found. Add the folder holding A.EXE or ACD.EXE to DovraPaths "
	                            "(section [Misc]) in the options file:";
	const std::string wrapped = Debug::wrapMessageBoxText(message);
	const std::string logPath = "/home/me/.local/share/Greyvault/log/log 12`34`56 +0000 01-02-2025.txt";
	for (const Case &c : cases)
	{
		SCOPED_TRACE(c.name);
		EXPECT_EQ(Debug::makeMessageBoxText(Debug::MessagePrefixError, message, c.path), wrapped + "\n" + c.shown);
		EXPECT_EQ(Debug::appendFilePath(message, c.path), message + " \"" + c.path + "\"");

		std::snprintf(Log::pathBuffer, sizeof(Log::pathBuffer), "%s", logPath.c_str());
		EXPECT_EQ(Debug::makeMessageBoxText(Debug::MessagePrefixError, message, c.path),
		          wrapped + "\n" + c.shown + "\n\nThe log holds the details:\n" + logPath);
		Log::pathBuffer[0] = '\0';
	}
}

TEST(Debug, StringFormatIsNeverCut)
{
	const std::string longText(10000, 'q');
	const std::string formatted = Debug::stringFormat("<%s|%d>", longText.c_str(), 7);
	EXPECT_EQ(formatted.size(), longText.size() + 4);
	EXPECT_EQ(formatted, "<" + longText + "|7>");
	EXPECT_EQ(Debug::stringFormat("100%%"), "100%");
	EXPECT_EQ(Debug::stringFormat("%d, %d", 3, -4), "3, -4");
}

TEST(Debug, PlainMessagesAreNotFormats)
{
	const std::string written = TestKit::captureStderr([]() { DebugLogWarning("50% %s %d"); });
	EXPECT_TRUE(written.find("] Warning: 50% %s %d\n") != std::string::npos) << written;
}

// Switched off, log, warning and error lines are neither formatted nor written; a fatal line still is.
TEST(Debug, LogLinesCanBeSwitchedOffButNotFatalOnes)
{
	int messagesBuilt = 0;
	const auto message = [&messagesBuilt]()
	{
		messagesBuilt++;
		return std::string("built");
	};

	Debug::setLogLinesEnabled(false);
	const std::string silent = TestKit::captureStderr([&]()
	{
		DebugLog(message());
		DebugLogWarning(message());
		DebugLogErrorFormat("error %s", message().c_str());
	});
	Debug::setLogLinesEnabled(true);
	EXPECT_EQ(silent, "");
	EXPECT_EQ(messagesBuilt, 0);

	const std::string written = TestKit::captureStderr([]() { DebugLogError("back"); });
	EXPECT_NE(written.find("] Error: back\n"), std::string::npos) << written;

	EXPECT_EXIT(
		{
			Debug::setMessageBoxEnabled(false);
			Debug::setLogLinesEnabled(false);
			DebugCrash("Still said.");
		},
		testing::ExitedWithCode(1), R"(\] Error: Still said\.)");
}

// Held lines wait for their hold: taken, they are the holder's to write or drop; not taken, they are written when
// the hold ends, an exception's way out included. An inner hold's lines go to the outer one, and another thread's
// lines are written at once.
TEST(Debug, HeldLinesAreWrittenAtTheEndUnlessTaken)
{
	std::string taken;
	std::string innerTaken;
	const std::string written = TestKit::captureStderr([&]()
	{
		{
			Debug::ThreadLogHold hold;
			EXPECT_TRUE(Debug::areLogLinesEnabled());
			DebugLogError("taken");
			std::thread([]() { DebugLogError("other thread"); }).join();
			taken = hold.take();
			{
				Debug::ThreadLogHold inner;
				DebugLogWarning("inner taken");
				innerTaken = inner.take();
				DebugLog("inner kept");
			}

			DebugLog("kept");
			const std::string kept = hold.take();
			EXPECT_TRUE(std::regex_match(kept, std::regex(R"(\[debug/DebugTest\.cpp\(\d+\)\] inner kept\n\[debug/DebugTest\.cpp\(\d+\)\] kept\n)")))
			    << kept;
			DebugLog("written at the end");
		}

		EXPECT_THROW(
		    {
			    Debug::ThreadLogHold hold;
			    DebugLog("written on the way out");
			    throw std::runtime_error("thrown");
		    },
		    std::runtime_error);
		DebugLog("after");
	});

	EXPECT_TRUE(std::regex_match(taken, std::regex(R"(\[debug/DebugTest\.cpp\(\d+\)\] Error: taken\n)"))) << taken;
	EXPECT_TRUE(std::regex_match(innerTaken, std::regex(R"(\[debug/DebugTest\.cpp\(\d+\)\] Warning: inner taken\n)"))) << innerTaken;
	const std::string expected[] = { "] Error: other thread\n", "] written at the end\n", "] written on the way out\n", "] after\n" };
	size_t position = 0;
	for (const std::string &line : expected)
	{
		const size_t found = written.find(line, position);
		ASSERT_NE(found, std::string::npos) << line << "\n" << written;
		position = found + line.size();
	}

	EXPECT_EQ(position, written.size()) << written;
}

// The test kit's capture of the log ends even when the code under it throws; a capture left on would make
// the next one end the program.
TEST(Debug, LogCaptureEndsWhenTheCodeThrows)
{
	EXPECT_THROW(TestKit::captureStderr([]()
	{
		DebugLog("before");
		throw std::runtime_error("thrown");
	}), std::runtime_error);

	EXPECT_EQ(TestKit::captureStderr([]() { std::fputs("after\n", stderr); }), "after\n");
}

// A capture keeps what it takes in a file without a name: nothing is left behind however the process ends, a fatal
// error under the capture included.
TEST(Debug, LogCaptureLeavesNoFile)
{
	struct stat captured = {};
	int statResult = -1;
	const std::string written = TestKit::captureStderr(
	    [&]()
	    {
		    statResult = fstat(STDERR_FILENO, &captured);
		    DebugLog("captured");
	    });

	ASSERT_EQ(statResult, 0);
	EXPECT_TRUE(S_ISREG(captured.st_mode));
	EXPECT_EQ(captured.st_nlink, 0u);
	EXPECT_NE(written.find("] captured\n"), std::string::npos) << written;
}

TEST(Debug, InitRejectsEmptyFolder)
{
	bool initialized = true;
	EXPECT_EQ(TestKit::captureStderr([&]() { initialized = Debug::init(""); }), "Can't init debug logging with empty directory.\n");
	EXPECT_FALSE(initialized);
}

TEST(Debug, LogFileNameAndLinesBeforeAndAfter)
{
	TestKit::TempDirectory temp;
	const std::string folder = temp.file("nested/log/");

	DebugLog("before init");
	ASSERT_TRUE(Debug::init(folder.c_str()));
	const std::string logPath = Log::pathBuffer;
	DebugLog("during");
	Debug::shutdown();
	DebugLog("after shutdown");

	EXPECT_EQ(std::string(Log::pathBuffer), "");

	// "log HH`MM`SS +0000 MM-DD-YYYY.txt" in the given folder.
	const std::regex namePattern(R"(log \d\d`\d\d`\d\d \+0000 \d\d-\d\d-\d{4}\.txt)");
	ASSERT_EQ(logPath.rfind(folder, 0), 0u);
	EXPECT_TRUE(std::regex_match(logPath.substr(folder.size()), namePattern)) << logPath;

	const std::string contents = readFile(logPath);
	EXPECT_EQ(contents.find("before init"), std::string::npos);
	EXPECT_EQ(contents.find("after shutdown"), std::string::npos);
	EXPECT_NE(contents.find("] during\n"), std::string::npos);
}

TEST(Debug, LogNameUsesUtcTime)
{
	// The log's own clock: std::time reads a coarser one, which can still show the second before.
	const auto now = []() { return std::chrono::system_clock::to_time_t(std::chrono::system_clock::now()); };
	TestKit::TempDirectory temp;
	const std::time_t before = now();
	ASSERT_TRUE(Debug::init(temp.getPath().c_str()));
	const std::time_t after = now();
	const std::string name = fs::path(Log::pathBuffer).filename().string();
	Debug::shutdown();

	std::set<std::string> acceptable;
	for (std::time_t t = before; t <= after; t++)
	{
		std::tm utc;
		gmtime_r(&t, &utc);
		char text[256];
		std::strftime(text, sizeof(text), "log %H`%M`%S %z %m-%d-%Y.txt", &utc);
		acceptable.insert(text);
	}

	EXPECT_TRUE(acceptable.count(name) == 1) << name;
}

TEST(Debug, RotationDeletesAtMostTheOldestEntry)
{
	struct Case { int fileCount; int expectedAfter; };
	const Case cases[] = { { 0, 1 }, { 9, 10 }, { 10, 10 }, { 12, 12 }, { 15, 15 } };

	for (const Case &c : cases)
	{
		TestKit::TempDirectory temp;
		for (int i = 0; i < c.fileCount; i++)
		{
			makeAgedEntry(temp.file("old" + std::to_string(i) + ".txt"), 100 + i);
		}

		ASSERT_TRUE(Debug::init(temp.getPath().c_str()));
		Debug::shutdown();

		const std::vector<fs::path> entries = listFolder(temp.getPath());
		EXPECT_EQ(static_cast<int>(entries.size()), c.expectedAfter) << c.fileCount;
		if (c.fileCount >= 10)
		{
			// The oldest file is the one with the largest age.
			EXPECT_FALSE(fs::exists(temp.file("old" + std::to_string(c.fileCount - 1) + ".txt")));
			EXPECT_TRUE(fs::exists(temp.file("old" + std::to_string(c.fileCount - 2) + ".txt")));
		}
	}
}

TEST(Debug, RotationTieGoesToTheFirstListed)
{
	TestKit::TempDirectory temp;
	const auto tieTime = fs::file_time_type::clock::now() - std::chrono::hours(500);
	for (int i = 0; i < 10; i++)
	{
		const std::string path = temp.file("f" + std::to_string(i));
		std::ofstream(path) << "x";
		fs::last_write_time(path, (i < 3) ? tieTime : (tieTime + std::chrono::hours(1 + i)));
	}

	fs::path firstTied;
	for (const fs::path &path : listFolder(temp.getPath()))
	{
		const std::string name = path.filename().string();
		if ((name == "f0") || (name == "f1") || (name == "f2"))
		{
			firstTied = path;
			break;
		}
	}

	ASSERT_TRUE(Debug::init(temp.getPath().c_str()));
	Debug::shutdown();

	EXPECT_FALSE(fs::exists(firstTied));
	int remainingTied = 0;
	for (const char *name : { "f0", "f1", "f2" })
	{
		remainingTied += fs::exists(temp.file(name)) ? 1 : 0;
	}

	EXPECT_EQ(remainingTied, 2);
}

TEST(Debug, RotationChoosesAnOldFolder)
{
	// An empty folder older than every file is removed.
	{
		TestKit::TempDirectory temp;
		for (int i = 0; i < 10; i++)
		{
			makeAgedEntry(temp.file("f" + std::to_string(i)), 10 + i);
		}

		makeAgedEntry(temp.file("oldest"), 1000, true);
		ASSERT_TRUE(Debug::init(temp.getPath().c_str()));
		Debug::shutdown();
		EXPECT_FALSE(fs::exists(temp.file("oldest")));
		EXPECT_EQ(listFolder(temp.getPath()).size(), 11u);
	}

	// A non-empty one can't be removed: the error is logged and no file is deleted.
	{
		TestKit::TempDirectory temp;
		for (int i = 0; i < 10; i++)
		{
			makeAgedEntry(temp.file("f" + std::to_string(i)), 10 + i);
		}

		fs::create_directories(temp.file("oldest"));
		makeAgedEntry(temp.file("oldest/inner"), 5);
		fs::last_write_time(temp.file("oldest"), fs::file_time_type::clock::now() - std::chrono::hours(1000));

		bool initialized = false;
		const std::string written = TestKit::captureStderr([&]()
		{
			initialized = Debug::init(temp.getPath().c_str());
			Debug::shutdown();
		});

		ASSERT_TRUE(initialized) << written;
		EXPECT_TRUE(fs::exists(temp.file("oldest/inner")));
		EXPECT_EQ(listFolder(temp.getPath()).size(), 12u);
		EXPECT_NE(written.find("] Error deleting oldest file \"" + temp.file("oldest") + "\": "), std::string::npos) << written;
	}
}

TEST(Debug, SameSecondStartsShareTheFileAndTruncate)
{
	TestKit::TempDirectory temp;
	std::string firstPath, secondPath;
	for (int attempt = 0; attempt < 5; attempt++)
	{
		ASSERT_TRUE(Debug::init(temp.getPath().c_str()));
		firstPath = Log::pathBuffer;
		DebugLog("first run");
		Debug::shutdown();

		ASSERT_TRUE(Debug::init(temp.getPath().c_str()));
		secondPath = Log::pathBuffer;
		Debug::shutdown();
		if (firstPath == secondPath)
		{
			break; // Both starts fell in the same second.
		}
	}

	ASSERT_EQ(firstPath, secondPath);
	EXPECT_EQ(readFile(secondPath), "");
}

TEST(Debug, ConcurrentLinesStayWhole)
{
	TestKit::TempDirectory temp;
	ASSERT_TRUE(Debug::init(temp.getPath().c_str()));
	const std::string logPath = Log::pathBuffer;

	constexpr int THREAD_COUNT = 8;
	constexpr int LINES_PER_THREAD = 500;
	TestKit::captureStderr([]()
	{
		std::vector<std::thread> threads;
		for (int t = 0; t < THREAD_COUNT; t++)
		{
			threads.emplace_back([t]()
			{
				const std::string payload(40 + t * 7, static_cast<char>('a' + t));
				for (int i = 0; i < LINES_PER_THREAD; i++)
				{
					DebugLogFormat("T%d %d %s", t, i, payload.c_str());
				}
			});
		}

		for (std::thread &thread : threads)
		{
			thread.join();
		}
	});

	Debug::shutdown();

	const std::regex linePattern(R"(\[debug/DebugTest\.cpp\(\d+\)\] T(\d) (\d+) ([a-h]+))");
	std::ifstream ifs(logPath);
	std::string line;
	int lineCount = 0;
	while (std::getline(ifs, line))
	{
		std::smatch match;
		ASSERT_TRUE(std::regex_match(line, match, linePattern)) << line;
		const int t = std::stoi(match[1]);
		EXPECT_EQ(match[3].str(), std::string(40 + t * 7, static_cast<char>('a' + t)));
		lineCount++;
	}

	EXPECT_EQ(lineCount, THREAD_COUNT * LINES_PER_THREAD);
}

using DebugDeathTest = testing::Test;

// The fatal line reaches stderr and ends the log file; the process exits with status 1.
TEST_F(DebugDeathTest, FatalPathsWriteTheirExactLine)
{

	struct Case
	{
		void (*fail)();
		const char *expectedMessage;
	};

	const Case cases[] =
	{
		{ []() { DebugCrash("Broken 100%."); }, "Error: Broken 100%." },
		{ []() { DebugCrashFormat("Bad value %d in %s.", 7, "X"); }, "Error: Bad value 7 in X." },
		{ []() { const int index = 3; DebugAssert(index < 2); }, "Error: Assertion failed: index < 2" },
		{ []() { DebugAssertIndex(5, 5); }, "Error: Index '5' out of bounds." },
		{ []() { DebugAssertIndex(-1, 5); }, "Error: Index '-1' out of bounds." },
		{ []() { DebugAssertMsg(false, "Not this."); }, "Assertion failed: Not this." },
		{ []() { DebugAssertMsgFormat(false, "Value %d.", 9); }, "Assertion failed: Value 9." },
	};

	for (const Case &c : cases)
	{
		TestKit::TempDirectory temp;
		const std::string escaped = TestKit::escapeRegex(c.expectedMessage);

		const std::string stderrPattern = std::string(R"(\[debug/DebugTest\.cpp\([0-9]+\)\] )") + escaped;
		EXPECT_EXIT(
			{
				Debug::setMessageBoxEnabled(false);
				if (!Debug::init(temp.getPath().c_str()))
				{
					std::exit(5);
				}

				DebugLog("a line before");
				c.fail();
			},
			testing::ExitedWithCode(1), stderrPattern);

		const std::string logText = readFile(findLogFile(temp.getPath()));
		const std::string last = lastLine(logText);
		EXPECT_TRUE(std::regex_match(last, std::regex(R"(\[debug/DebugTest\.cpp\([0-9]+\)\] )" + escaped + "\n"))) << last;
		EXPECT_NE(logText.find("] a line before\n"), std::string::npos);
	}
}

TEST_F(DebugDeathTest, TwoThreadsFailingTogetherEndTheProcessOnce)
{
	TestKit::TempDirectory temp;
	EXPECT_EXIT(
		{
			Debug::setMessageBoxEnabled(false);
			Debug::init(temp.getPath().c_str());
			std::thread other([]() { DebugCrash("Second thread."); });
			DebugCrash("First thread.");
		},
		testing::ExitedWithCode(1), "thread\\.");

	const std::string last = lastLine(readFile(findLogFile(temp.getPath())));
	EXPECT_TRUE((last.find("Error: First thread.") != std::string::npos) || (last.find("Error: Second thread.") != std::string::npos)) << last;
}

// The clean-up runs after the fatal line and before the exit; a fatal error inside it skips the rest of it, the
// process still ending with status 1 instead of waiting for itself, and a removed clean-up doesn't run.
TEST_F(DebugDeathTest, FatalCleanUpRunsOnceAfterTheLine)
{
	struct Case
	{
		const char *name;
		void (*install)();
		std::vector<std::string> expectedTail;
		bool failsOnAnotherThread = false;
	};

	const Case cases[] =
	{
		{ "runs", []() { Debug::setFatalCleanup([]() { DebugLog("cleaning up"); }); },
			{ "] Error: The failure.\n", "] cleaning up\n" } },
		{ "fails inside", []()
			{
				Debug::setFatalCleanup([]()
				{
					DebugLog("cleaning up");
					DebugCrash("Clean-up failed.");
				});
			},
			{ "] Error: The failure.\n", "] cleaning up\n", "] Error: Clean-up failed.\n" } },
		{ "removed", []()
			{
				Debug::setFatalCleanup([]() { DebugLog("cleaning up"); });
				Debug::setFatalCleanup(nullptr);
			},
			{ "] a line before\n", "] Error: The failure.\n" } },
		// The clean-up touches what the thread that set it owns (the sound device would join the very thread
		// that failed): another thread's failure ends the process without it.
		{ "another thread", []() { Debug::setFatalCleanup([]() { DebugLog("cleaning up"); }); },
			{ "] a line before\n", "] Error: The failure.\n" }, true },
	};

	for (const Case &c : cases)
	{
		TestKit::TempDirectory temp;
		EXPECT_EXIT(
			{
				Debug::setMessageBoxEnabled(false);
				if (!Debug::init(temp.getPath().c_str()))
				{
					std::exit(5);
				}

				DebugLog("a line before");
				c.install();
				if (c.failsOnAnotherThread)
				{
					std::thread([]() { DebugCrash("The failure."); }).join();
				}

				DebugCrash("The failure.");
			},
			testing::ExitedWithCode(1), "The failure\\.")
			<< c.name;

		// Each expected line in order, the last one ending the log.
		const std::string logText = readFile(findLogFile(temp.getPath()));
		size_t position = 0;
		for (const std::string &line : c.expectedTail)
		{
			const size_t found = logText.find(line, position);
			ASSERT_NE(found, std::string::npos) << c.name << ": " << line << "\n" << logText;
			position = found + line.size();
		}

		EXPECT_EQ(position, logText.size()) << c.name << "\n" << logText;
	}
}

// A fatal error ends the thread's holds: their lines are written before the fatal line, and the clean-up's after it
// (the reason a save failed), whatever the thread was holding back.
TEST_F(DebugDeathTest, FatalErrorWritesHeldLinesAndTheCleanUpsLines)
{
	TestKit::TempDirectory temp;
	EXPECT_EXIT(
		{
			Debug::setMessageBoxEnabled(false);
			if (!Debug::init(temp.getPath().c_str()))
			{
				std::exit(5);
			}

			Debug::setFatalCleanup([]() { DebugLogError("Couldn't save."); });
			Debug::ThreadLogHold hold;
			DebugLog("held");
			Debug::ThreadLogHold inner;
			DebugLog("held inside");
			DebugCrash("The failure.");
		},
		testing::ExitedWithCode(1), "held\n.*held inside\n.*The failure\\.\n.*Error: Couldn't save\\.");

	const std::string logText = readFile(findLogFile(temp.getPath()));
	EXPECT_TRUE(std::regex_search(logText, std::regex(R"(\] held\n.*\] held inside\n.*\] Error: The failure\.\n.*\] Error: Couldn't save\.\n$)")))
	    << logText;
}

namespace
{
	MATCHER_P(HoldsOnce, part, "holds \"" + std::string(part) + "\" once")
	{
		return TestKit::countOccurrences(arg, part) == 1;
	}
} // namespace

// A test that captures stderr and meets a fatal error ends its program before the capture is read. The fatal path's
// lines (the fatal line, the clean-up's) still reach the stderr the process was given, once, whether the death
// test's process is forked or started afresh.
TEST_F(DebugDeathTest, AFatalErrorUnderACaptureStillReachesTheOutput)
{
	struct Case
	{
		const char *style;
		bool isCaptured;
	};

	const Case cases[] = { { "fast", true }, { "threadsafe", true }, { "fast", false }, { "threadsafe", false } };
	const std::string style = GTEST_FLAG_GET(death_test_style);
	for (const Case &c : cases)
	{
		GTEST_FLAG_SET(death_test_style, c.style);
		EXPECT_EXIT(
		    {
			    Debug::setMessageBoxEnabled(false);
			    Debug::setFatalCleanup([]() { DebugLogError("Couldn't save."); });
			    const auto fail = []()
			    {
				    DebugLog("captured before");
				    DebugCrash("The failure.");
			    };

			    if (c.isCaptured)
			    {
				    TestKit::captureStderr(fail);
			    }

			    fail();
		    },
		    testing::ExitedWithCode(1), testing::AllOf(HoldsOnce("] Error: The failure.\n"), HoldsOnce("] Error: Couldn't save.\n")))
		    << c.style << (c.isCaptured ? ", captured" : "");
	}

	GTEST_FLAG_SET(death_test_style, style);
}

// A fatal error from the exit that ends a fatal path (a static object's destructor that fails) ends the process
// rather than waiting for that very exit.
TEST_F(DebugDeathTest, AFatalErrorWhileExitingEndsTheProcess)
{
	EXPECT_EXIT(
		{
			Debug::setMessageBoxEnabled(false);
			// A hang fails this test with its own status instead of running into the suite's time limit.
			std::thread([]()
			{
				std::this_thread::sleep_for(std::chrono::seconds(60));
				std::fputs("Still running.\n", stderr);
				std::_Exit(7);
			}).detach();

			std::atexit([]() { DebugCrash("While exiting."); });
			DebugCrash("The failure.");
		},
		testing::ExitedWithCode(1), "The failure\\.\n.*While exiting\\.");
}

// A clean-up that never returns (here it joins a thread that fails meanwhile, which then waits for the process to
// end) holds the end back for a bounded time only: the process still ends with status 1, the log ending with the line.
TEST_F(DebugDeathTest, ACleanUpThatBlocksOnlyDelaysTheEnd)
{
	TestKit::TempDirectory temp;
	EXPECT_EXIT(
		{
			Debug::setMessageBoxEnabled(false);
			if (!Debug::init(temp.getPath().c_str()))
			{
				std::exit(5);
			}

			// A hang fails this test with its own status instead of running into the suite's time limit.
			std::thread([]()
			{
				std::this_thread::sleep_for(std::chrono::seconds(60));
				std::fputs("Still running.\n", stderr);
				std::_Exit(7);
			}).detach();

			std::atomic<bool> cleaningUp = false;
			std::thread joined([&cleaningUp]()
			{
				while (!cleaningUp)
				{
					std::this_thread::sleep_for(std::chrono::milliseconds(1));
				}

				DebugCrash("The joined thread failed.");
			});

			Debug::setFatalCleanup([&]()
			{
				cleaningUp = true;
				joined.join();
			});

			DebugCrash("The failure.");
		},
		testing::ExitedWithCode(1), "The failure\\.");

	const std::string last = lastLine(readFile(findLogFile(temp.getPath())));
	EXPECT_NE(last.find("] Error: The failure.\n"), std::string::npos) << last;
}

namespace
{
	// A fresh X display and a player who waits there for the fatal message box, then acts on it. The player starts
	// once the death test's process is forked (the statement calls enterDeathTest first), waiting meanwhile without
	// taking a lock: a fork while this thread allocates copies the allocator's lock as held, and the box's own
	// process, forked from that copy, then waits on it for ever.
	class DebugMessageBoxUnderXvfb : public testing::Test
	{
	protected:
		TestKit::XvfbServer server;
		TestKit::TempDirectory temp;
		std::string display;
		std::string forkedPath; // Holds the death test's process ID once it is forked.
		std::thread player;
		std::string windowLine; // The box's line of the window tree; empty until the box shows.

		void SetUp() override
		{
			ASSERT_TRUE(this->server.start(1600, 600));
			this->display = this->server.getDisplayName();
			this->forkedPath = this->temp.file("forked");
		}

		void TearDown() override
		{
			if (this->player.joinable())
			{
				this->player.join();
			}
		}

		// The window tree's line of the box, when it shows.
		std::string findBoxWindowLine() const
		{
			const std::string tree = TestKit::CommandRun::run("xwininfo", { "-display", this->display, "-root", "-tree" }, this->temp).output;
			const size_t title = tree.find("\"Greyvault Error\"");
			if (title == std::string::npos)
			{
				return std::string();
			}

			const size_t lineStart = tree.rfind('\n', title) + 1;
			return tree.substr(lineStart, tree.find('\n', title) - lineStart);
		}

		// Starts the player, who waits up to a minute for the box and then acts on its window.
		void startPlayer(std::function<void(const std::string &windowId)> act)
		{
			std::atomic<bool> waiting = false;
			this->player = std::thread([this, &waiting, act = std::move(act)]()
			{
				const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
				const char *forked = this->forkedPath.c_str();
				waiting = true;
				while ((access(forked, F_OK) != 0) && (std::chrono::steady_clock::now() < deadline))
				{
					std::this_thread::sleep_for(std::chrono::milliseconds(10));
				}

				while (std::chrono::steady_clock::now() < deadline)
				{
					const std::string line = this->findBoxWindowLine();
					if (!line.empty())
					{
						this->windowLine = line;
						const size_t idStart = line.find_first_not_of(' ');
						act(line.substr(idStart, line.find(' ', idStart) - idStart));
						return;
					}

					std::this_thread::sleep_for(std::chrono::milliseconds(100));
				}
			});

			while (!waiting)
			{
				std::this_thread::yield();
			}
		}

		void pressReturn(const std::string &windowId) const
		{
			TestKit::CommandRun::run("xdotool", { "windowfocus", "--sync", windowId, "key", "Return" }, this->temp, { "DISPLAY=" + this->display });
		}

		// First thing in the death test's process: tells the player, opens the log, and aims SDL at the display. A
		// process that hangs ends after a while, so that the hang fails the test rather than the suite's time limit.
		void enterDeathTest() const
		{
			if (std::FILE *file = std::fopen(this->forkedPath.c_str(), "w"))
			{
				std::fprintf(file, "%d", static_cast<int>(getpid()));
				std::fclose(file);
			}

			setenv("DISPLAY", this->display.c_str(), 1);
			setenv("SDL_VIDEODRIVER", "x11", 1);
			Debug::init(this->temp.getPath().c_str());
			std::thread([]()
			{
				std::this_thread::sleep_for(std::chrono::seconds(90));
				std::_Exit(7);
			}).detach();
		}

		// The box's width in pixels, from its line of the window tree ("... 400x150+0+0 ...").
		int getBoxWidth() const
		{
			std::smatch match;
			return std::regex_search(this->windowLine, match, std::regex(R"( (\d+)x\d+\+)")) ? std::stoi(match[1]) : 0;
		}
	};
}

// On an X display the fatal line shows in a message box titled "Greyvault Error", which holds the process until
// the player presses its button (here Return); then the process ends with status 1. The box shows the first fatal
// line whichever thread raised it, also when the clean-up fails or never returns.
TEST_F(DebugMessageBoxUnderXvfb, TheFatalLineShowsInAMessageBox)
{
	struct Case
	{
		const char *name;
		void (*fail)();
	};

	// The line is long enough for its box to be told from that of the clean-up's short one by its width.
	static constexpr char LINE[] = "Shown to the player, who reads it whole however the rest of the ending goes.";
	const Case cases[] =
	{
		{ "this thread", []() { DebugCrash(LINE); } },
		{ "another thread", []() { std::thread([]() { DebugCrash(LINE); }).join(); } },
		{ "clean-up fails", []()
			{
				Debug::setFatalCleanup([]() { DebugCrash("X."); });
				DebugCrash(LINE);
			} },
		{ "clean-up never returns", []()
			{
				Debug::setFatalCleanup([]()
				{
					for (;;)
					{
						std::this_thread::sleep_for(std::chrono::seconds(1));
					}
				});

				DebugCrash(LINE);
			} },
	};

	for (const Case &c : cases)
	{
		std::remove(this->forkedPath.c_str());
		this->windowLine.clear();
		this->startPlayer([this](const std::string &windowId)
		{
			TestKit::CommandRun::run("import", { "-display", this->display, "-window", "root", this->temp.file("box.png") }, this->temp);
			this->pressReturn(windowId);
		});

		EXPECT_EXIT(
			{
				this->enterDeathTest();
				c.fail();
			},
			testing::ExitedWithCode(1), TestKit::escapeRegex(std::string("Error: ") + LINE))
			<< c.name;
		this->player.join();

		if (this->windowLine.empty())
		{
			ADD_FAILURE() << c.name << ": no box showed.";
			continue;
		}

		EXPECT_GT(this->getBoxWidth(), 400) << c.name << ": " << this->windowLine;

		// The box stands out from the empty black screen.
		const std::string colors = TestKit::CommandRun::run("convert", { this->temp.file("box.png"), "-format", "%k", "info:" }, this->temp).output;
		EXPECT_GT(std::atoi(colors.c_str()), 1) << c.name << ": " << this->windowLine;
		std::remove(this->temp.file("box.png").c_str());
	}
}

// Ended by SIGTERM while the box shows (a logout, a process manager), the process still ends with status 1 and
// takes its box along.
TEST_F(DebugMessageBoxUnderXvfb, TerminatedWhileTheBoxShows)
{
	bool boxLeftBehind = false;
	this->startPlayer([this, &boxLeftBehind](const std::string &windowId)
	{
		kill(static_cast<pid_t>(std::stoi(readFile(this->forkedPath))), SIGTERM);
		const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
		while (!this->findBoxWindowLine().empty() && (std::chrono::steady_clock::now() < deadline))
		{
			std::this_thread::sleep_for(std::chrono::milliseconds(100));
		}

		// A box left behind holds the death test's output open: it is closed here, so that the test ends.
		boxLeftBehind = !this->findBoxWindowLine().empty();
		if (boxLeftBehind)
		{
			TestKit::CommandRun::run("xdotool", { "windowkill", windowId }, this->temp, { "DISPLAY=" + this->display });
		}
	});

	EXPECT_EXIT(
		{
			this->enterDeathTest();
			DebugCrash("Shown to the player.");
		},
		testing::ExitedWithCode(1), "Error: Shown to the player\\.");
	this->player.join();
	EXPECT_FALSE(this->windowLine.empty());
	EXPECT_FALSE(boxLeftBehind);
}
