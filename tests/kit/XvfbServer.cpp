#include <csignal>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "SDL.h"

#include "XvfbServer.h"

extern char **environ;

namespace
{
	bool pathExists(const std::string &path)
	{
		struct stat info;
		return stat(path.c_str(), &info) == 0;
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
		// Parallel test processes start from different numbers and skip taken ones.
		int displayNumber = 90 + (static_cast<int>(getpid()) % 400);
		while (pathExists("/tmp/.X" + std::to_string(displayNumber) + "-lock") ||
			pathExists("/tmp/.X11-unix/X" + std::to_string(displayNumber)))
		{
			displayNumber++;
		}

		const std::string displayName = ":" + std::to_string(displayNumber);
		std::string arg0 = "Xvfb";
		std::string displayArg = displayName;
		std::string screenFlag = "-screen";
		std::string screenIndex = "0";
		std::string screenSize = std::to_string(width) + "x" + std::to_string(height) + "x24";
		std::string noListen = "-nolisten";
		std::string tcp = "tcp";
		char *argv[] = { arg0.data(), displayArg.data(), screenFlag.data(), screenIndex.data(), screenSize.data(),
			noListen.data(), tcp.data(), nullptr };
		if (posix_spawn(&this->pid, PATH, nullptr, nullptr, argv, environ) != 0)
		{
			this->pid = 0;
			return false;
		}

		const std::string socketPath = "/tmp/.X11-unix/X" + std::to_string(displayNumber);
		for (int i = 0; i < 100; i++)
		{
			if (pathExists(socketPath))
			{
				this->displayName = displayName;
				return true;
			}

			SDL_Delay(50);
		}

		return false;
	}

	const std::string &XvfbServer::getDisplayName() const
	{
		return this->displayName;
	}
}
