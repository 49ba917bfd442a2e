#ifndef SCOPED_PLATFORM_HOST_H
#define SCOPED_PLATFORM_HOST_H

#include <map>
#include <optional>
#include <string>

namespace TestKit
{
	// Replaces the platform host for its lifetime: the platform's name, the environment and the
	// program's folder are the test's, so platform rules run on any machine and no test touches the
	// real home folder. SDL's preference folder is reported as unavailable.
	class ScopedPlatformHost
	{
	public:
		ScopedPlatformHost(const std::string &platformName, const std::map<std::string, std::string> &env,
			const std::optional<std::string> &basePath = std::nullopt);
		ScopedPlatformHost(const ScopedPlatformHost&) = delete;
		~ScopedPlatformHost();

		ScopedPlatformHost &operator=(const ScopedPlatformHost&) = delete;
	};
}

#endif
