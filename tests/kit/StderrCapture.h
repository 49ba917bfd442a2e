#ifndef STDERR_CAPTURE_H
#define STDERR_CAPTURE_H

#include <string>

namespace TestKit
{
	// Sends what the process writes to stderr into a file without a name until it ends, then gives that back. Nothing
	// is left on disk however the process ends (a fatal error under the capture included), and captures nest.
	class StderrCapture
	{
	private:
		int capturedFd;   // The nameless file.
		int uncapturedFd; // Stderr as it was before; -1 once the capture has ended.
	public:
		StderrCapture();
		StderrCapture(const StderrCapture &) = delete;
		~StderrCapture(); // Ends the capture unless end() did, dropping what it took.

		StderrCapture &operator=(const StderrCapture &) = delete;

		// Puts stderr back and returns what was written to it meanwhile.
		std::string end();
	};
} // namespace TestKit

#endif
