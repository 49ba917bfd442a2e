#ifndef THREAD_LOG_HOLD_H
#define THREAD_LOG_HOLD_H

#include <string>

namespace Debug
{
	// While one lives, the log, warning and error lines of the thread that made it are kept rather than written,
	// for its owner to write or drop (a retry whose failure was told already stays quiet unless it fails another
	// way). Lines not taken are written when it ends, whichever way its scope is left; a fatal error on the thread
	// writes them before its own line and ends the thread's holds, so that the fatal path's clean-up is heard.
	// Holds nest: lines an inner one leaves go to the one around it. Other threads' lines are written as ever.
	class ThreadLogHold
	{
	private:
		std::string lines;
		ThreadLogHold *outer; // The thread's hold around this one, if any.
		bool isReleased;      // The fatal path took its lines.
	public:
		ThreadLogHold();
		ThreadLogHold(const ThreadLogHold &) = delete;
		~ThreadLogHold();

		ThreadLogHold &operator=(const ThreadLogHold &) = delete;

		// The lines kept since it began or since the last take; they are no longer written at its end.
		std::string take();

		// For the log: keeps a finished line in the calling thread's innermost hold. False when it has none.
		static bool tryKeep(const std::string &text);

		// For the fatal path: ends every hold of the calling thread, returning their lines, the earliest first.
		static std::string releaseAll();
	};
} // namespace Debug

#endif
