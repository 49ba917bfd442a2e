#include "PlatformHost.h"

#include <thread>

#include "SDL_filesystem.h"
#include "SDL_platform.h"
#include "SDL_stdinc.h"

namespace
{
	std::optional<std::string> takeSdlString(char *text)
	{
		if (text == nullptr)
		{
			return std::nullopt;
		}

		std::string result(text);
		SDL_free(text);
		return result;
	}
}

PlatformHost PlatformHost::makeSystem()
{
	PlatformHost host;
	host.platformName = SDL_GetPlatform();
	host.getEnv = [](const char *name) -> std::optional<std::string>
	{
		const char *value = SDL_getenv(name);
		if (value == nullptr)
		{
			return std::nullopt;
		}

		return std::string(value);
	};

	host.getBasePath = []()
	{
		return takeSdlString(SDL_GetBasePath());
	};

	host.getPrefPath = [](const char *org, const char *app)
	{
		return takeSdlString(SDL_GetPrefPath(org, app));
	};

	host.getHardwareConcurrency = []()
	{
		return std::thread::hardware_concurrency();
	};

	return host;
}
