#include "ScopedPlatformHost.h"

#include "Utilities/Platform.h"
#include "Utilities/PlatformHost.h"

namespace TestKit
{
	ScopedPlatformHost::ScopedPlatformHost(const std::string &platformName, const std::map<std::string, std::string> &env,
		const std::optional<std::string> &basePath)
	{
		PlatformHost host;
		host.platformName = platformName;
		host.getEnv = [env](const char *name) -> std::optional<std::string>
		{
			const auto iter = env.find(name);
			return (iter != env.end()) ? std::optional<std::string>(iter->second) : std::nullopt;
		};

		host.getBasePath = [basePath]() { return basePath; };
		host.getPrefPath = [](const char*, const char*) { return std::optional<std::string>(); };
		host.getHardwareConcurrency = []() { return 4u; };
		Platform::setHost(&host);
	}

	ScopedPlatformHost::~ScopedPlatformHost()
	{
		Platform::setHost(nullptr);
	}
}
