#include "Debug.h"
#include "FatalCleanup.h"
#include "ThreadLogHold.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <iostream>
#include <mutex>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#if defined(__linux__)
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "SDL_messagebox.h"

#include "../utilities/Directory.h"
#include "../utilities/String.h"

namespace Log
{
	std::ofstream stream;
	char pathBuffer[PATH_BUFFER_SIZE] = {};
}

namespace
{
	constexpr int MAX_LOG_FILES = 10;

	// How long the fatal path waits for its clean-up before it goes on without it: a clean-up that blocks (joining a
	// thread that has failed too, a device that doesn't answer) must not keep the process from ending.
	constexpr std::chrono::seconds FATAL_CLEANUP_TIME_LIMIT(5);

	// Characters of a line of the message box, which is as wide as its longest line: a longer line is wrapped.
	constexpr int MESSAGE_BOX_LINE_LENGTH = 80;

	// Static objects are initialized on the main thread, before any other starts.
	const std::thread::id mainThreadId = std::this_thread::get_id();

	// One line reaches both streams whole, even when several threads report at once.
	std::mutex writeMutex;

	// The fatal path runs once; a second thread failing meanwhile waits for the process to end.
	std::atomic_flag fatalInProgress = ATOMIC_FLAG_INIT;

	std::atomic<bool> messageBoxEnabled = true;
	std::atomic<bool> logLinesEnabled = true;

	std::mutex fatalCleanupMutex;
	std::function<void()> fatalCleanup;
	std::thread::id fatalCleanupThreadId; // The thread that set the clean-up, which alone runs it.

	// The thread that runs the fatal path, so that a failure inside its clean-up isn't taken for another thread's.
	std::atomic<std::thread::id> fatalThreadId;

	// The box's text of the first fatal line: the cause, which the box shows whatever fails after it.
	std::string fatalBoxText;

	// The box and the end come once, from whichever gets there first: the fatal path or its clean-up's time limit.
	std::atomic_flag fatalEndClaimed = ATOMIC_FLAG_INIT;
	std::atomic<std::thread::id> fatalEndThreadId; // The thread that claimed the end.

#if defined(__linux__)
	// The stderr the process was given: the one it started with, or in a forked child the one it was forked with.
	// Whoever redirects stderr later (a test's capture) reads what it took only if the process lives on, which a
	// fatal error prevents: the fatal path's lines also go here. -1 when there was none.
	int givenStderr = -1;

	void takeGivenStderrWhenForked()
	{
		if ((givenStderr >= 0) && (dup3(STDERR_FILENO, givenStderr, O_CLOEXEC) < 0))
		{
			close(givenStderr);
			givenStderr = -1;
		}
	}

	// Taken while static objects are initialized, before anything can redirect stderr.
	[[maybe_unused]] const bool isGivenStderrTaken = []()
	{
		givenStderr = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
		pthread_atfork(nullptr, nullptr, takeGivenStderrWhenForked);
		return givenStderr >= 0;
	}();
#endif

	// Writes to stderr; once the fatal path has begun, also to the given stderr where stderr is now another file.
	// Where it is the same one the text is written once.
	void writeToStderr(const char *text)
	{
		std::fputs(text, stderr);
		std::fflush(stderr);

#if defined(__linux__)
		struct stat given;
		struct stat current;
		if (!fatalInProgress.test() || (givenStderr < 0) || (fstat(givenStderr, &given) != 0) ||
		    ((fstat(STDERR_FILENO, &current) == 0) && (current.st_dev == given.st_dev) && (current.st_ino == given.st_ino)))
		{
			return;
		}

		for (size_t length = std::strlen(text); length > 0;)
		{
			const ssize_t written = ::write(givenStderr, text, length);
			if (written < 0)
			{
				if (errno == EINTR)
				{
					continue;
				}

				return;
			}

			text += written;
			length -= static_cast<size_t>(written);
		}
#endif
	}

	bool isDisplayAvailable()
	{
#if defined(__linux__)
		const char *videoDriver = std::getenv("SDL_VIDEODRIVER");
		if ((videoDriver != nullptr) && ((std::strcmp(videoDriver, "dummy") == 0) || (std::strcmp(videoDriver, "offscreen") == 0)))
		{
			return false;
		}

		const char *display = std::getenv("DISPLAY");
		const char *waylandDisplay = std::getenv("WAYLAND_DISPLAY");
		return ((display != nullptr) && (display[0] != '\0')) || ((waylandDisplay != nullptr) && (waylandDisplay[0] != '\0'));
#else
		return true;
#endif
	}

