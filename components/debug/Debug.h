#ifndef DEBUG_H
#define DEBUG_H

#include <fstream>
#include <string>

// The one way to report and to fail. Every report is one line "[dir/file.cpp(N)] <prefix><message>\n"
// written to stderr and to the run's log file. Callers use the macros at the bottom, which pass
// their own file and line.

#if defined(__GNUC__) || defined(__clang__)
#define DEBUG_PRINTF_FORMAT(formatIndex, firstArgIndex) __attribute__((format(printf, formatIndex, firstArgIndex)))
#else
#define DEBUG_PRINTF_FORMAT(formatIndex, firstArgIndex)
#endif

namespace Log
{
	extern std::ofstream stream;
	constexpr int PATH_BUFFER_SIZE = 1024;
	extern char pathBuffer[PATH_BUFFER_SIZE];
}

namespace Debug
{
	constexpr const char MessagePrefixLog[] = "";
	constexpr const char MessagePrefixWarning[] = "Warning: ";
	constexpr const char MessagePrefixError[] = "Error: ";
	constexpr const char MessagePrefixAssert[] = "Assertion failed: ";

	// Formats like printf. The result is never cut; a format error gives the empty string. The format is always
	// interpreted, also with no arguments ("100%%" gives "100%"). Out of line, so that the two formatting passes
	// are compiled once rather than at every caller. The compiler checks each call's arguments against its format;
	// the macros below call it directly so that their callers' formats are checked too.
	std::string stringFormat(const char *format, ...) DEBUG_PRINTF_FORMAT(1, 2);

	// The parent folder and file name of a source path ("components/debug/Debug.cpp" -> "debug/Debug.cpp").
	std::string getShorterPath(const char *path);

	std::string makeOutputString(const char *file, int line, const char *prefix, const std::string &message);

	// Each line of the text wrapped at its spaces into lines short enough for a small screen to show the fatal
	// message box whole (a path in a message can make it far wider than the screen). Lengths count UTF-8
	// characters, whose bytes stay together.
	std::string wrapMessageBoxText(const std::string &text);

	// The fatal message box's text for a fatal report: the player's, so it leads with the message, which says what
	// to do, and ends naming the log file when one is open, its path on lines of its own that break only after a
	// '/', so that it can be copied. A message that sends the player to a file names it in filePath: its path
	// follows the message on lines of the same kind. The log's line keeps the source and the prefix.
	std::string makeMessageBoxText(const char *prefix, const std::string &message, const std::string &filePath = std::string());

	// A message that sends the player to a file, as a log line gives it: the message, then the path in quotes.
	std::string appendFilePath(const std::string &message, const std::string &filePath);

	// Writes a finished text to stderr and the log file as one unit; safe from any thread. Once a fatal error has
	// begun to end the process, the text also reaches the stderr the process was given when something (a test's
	// capture) has since redirected stderr, whose reader won't live to read it.
	void write(const char *text);

	// Opens the run's log file in the given folder (rotating old logs first). False when it can't.
	bool init(const char *logDirectory);
	void shutdown();
	[[noreturn]] void exitApplication();

	// The fatal path shows a message box unless disabled here or no display is available.
	void setMessageBoxEnabled(bool enabled);

	// Log, warning and error lines are written unless switched off here (fuzz targets, whose inputs make
	// thousands of lines a second that nobody reads); fatal lines always are. The macros below don't even
	// build the message of a line that is switched off.
	void setLogLinesEnabled(bool enabled);

	// Whether log, warning and error lines are written (or held, see ThreadLogHold.h).
	bool areLogLinesEnabled();

	void log(const char *file, int line, const std::string &message);
	void logWarning(const char *file, int line, const std::string &message);
	void logError(const char *file, int line, const std::string &message);
	[[noreturn]] void crash(const char *file, int line, const std::string &message);

	// A crash whose message sends the player to a file (see makeMessageBoxText); an empty path names none.
	[[noreturn]] void crashNamingFile(const char *file, int line, const std::string &message, const std::string &filePath);

	// Writes the line with the assertion prefix, shows the message box and exits.
	[[noreturn]] void failMessageAssertion(const char *file, int line, const std::string &message);

	inline void assertCondition(const char *file, int line, bool condition, const char *conditionText)
	{
		if (!condition)
		{
			Debug::crash(file, line, Debug::stringFormat("Assertion failed: %s", conditionText));
		}
	}

	template<typename IndexType, typename CountType>
	void assertIndex(const char *file, int line, IndexType index, CountType count)
	{
		if ((index < 0) || (index >= count))
		{
			Debug::crash(file, line, Debug::stringFormat("Index '%d' out of bounds.", static_cast<int>(index)));
		}
	}

	inline void assertMessage(const char *file, int line, bool condition, const std::string &message)
	{
		if (!condition)
		{
			Debug::failMessageAssertion(file, line, message);
		}
	}
}

#define DebugLog(message) do { if (Debug::areLogLinesEnabled()) { Debug::log(__FILE__, __LINE__, message); } } while (false)
#define DebugLogWarning(message) do { if (Debug::areLogLinesEnabled()) { Debug::logWarning(__FILE__, __LINE__, message); } } while (false)
#define DebugLogError(message) do { if (Debug::areLogLinesEnabled()) { Debug::logError(__FILE__, __LINE__, message); } } while (false)
#define DebugCrash(message) Debug::crash(__FILE__, __LINE__, message)
#define DebugCrashNamingFile(message, filePath) Debug::crashNamingFile(__FILE__, __LINE__, message, filePath)
#define DebugLogFormat(format, ...) \
	do { if (Debug::areLogLinesEnabled()) { Debug::log(__FILE__, __LINE__, Debug::stringFormat(format __VA_OPT__(,) __VA_ARGS__)); } } while (false)
#define DebugLogWarningFormat(format, ...) \
	do { if (Debug::areLogLinesEnabled()) { Debug::logWarning(__FILE__, __LINE__, Debug::stringFormat(format __VA_OPT__(,) __VA_ARGS__)); } } while (false)
#define DebugLogErrorFormat(format, ...) \
	do { if (Debug::areLogLinesEnabled()) { Debug::logError(__FILE__, __LINE__, Debug::stringFormat(format __VA_OPT__(,) __VA_ARGS__)); } } while (false)
#define DebugCrashFormat(format, ...) Debug::crash(__FILE__, __LINE__, Debug::stringFormat(format __VA_OPT__(,) __VA_ARGS__))
#define DebugAssert(condition) Debug::assertCondition(__FILE__, __LINE__, static_cast<bool>(condition), #condition)
#define DebugAssertIndex(index, count) Debug::assertIndex(__FILE__, __LINE__, index, count)
#define DebugAssertMsg(condition, message) Debug::assertMessage(__FILE__, __LINE__, static_cast<bool>(condition), message)
#define DebugAssertMsgFormat(condition, format, ...) \
	do { if (!(condition)) { Debug::failMessageAssertion(__FILE__, __LINE__, Debug::stringFormat(format __VA_OPT__(,) __VA_ARGS__)); } } while (false)

#endif
