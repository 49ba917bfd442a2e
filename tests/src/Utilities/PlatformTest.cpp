#include <map>
#include <optional>
#include <string>

#include "gtest/gtest.h"

#include "Utilities/Platform.h"
#include "Utilities/PlatformHost.h"
#include "kit/TestPatterns.h"

namespace
{
	struct FakeHostSetup
	{
		std::string platformName;
		std::map<std::string, std::string> env;
		std::optional<std::string> prefRoot; // nullopt: SDL has no preference path.
		unsigned int threads = 4;
	};

	PlatformHost makeFakeHost(const FakeHostSetup &setup)
	{
		PlatformHost host;
		host.platformName = setup.platformName;
		const std::map<std::string, std::string> env = setup.env;
		host.getEnv = [env](const char *name) -> std::optional<std::string>
		{
			const auto it = env.find(name);
			return (it != env.end()) ? std::optional<std::string>(it->second) : std::nullopt;
		};

		host.getBasePath = []() { return std::optional<std::string>("C:\\Games\\Greyvault\\"); };
		const std::optional<std::string> prefRoot = setup.prefRoot;
		host.getPrefPath = [prefRoot](const char *org, const char *app) -> std::optional<std::string>
		{
			if (!prefRoot.has_value())
			{
				return std::nullopt;
			}

			return *prefRoot + org + "\\" + app + "\\";
		};

		const unsigned int threads = setup.threads;
		host.getHardwareConcurrency = [threads]() { return threads; };
		return host;
	}

	// Installs a fake host for the scope of one case.
	class ScopedHost
	{
	public:
		explicit ScopedHost(const FakeHostSetup &setup)
		{
			const PlatformHost host = makeFakeHost(setup);
			Platform::setHost(&host);
		}

		~ScopedHost()
		{
			Platform::setHost(nullptr);
		}
	};
}

TEST(Platform, FolderRulesPerPlatform)
{
	struct Case
	{
		FakeHostSetup setup;
		std::string options, log, screenshots, warning;
	};

	const std::string pref = "C:\\Users\\u\\AppData\\Roaming\\";
	const Case cases[] =
	{
		{ { "Linux", { { "HOME", "/home/u" } }, pref }, "/home/u/.config/Greyvault/options/", "/home/u/.config/Greyvault/log/",
			"C:/Users/u/AppData/Roaming/Greyvault/screenshots/", "" },
		{ { "Linux", { { "HOME", "/home/u" }, { "XDG_CONFIG_HOME", "/xdg" } }, pref }, "/xdg/Greyvault/options/", "/xdg/Greyvault/log/",
			"C:/Users/u/AppData/Roaming/Greyvault/screenshots/", "" },
		// An empty XDG_CONFIG_HOME counts as unset.
		{ { "Linux", { { "HOME", "/home/u" }, { "XDG_CONFIG_HOME", "" } }, pref }, "/home/u/.config/Greyvault/options/",
			"/home/u/.config/Greyvault/log/", "C:/Users/u/AppData/Roaming/Greyvault/screenshots/", "" },
		// Without a home the folders stay relative instead of landing at the file-system root.
		{ { "Linux", {}, pref }, "Greyvault/options/", "Greyvault/log/", "C:/Users/u/AppData/Roaming/Greyvault/screenshots/",
			"Warning: No home folder known" },
		{ { "Mac OS X", { { "HOME", "/Users/u" } }, pref }, "/Users/u/Library/Preferences/Greyvault/options/",
			"/Users/u/Library/Logs/Greyvault/log/", "C:/Users/u/AppData/Roaming/Greyvault/screenshots/", "" },
		{ { "Mac OS X", {}, pref }, "Greyvault/options/", "Greyvault/log/", "C:/Users/u/AppData/Roaming/Greyvault/screenshots/",
			"Warning: No home folder known" },
		{ { "Windows", { { "HOME", "/ignored" } }, pref }, "C:/Users/u/AppData/Roaming/Greyvault/options/",
			"C:/Users/u/AppData/Roaming/Greyvault/log/", "C:/Users/u/AppData/Roaming/Greyvault/screenshots/", "" },
		{ { "Windows", {}, std::nullopt }, "options/", "log/", "screenshots/",
			"Warning: SDL_GetPrefPath() not available on this platform." },
		{ { "Haiku", { { "HOME", "/boot/home" } }, pref }, "Greyvault/options/", "Greyvault/log/",
			"C:/Users/u/AppData/Roaming/Greyvault/screenshots/", "Warning: No default options path on this platform." },
		{ { "FreeBSD", {}, std::nullopt }, "Greyvault/options/", "Greyvault/log/", "screenshots/",
			"Warning: No default log path on this platform." },
	};

	for (const Case &c : cases)
	{
		const ScopedHost scopedHost(c.setup);
		const std::string written = TestKit::captureStderr([&]()
		{
			EXPECT_EQ(Platform::getOptionsPath(), c.options) << c.setup.platformName;
			EXPECT_EQ(Platform::getLogPath(), c.log) << c.setup.platformName;
			EXPECT_EQ(Platform::getScreenshotPath(), c.screenshots) << c.setup.platformName;
		});
		if (c.warning.empty())
		{
			EXPECT_EQ(written, "") << c.setup.platformName;
		}
		else
		{
			EXPECT_NE(written.find(c.warning), std::string::npos) << c.setup.platformName << ": " << written;
		}
	}
}

TEST(Platform, XdgConfigHome)
{
	{
		const ScopedHost host({ "Linux", { { "HOME", "/home/u" } } });
		EXPECT_EQ(Platform::getXDGConfigHomeEnv(), "/home/u/.config");
	}

	{
		const ScopedHost host({ "Linux", { { "HOME", "/home/u" }, { "XDG_CONFIG_HOME", "/cfg" } } });
		EXPECT_EQ(Platform::getXDGConfigHomeEnv(), "/cfg");
	}

	{
		const ScopedHost host({ "Linux", {} });
		EXPECT_EQ(Platform::getXDGConfigHomeEnv(), "");
	}
}

TEST(Platform, BasePathAndThreads)
{
	{
		const ScopedHost host({ "Windows", {}, std::nullopt, 0 });
		EXPECT_EQ(Platform::getBasePath(), "C:/Games/Greyvault/");
		const std::string written = TestKit::captureStderr([&]() { EXPECT_EQ(Platform::getThreadCount(), 1); });
		EXPECT_NE(written.find("Warning: hardware_concurrency() returned 0."), std::string::npos) << written;
	}

	{
		FakeHostSetup setup{ "Linux" };
		PlatformHost fake = makeFakeHost(setup);
		fake.getBasePath = []() { return std::optional<std::string>(); };
		Platform::setHost(&fake);
		const std::string written = TestKit::captureStderr([&]() { EXPECT_EQ(Platform::getBasePath(), "./"); });
		EXPECT_NE(written.find("Warning: SDL_GetBasePath() not available on this platform."), std::string::npos) << written;
		Platform::setHost(nullptr);
	}

	// The real host reports this machine.
	EXPECT_GE(Platform::getThreadCount(), 1);
	EXPECT_EQ(Platform::getPlatformName(), "Linux");
}