	[[noreturn]] void waitForTheEnd()
	{
		for (;;)
		{
			std::this_thread::sleep_for(std::chrono::seconds(1));
		}
	}

	// Every line is flushed as it is written, so nothing is lost by skipping exit-time handlers and static
	// destructors, which would run while other threads still use what they tear down (the sound library's
	// handler finds its device open, or aborts).
	[[noreturn]] void endAtOnce()
	{
		std::fflush(stderr);
		std::_Exit(1);
	}

#if defined(__linux__)
	// SDL shows the box from a process it forks, which waits for the player. That process must end with this one:
	// it is told to when forked, and SIGTERM ends this one with the fatal path's status.
	pid_t boxParentId = 0;
	std::atomic<bool> isShowingBox = false;

	void onForkedWhileShowingBox()
	{
		if (isShowingBox)
		{
			prctl(PR_SET_PDEATHSIG, SIGKILL);
			if (getppid() != boxParentId)
			{
				_exit(1); // The parent ended before the request took.
			}
		}
	}

	void onTerminatedWhileShowingBox(int)
	{
		_exit(1);
	}

	void tieBoxProcessToThisOne()
	{
		boxParentId = getpid();
		isShowingBox = true;
		pthread_atfork(nullptr, nullptr, onForkedWhileShowingBox);

		struct sigaction action = {};
		action.sa_handler = onTerminatedWhileShowingBox;
		sigemptyset(&action.sa_mask);
		sigaction(SIGTERM, &action, nullptr);
	}
#endif

	// Shows the first fatal line and ends the process. Only the main thread, after a clean-up that finished (or
	// with none), ends it normally. Any other end is done at once, from the thread that gets here: exit-time
	// handlers would race the threads still running, and the main thread can't be handed the end, since it may be
	// anywhere (inside a frame, holding a lock, waiting on the very thread that failed).
	[[noreturn]] void endFatalPath(bool isCleanUpFinished)
	{
		if (fatalEndClaimed.test_and_set())
		{
			// A failure in the exit this thread began (a static object's destructor) can't wait for that exit.
			if (fatalEndThreadId.load() == std::this_thread::get_id())
			{
				endAtOnce();
			}

			waitForTheEnd();
		}

		fatalEndThreadId = std::this_thread::get_id();

		if (messageBoxEnabled && isDisplayAvailable())
		{
#if defined(__linux__)
			tieBoxProcessToThisOne();
#endif
			SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Greyvault Error", fatalBoxText.c_str(), nullptr);
		}

		if (isCleanUpFinished && (std::this_thread::get_id() == mainThreadId))
		{
			Debug::exitApplication();
		}

		endAtOnce();
	}

	// Runs the clean-up; when it hasn't returned within the time limit, another thread ends the process without it.
	void runFatalCleanup(const std::function<void()> &cleanup)
	{
		try
		{
			std::thread([]()
			{
				std::this_thread::sleep_for(FATAL_CLEANUP_TIME_LIMIT);
				endFatalPath(false);
			}).detach();
		}
		catch (const std::system_error&)
		{
			// No thread to spare: the clean-up runs unbounded, as it did before the limit.
		}

		cleanup();
	}

	[[noreturn]] void runFatalPath(const std::string &line, const std::string &boxText)
	{
		// What the thread held back led here; what it logs from now on (its clean-up) is written as it comes.
		const std::string heldLines = Debug::ThreadLogHold::releaseAll();
		if (fatalInProgress.test_and_set())
		{
			if (fatalThreadId.load() == std::this_thread::get_id())
			{
				// The clean-up failed: the rest of it is skipped, and the box shows the first line, the cause.
				Debug::write((heldLines + line).c_str());
				endFatalPath(false);
			}

			// Another thread is already ending the process; the log keeps that thread's account alone.
			writeToStderr(line.c_str());
			waitForTheEnd();
		}

		fatalThreadId = std::this_thread::get_id();
		fatalBoxText = boxText;
		Debug::write((heldLines + line).c_str());

		// The clean-up touches what its thread owns (the options, the sound device, which would join the very
		// thread that failed): a failure on another thread ends the process without it.
		std::function<void()> cleanup;
		{
			std::lock_guard<std::mutex> lock(fatalCleanupMutex);
			if (fatalCleanupThreadId == std::this_thread::get_id())
			{
				cleanup = std::move(fatalCleanup);
				fatalCleanup = nullptr;
			}
		}

		if (cleanup)
		{
			runFatalCleanup(cleanup);
		}

		endFatalPath(true);
	}

