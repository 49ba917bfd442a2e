#ifndef PLATFORM_H
#define PLATFORM_H

#include <string>

struct PlatformHost;

// The program's base folder and the per-user folders of each desktop platform. Every folder returned
// ends with '/' except the XDG configuration folder.
namespace Platform
{
	constexpr const char XDGConfigHome[] = "XDG_CONFIG_HOME";

	constexpr const char PLATFORM_LINUX[] = "Linux";
	constexpr const char PLATFORM_MACOS[] = "Mac OS X";
	constexpr const char PLATFORM_WINDOWS[] = "Windows";

	std::string getBasePath();
	std::string getOptionsPath();
	std::string getLogPath();
	std::string getScreenshotPath();
	// XDG_CONFIG_HOME, else HOME + "/.config"; empty when neither is set (empty values count as unset).
	std::string getXDGConfigHomeEnv();
	int getThreadCount();

	std::string getPlatformName();

	// The host the functions above ask; the real system unless replaced. Passing null restores it.
	const PlatformHost &getHost();
	void setHost(const PlatformHost *host);
}

#endif
