#ifndef XVFB_SERVER_H
#define XVFB_SERVER_H

#include <string>

#include <sys/types.h>

namespace TestKit
{
	// A virtual X server on a display number no other server holds, stopped on destruction.
	class XvfbServer
	{
	private:
		pid_t pid;
		std::string displayName; // ":N"; empty until started.
	public:
		static constexpr char PATH[] = "/usr/bin/Xvfb";

		XvfbServer();
		XvfbServer(const XvfbServer&) = delete;
		~XvfbServer();

		XvfbServer &operator=(const XvfbServer&) = delete;

		static bool isInstalled();

		// Starts the server with one 24-bit screen and waits until its socket exists. False when it
		// doesn't come up within a few seconds.
		bool start(int width, int height);

		const std::string &getDisplayName() const;
	};
}

#endif