	void rotateLogFiles(const std::filesystem::path &folder)
	{
		std::error_code code;
		int regularFileCount = 0;
		for (std::filesystem::directory_iterator it(folder, code), end; !code && (it != end); it.increment(code))
		{
			std::error_code typeCode;
			if (it->is_regular_file(typeCode))
			{
				regularFileCount++;
			}
		}

		// A folder that can't be listed is left as it is; the log still opens.
		if (code || (regularFileCount < MAX_LOG_FILES))
		{
			return;
		}

		std::optional<std::filesystem::path> oldestPath;
		std::filesystem::file_time_type oldestTime;
		for (std::filesystem::directory_iterator it(folder, code), end; !code && (it != end); it.increment(code))
		{
			const std::filesystem::path &entryPath = it->path();
			std::error_code timeCode;
			const std::filesystem::file_time_type writeTime = std::filesystem::last_write_time(entryPath, timeCode);
			if (timeCode)
			{
				DebugLog("Error getting last write time of file \"" + entryPath.string() + "\": " + timeCode.message());
				continue;
			}

			if (!oldestPath.has_value() || (writeTime < oldestTime))
			{
				oldestPath = entryPath;
				oldestTime = writeTime;
			}
		}

		if (oldestPath.has_value())
		{
			std::error_code removeCode;
			std::filesystem::remove(*oldestPath, removeCode);
			if (removeCode)
			{
				DebugLog("Error deleting oldest file \"" + oldestPath->string() + "\": " + removeCode.message());
			}
		}
	}
}

std::string Debug::stringFormat(const char *format, ...)
{
	va_list args;
	va_start(args, format);
	va_list argsForWriting;
	va_copy(argsForWriting, args);
	const int length = std::vsnprintf(nullptr, 0, format, args);
	va_end(args);

	std::string text;
	if (length > 0)
	{
		// The terminating zero goes to the string's own closing character.
		text.resize(static_cast<size_t>(length));
		std::vsnprintf(text.data(), text.size() + 1, format, argsForWriting);
	}

	va_end(argsForWriting);
	return text;
}

std::string Debug::getShorterPath(const char *path)
{
	std::string text(path);
	std::replace(text.begin(), text.end(), '\\', '/');

	const size_t lastSlash = text.rfind('/');
	if (lastSlash == std::string::npos)
	{
		return text;
	}

	const size_t previousSlash = (lastSlash == 0) ? std::string::npos : text.rfind('/', lastSlash - 1);
	const size_t start = (previousSlash == std::string::npos) ? 0 : (previousSlash + 1);
	return text.substr(start);
}

std::string Debug::makeOutputString(const char *file, int line, const char *prefix, const std::string &message)
{
	const std::string shorterPath = Debug::getShorterPath(file);
	return Debug::stringFormat("[%s(%d)] %s%s\n", shorterPath.c_str(), line, prefix, message.c_str());
}

namespace
{
	bool isContinuationByte(char c)
	{
		return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
	}

	// The byte offset of each character of the text, counted as UTF-8 code points, then the text's size. A byte
	// that begins no well-formed sequence counts as a character of its own, so that any text wraps.
	std::vector<size_t> findCharacterStarts(std::string_view text)
	{
		std::vector<size_t> starts;
		size_t index = 0;
		while (index < text.size())
		{
			starts.push_back(index);
			const unsigned char lead = static_cast<unsigned char>(text[index]);
			const size_t length = (lead >= 0xF0) ? 4 : ((lead >= 0xE0) ? 3 : ((lead >= 0xC0) ? 2 : 1));
			const size_t end = std::min(index + length, text.size());
			index++;
			while ((index < end) && isContinuationByte(text[index]))
			{
				index++;
			}
		}

		starts.push_back(text.size());
		return starts;
	}

