#ifndef XVFB_SERVER_H
#define XVFB_SERVER_H

#include <string>

#include <sys/types.h>

namespace TestKit
{
	// A virtual X server on a display number it picks itself, stopped on destruction.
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

		// Starts the server with one 24-bit screen and waits until it accepts connections. False when it
		// ends first or doesn't come up within a minute.
		bool start(int width, int height);

		const std::string &getDisplayName() const;
	};
}

#endif
