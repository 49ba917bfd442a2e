#include <cerrno>
#include <chrono>
#include <csignal>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "XvfbServer.h"

extern char **environ;

namespace
{
	// A loaded machine running many test processes at once may take long to start a server.
	constexpr std::chrono::seconds START_TIMEOUT(60);

	// Reads the display number the server writes once it accepts connections. Empty when the server
	// ended or the time ran out first.
	std::string readDisplayNumber(int fd)
	{
		const auto deadline = std::chrono::steady_clock::now() + START_TIMEOUT;
		std::string number;
		while (true)
		{
			const auto remaining = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
			if (remaining.count() <= 0)
			{
				return std::string();
			}

			pollfd request = { fd, POLLIN, 0 };
			const int ready = poll(&request, 1, static_cast<int>(remaining.count()));
			if ((ready < 0) && (errno == EINTR))
			{
				continue;
			}
			else if (ready <= 0)
			{
				return std::string();
			}

			char ch;
			const ssize_t count = read(fd, &ch, 1);
			if ((count < 0) && (errno == EINTR))
			{
				continue;
			}
			else if (count <= 0)
			{
				return std::string(); // The server ended without a display.
			}
			else if (ch == '\n')
			{
				return number;
			}
			else if ((ch < '0') || (ch > '9'))
			{
				return std::string();
			}

			number += ch;
		}
	}
}

namespace TestKit
{
	XvfbServer::XvfbServer()
	{
		this->pid = 0;
	}

	XvfbServer::~XvfbServer()
	{
		if (this->pid > 0)
		{
			kill(this->pid, SIGTERM);
			int status = 0;
			waitpid(this->pid, &status, 0);
		}
	}

	bool XvfbServer::isInstalled()
	{
		return access(PATH, X_OK) == 0;
	}

	bool XvfbServer::start(int width, int height)
	{
		// The server picks a free display itself and writes its number to a pipe once it accepts connections,
		// so parallel servers never race for one number.
		int pipeFds[2];
		if (pipe2(pipeFds, O_CLOEXEC) != 0)
		{
			return false;
		}

		const int readFd = pipeFds[0];
		const int writeFd = pipeFds[1];

		// Duplicating the write end onto itself keeps it open across the server's exec, and only there.
		posix_spawn_file_actions_t actions;
		posix_spawn_file_actions_init(&actions);
		posix_spawn_file_actions_adddup2(&actions, writeFd, writeFd);

		std::string arg0 = "Xvfb";
		std::string displayFdFlag = "-displayfd";
		std::string displayFd = std::to_string(writeFd);
		std::string screenFlag = "-screen";
		std::string screenIndex = "0";
		std::string screenSize = std::to_string(width) + "x" + std::to_string(height) + "x24";
		std::string noListen = "-nolisten";
		std::string tcp = "tcp";
		// By default the server resets when its last client leaves, and refuses a client connecting meanwhile: a
		// window opening just as a short-lived probe (xwininfo) ends would fail.
		std::string noReset = "-noreset";
		char *argv[] = { arg0.data(), displayFdFlag.data(), displayFd.data(), screenFlag.data(), screenIndex.data(),
			screenSize.data(), noListen.data(), tcp.data(), noReset.data(), nullptr };
		const bool spawned = posix_spawn(&this->pid, PATH, &actions, nullptr, argv, environ) == 0;
		posix_spawn_file_actions_destroy(&actions);
		close(writeFd);
		if (!spawned)
		{
			this->pid = 0;
			close(readFd);
			return false;
		}

		const std::string displayNumber = readDisplayNumber(readFd);
		close(readFd);
		if (displayNumber.empty())
		{
			return false;
		}

		this->displayName = ":" + displayNumber;
		return true;
	}

	const std::string &XvfbServer::getDisplayName() const
	{
		return this->displayName;
	}
}