	// Where a line ends and the next begins, as character indices: they differ by the character that gives way to
	// the line feed.
	struct LineBreak
	{
		size_t end;
		size_t next;
	};

	// Where a line of prose that begins at the character first breaks: at its last space that leaves at most
	// lineLength characters before it (the space gives way to the line feed), or else after lineLength characters.
	LineBreak findProseBreak(std::string_view text, const std::vector<size_t> &starts, size_t first, size_t lineLength)
	{
		for (size_t i = first + lineLength; i > first; i--)
		{
			if (text[starts[i]] == ' ')
			{
				return LineBreak { i, i + 1 };
			}
		}

		return LineBreak { first + lineLength, first + lineLength };
	}

	// Where a line of a path, to be copied whole, breaks: only after a '/', the last that leaves at most lineLength
	// characters before the break, or else the next one (a name longer than a line stays whole).
	LineBreak findPathBreak(std::string_view text, const std::vector<size_t> &starts, size_t first, size_t lineLength)
	{
		const auto isBreakBefore = [&](size_t i) { return text[starts[i - 1]] == '/'; };
		for (size_t i = first + lineLength; i > first; i--)
		{
			if (isBreakBefore(i))
			{
				return LineBreak { i, i };
			}
		}

		const size_t count = starts.size() - 1;
		size_t end = first + lineLength + 1;
		while ((end < count) && !isBreakBefore(end))
		{
			end++;
		}

		return LineBreak { end, end };
	}

	using FindLineBreak = LineBreak (*)(std::string_view text, const std::vector<size_t> &starts, size_t first, size_t lineLength);

	// One line without line feeds, broken where findBreak says while longer than lineLength characters.
	std::string wrapLine(std::string_view line, size_t lineLength, FindLineBreak findBreak)
	{
		const std::vector<size_t> starts = findCharacterStarts(line);
		const size_t count = starts.size() - 1;
		std::string wrapped;
		size_t first = 0;
		while ((count - first) > lineLength)
		{
			const LineBreak lineBreak = findBreak(line, starts, first, lineLength);
			wrapped.append(line.substr(starts[first], starts[lineBreak.end] - starts[first]));
			if (lineBreak.end == count)
			{
				return wrapped;
			}

			wrapped += '\n';
			first = lineBreak.next;
		}

		wrapped.append(line.substr(starts[first]));
		return wrapped;
	}

	// A path on lines of its own for the player to copy.
	std::string wrapPath(std::string_view path)
	{
		return wrapLine(path, MESSAGE_BOX_LINE_LENGTH, findPathBreak);
	}
} // namespace

std::string Debug::wrapMessageBoxText(const std::string &text)
{
	std::string wrapped;
	size_t lineStart = 0;
	while (lineStart < text.size())
	{
		const size_t lineEnd = std::min(text.find('\n', lineStart), text.size());
		wrapped += wrapLine(std::string_view(text).substr(lineStart, lineEnd - lineStart), MESSAGE_BOX_LINE_LENGTH, findProseBreak);
		if (lineEnd < text.size())
		{
			wrapped += '\n';
		}

		lineStart = lineEnd + 1;
	}

	return wrapped;
}

std::string Debug::makeMessageBoxText(const char *prefix, const std::string &message, const std::string &filePath)
{
	// The box's title says it is an error; the source of the line is for the log, whose file the box names.
	std::string text = Debug::wrapMessageBoxText((std::strcmp(prefix, Debug::MessagePrefixError) == 0) ? message : (prefix + message));
	// Appended piece by piece: GCC 12 wrongly warns of overlapping copies in "\n" + wrapPath(...).
	if (!filePath.empty())
	{
		text += '\n';
		text += wrapPath(filePath);
	}

	if (Log::pathBuffer[0] != '\0')
	{
		text += "\n\nThe log holds the details:\n";
		text += wrapPath(Log::pathBuffer);
	}

	return text;
}

std::string Debug::appendFilePath(const std::string &message, const std::string &filePath)
{
	return message + " \"" + filePath + "\"";
}

void Debug::write(const char *text)
{
	std::lock_guard<std::mutex> lock(writeMutex);
	writeToStderr(text);

	// Flushed per line so that a crash loses nothing already reported.
	Log::stream << text;
	Log::stream.flush();
}

