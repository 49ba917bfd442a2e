#include "Platform.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "PlatformHost.h"

#include "debug/Debug.h"

namespace
{
	constexpr const char ORGANIZATION_NAME[] = "Greyvault";

	std::unique_ptr<PlatformHost> hostOverride;

	std::string toForwardSlashes(std::string path)
	{
		std::replace(path.begin(), path.end(), '\\', '/');
		return path;
	}

	// An empty variable counts as unset, as the XDG convention has it.
	std::string getNonEmptyEnv(const char *name)
	{
		return Platform::getHost().getEnv(name).value_or(std::string());
	}

	// A per-user folder under a home that may be unknown; without one, the relative fallback is used
	// rather than a folder at the file-system root.
	std::string getUserFolder(const std::string &home, const char *suffix, const char *fallback)
	{
		if (home.empty())
		{
			DebugLogWarningFormat("No home folder known (HOME is not set); using \"%s\".", fallback);
			return fallback;
		}

		return home + suffix;
	}

	// SDL's preference folder for the program, or the relative fallback after a warning.
	std::string getPrefPathOrFallback(const char *app, const char *fallback)
	{
		const std::optional<std::string> prefPath = Platform::getHost().getPrefPath(ORGANIZATION_NAME, app);
		if (!prefPath.has_value())
		{
			DebugLogWarning("SDL_GetPrefPath() not available on this platform.");
			return fallback;
		}

		return toForwardSlashes(*prefPath);
	}
}

const PlatformHost &Platform::getHost()
{
	if (hostOverride != nullptr)
	{
		return *hostOverride;
	}

	static const PlatformHost systemHost = PlatformHost::makeSystem();
	return systemHost;
}

void Platform::setHost(const PlatformHost *host)
{
	hostOverride = (host != nullptr) ? std::make_unique<PlatformHost>(*host) : nullptr;
}

std::string Platform::getPlatformName()
{
	return Platform::getHost().platformName;
}

std::string Platform::getBasePath()
{
	const std::optional<std::string> basePath = Platform::getHost().getBasePath();
	if (!basePath.has_value())
	{
		DebugLogWarning("SDL_GetBasePath() not available on this platform.");
		return "./";
	}

	return toForwardSlashes(*basePath);
}

std::string Platform::getXDGConfigHomeEnv()
{
	const std::string xdgConfigHome = getNonEmptyEnv(Platform::XDGConfigHome);
	if (!xdgConfigHome.empty())
	{
		return xdgConfigHome;
	}

	const std::string home = getNonEmptyEnv("HOME");
	if (home.empty())
	{
		return std::string();
	}

	return home + "/.config";
}

std::string Platform::getOptionsPath()
{
	const std::string platformName = Platform::getPlatformName();
	if (platformName == Platform::PLATFORM_LINUX)
	{
		return getUserFolder(Platform::getXDGConfigHomeEnv(), "/Greyvault/options/", "Greyvault/options/");
	}
	else if (platformName == Platform::PLATFORM_MACOS)
	{
		return getUserFolder(getNonEmptyEnv("HOME"), "/Library/Preferences/Greyvault/options/", "Greyvault/options/");
	}
	else if (platformName == Platform::PLATFORM_WINDOWS)
	{
		return getPrefPathOrFallback("options", "options/");
	}
	else
	{
		DebugLogWarning("No default options path on this platform.");
		return "Greyvault/options/";
	}
}

std::string Platform::getLogPath()
{
	const std::string platformName = Platform::getPlatformName();
	if (platformName == Platform::PLATFORM_LINUX)
	{
		return getUserFolder(Platform::getXDGConfigHomeEnv(), "/Greyvault/log/", "Greyvault/log/");
	}
	else if (platformName == Platform::PLATFORM_MACOS)
	{
		return getUserFolder(getNonEmptyEnv("HOME"), "/Library/Logs/Greyvault/log/", "Greyvault/log/");
	}
	else if (platformName == Platform::PLATFORM_WINDOWS)
	{
		return getPrefPathOrFallback("log", "log/");
	}
	else
	{
		DebugLogWarning("No default log path on this platform.");
		return "Greyvault/log/";
	}
}

std::string Platform::getScreenshotPath()
{
	return getPrefPathOrFallback("screenshots", "screenshots/");
}

int Platform::getThreadCount()
{
	const unsigned int threadCount = Platform::getHost().getHardwareConcurrency();
	if (threadCount == 0)
	{
		DebugLogWarning("hardware_concurrency() returned 0.");
		return 1;
	}

	return static_cast<int>(threadCount);
}
