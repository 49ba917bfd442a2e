#ifndef FATAL_CLEANUP_H
#define FATAL_CLEANUP_H

#include <functional>

namespace Debug
{
	// Work the fatal path does after writing its line and before the message box: saving what the session
	// changed and releasing devices that abort the process when it ends with them open. It runs once, and only
	// for a fatal error on the thread that set it; a fatal error inside it skips the rest of it, and the box
	// still shows the first line. One that hasn't returned within a few seconds is left unfinished: the box
	// shows and the process ends without it. An empty function removes it.
	void setFatalCleanup(std::function<void()> cleanup);
}

#endif