bool Debug::init(const char *logDirectory)
{
	if ((logDirectory == nullptr) || (logDirectory[0] == '\0'))
	{
		std::cerr << "Can't init debug logging with empty directory.\n";
		return false;
	}

	if (!Directory::exists(logDirectory))
	{
		Directory::createRecursively(logDirectory);
	}

	if (Directory::exists(logDirectory))
	{
		rotateLogFiles(std::filesystem::path(logDirectory));
	}

	const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
	std::tm utcTime;
	gmtime_r(&now, &utcTime);

	char timeText[256];
	std::strftime(timeText, sizeof(timeText), "%H`%M`%S %z %m-%d-%Y", &utcTime);

	{
		std::lock_guard<std::mutex> lock(writeMutex);
		// A longer path is cut to the buffer, as the log's path has always been.
		const int pathLength = std::snprintf(Log::pathBuffer, sizeof(Log::pathBuffer), "%slog %s.txt", logDirectory, timeText);
		if (pathLength >= static_cast<int>(sizeof(Log::pathBuffer)))
		{
			std::cerr << "Log file path cut to " << (sizeof(Log::pathBuffer) - 1) << " characters.\n";
		}
		if (Log::stream.is_open())
		{
			Log::stream.close();
		}

		Log::stream.clear();
		Log::stream.open(Log::pathBuffer, std::ios::out | std::ios::trunc);
		if (!Log::stream.is_open())
		{
			std::cerr << "Couldn't open log file stream for path \"" << Log::pathBuffer << "\".\n";
			return false;
		}
	}

	return true;
}

void Debug::shutdown()
{
	std::lock_guard<std::mutex> lock(writeMutex);
	if (Log::stream.is_open())
	{
		Log::stream.close();
	}

	std::memset(Log::pathBuffer, 0, sizeof(Log::pathBuffer));
}

void Debug::exitApplication()
{
	Debug::shutdown();
	std::exit(1);
}

void Debug::setMessageBoxEnabled(bool enabled)
{
	messageBoxEnabled = enabled;
}

void Debug::setFatalCleanup(std::function<void()> cleanup)
{
	std::lock_guard<std::mutex> lock(fatalCleanupMutex);
	fatalCleanup = std::move(cleanup);
	fatalCleanupThreadId = std::this_thread::get_id();
}

void Debug::setLogLinesEnabled(bool enabled)
{
	logLinesEnabled = enabled;
}

bool Debug::areLogLinesEnabled()
{
	return logLinesEnabled;
}

namespace
{
	// A switched-off line is dropped here too, for callers that bypass the macros.
	void writeLine(const char *file, int line, const char *prefix, const std::string &message)
	{
		if (!Debug::areLogLinesEnabled())
		{
			return;
		}

		const std::string text = Debug::makeOutputString(file, line, prefix, message);
		if (!Debug::ThreadLogHold::tryKeep(text))
		{
			Debug::write(text.c_str());
		}
	}
}

void Debug::log(const char *file, int line, const std::string &message)
{
	writeLine(file, line, Debug::MessagePrefixLog, message);
}

void Debug::logWarning(const char *file, int line, const std::string &message)
{
	writeLine(file, line, Debug::MessagePrefixWarning, message);
}

void Debug::logError(const char *file, int line, const std::string &message)
{
	writeLine(file, line, Debug::MessagePrefixError, message);
}

void Debug::crash(const char *file, int line, const std::string &message)
{
	runFatalPath(Debug::makeOutputString(file, line, Debug::MessagePrefixError, message),
	             Debug::makeMessageBoxText(Debug::MessagePrefixError, message));
}

void Debug::crashNamingFile(const char *file, int line, const std::string &message, const std::string &filePath)
{
	const std::string logMessage = filePath.empty() ? message : Debug::appendFilePath(message, filePath);
	runFatalPath(Debug::makeOutputString(file, line, Debug::MessagePrefixError, logMessage),
	             Debug::makeMessageBoxText(Debug::MessagePrefixError, message, filePath));
}

void Debug::failMessageAssertion(const char *file, int line, const std::string &message)
{
	runFatalPath(Debug::makeOutputString(file, line, Debug::MessagePrefixAssert, message),
	             Debug::makeMessageBoxText(Debug::MessagePrefixAssert, message));
}
