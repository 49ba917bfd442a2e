#ifndef PLATFORM_HOST_H
#define PLATFORM_HOST_H

#include <functional>
#include <optional>
#include <string>

// What the operating system tells the platform folder rules: the platform's name, the environment
// and SDL's folders. The real host asks SDL and the environment; tests hand in their own so that
// every platform's rules run on any machine and never touch the real home folder.
struct PlatformHost
{
	std::string platformName; // As SDL_GetPlatform() names it: "Linux", "Mac OS X", "Windows", ...
	std::function<std::optional<std::string>(const char *name)> getEnv; // nullopt when unset.
	std::function<std::optional<std::string>()> getBasePath; // SDL_GetBasePath(), nullopt when unavailable.
	std::function<std::optional<std::string>(const char *org, const char *app)> getPrefPath; // SDL_GetPrefPath().
	std::function<unsigned int()> getHardwareConcurrency;

	static PlatformHost makeSystem();
};

#endif
