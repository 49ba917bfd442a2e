#include <optional>
#include <string>
#include <vector>

#include <vulkan/vulkan.h>

#include "SDL.h"
#include "SDL_vulkan.h"
#include "gtest/gtest.h"

#include "RenderingTestUtils.h"

#include "kit/ScopedEnvironmentVariable.h"
#include "kit/ScopedLeakCheckerPause.h"
#include "kit/XvfbServer.h"
#include "Rendering/Window.h"
#include "UI/Surface.h"

using RenderingTest::captureStderr;

namespace
{
	SDL_DisplayMode makeMode(int width, int height, int refreshRate, uint32_t format)
	{
		SDL_DisplayMode mode = { };
		mode.format = format;
		mode.w = width;
		mode.h = height;
		mode.refresh_rate = refreshRate;
		return mode;
	}

	// A display with any list of modes, recording what the window asks of it. Windows are still real SDL
	// windows of the current video driver.
	struct FakeDisplay
	{
		std::vector<SDL_DisplayMode> modes;
		std::optional<SDL_DisplayMode> desktopMode; // Empty: reading it fails.
		bool failCreate = false;
		bool failSetDisplayMode = false;
		bool failFullscreen = false;

		int createX = 0, createY = 0, createWidth = 0, createHeight = 0;
		uint32_t createFlags = 0;
		std::vector<SDL_DisplayMode> setDisplayModes;
		std::vector<uint32_t> fullscreenFlags;

		WindowDisplayHost makeHost()
		{
			WindowDisplayHost host;
			host.createWindow = [this](const char *title, int x, int y, int width, int height, uint32_t flags) -> SDL_Window*
			{
				this->createX = x;
				this->createY = y;
				this->createWidth = width;
				this->createHeight = height;
				this->createFlags = flags;
				if (this->failCreate)
				{
					SDL_SetError("fake creation failure");
					return nullptr;
				}

				// The real window never asks the virtual display for full screen.
				return SDL_CreateWindow(title, x, y, width, height, flags & ~(SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_VULKAN));
			};

			host.getDesktopDisplayMode = [this](int displayIndex, SDL_DisplayMode *mode)
			{
				if ((displayIndex != 0) || !this->desktopMode.has_value())
				{
					SDL_SetError("fake desktop failure");
					return -1;
				}

				*mode = *this->desktopMode;
				return 0;
			};

			host.getDisplayModes = [this](int) { return this->modes; };
			host.setWindowDisplayMode = [this](SDL_Window*, const SDL_DisplayMode *mode)
			{
				this->setDisplayModes.push_back(*mode);
				return this->failSetDisplayMode ? -1 : 0;
			};

			host.setWindowFullscreen = [this](SDL_Window*, uint32_t flags)
			{
				this->fullscreenFlags.push_back(flags);
				return this->failFullscreen ? -1 : 0;
			};

			return host;
		}
	};

	// A renderer like the one the software backend makes, so that the window has drawable pixels.
	class ScopedSdlRenderer
	{
	private:
		SDL_Renderer *renderer;
	public:
		explicit ScopedSdlRenderer(const Window &window)
		{
			this->renderer = SDL_CreateRenderer(window.window, -1, SDL_RENDERER_SOFTWARE);
		}

		~ScopedSdlRenderer()
		{
			if (this->renderer != nullptr)
			{
				SDL_DestroyRenderer(this->renderer);
			}
		}

		bool isValid() const
		{
			return this->renderer != nullptr;
		}
	};

	// A Vulkan instance with the surface extensions SDL asks for and a surface on a window, through the loader
	// SDL has loaded. Each failure names what is missing.
	class VulkanWindowSurface
	{
	private:
		PFN_vkGetInstanceProcAddr getProcAddress = nullptr;
		VkInstance instance = VK_NULL_HANDLE;
		VkSurfaceKHR surface = VK_NULL_HANDLE;

		template<typename T>
		T getFunction(const char *name) const
		{
			return reinterpret_cast<T>(this->getProcAddress(this->instance, name));
		}
	public:
		VulkanWindowSurface() = default;
		VulkanWindowSurface(const VulkanWindowSurface&) = delete;

		~VulkanWindowSurface()
		{
			if (this->surface != VK_NULL_HANDLE)
			{
				this->getFunction<PFN_vkDestroySurfaceKHR>("vkDestroySurfaceKHR")(this->instance, this->surface, nullptr);
			}

			if (this->instance != VK_NULL_HANDLE)
			{
				this->getFunction<PFN_vkDestroyInstance>("vkDestroyInstance")(this->instance, nullptr);
			}
		}

		VulkanWindowSurface &operator=(const VulkanWindowSurface&) = delete;

		// Empty on success, otherwise why it failed.
		std::string create(SDL_Window *window)
		{
			this->getProcAddress = reinterpret_cast<PFN_vkGetInstanceProcAddr>(SDL_Vulkan_GetVkGetInstanceProcAddr());
			if (this->getProcAddress == nullptr)
			{
				return std::string("SDL has no Vulkan loader (package libvulkan1): ") + SDL_GetError();
			}

			unsigned int extensionCount = 0;
			if (!SDL_Vulkan_GetInstanceExtensions(window, &extensionCount, nullptr))
			{
				return std::string("SDL names no surface extensions: ") + SDL_GetError();
			}

			std::vector<const char*> extensions(extensionCount);
			SDL_Vulkan_GetInstanceExtensions(window, &extensionCount, extensions.data());

			VkApplicationInfo application = { };
			application.sType = VK_STRUCTURE_TYPE_APPLICATION_INFO;
			application.apiVersion = VK_API_VERSION_1_0;
			VkInstanceCreateInfo createInfo = { };
			createInfo.sType = VK_STRUCTURE_TYPE_INSTANCE_CREATE_INFO;
			createInfo.pApplicationInfo = &application;
			createInfo.enabledExtensionCount = extensionCount;
			createInfo.ppEnabledExtensionNames = extensions.data();
			const VkResult result = this->getFunction<PFN_vkCreateInstance>("vkCreateInstance")(&createInfo, nullptr, &this->instance);
			if (result != VK_SUCCESS)
			{
				this->instance = VK_NULL_HANDLE;
				return "vkCreateInstance failed with " + std::to_string(result) +
					((result == VK_ERROR_INCOMPATIBLE_DRIVER) ? " (no Vulkan driver: package mesa-vulkan-drivers has lavapipe)." : ".");
			}

			if (!SDL_Vulkan_CreateSurface(window, this->instance, &this->surface))
			{
				this->surface = VK_NULL_HANDLE;
				return std::string("SDL_Vulkan_CreateSurface failed: ") + SDL_GetError();
			}

			return std::string();
		}

		// The extent of the surface as the first device that can present to it sees it; empty when no device can.
		std::optional<VkExtent2D> findPresentableExtent() const
		{
			const auto enumerateDevices = this->getFunction<PFN_vkEnumeratePhysicalDevices>("vkEnumeratePhysicalDevices");
			const auto getQueueFamilies =
				this->getFunction<PFN_vkGetPhysicalDeviceQueueFamilyProperties>("vkGetPhysicalDeviceQueueFamilyProperties");
			const auto getSurfaceSupport =
				this->getFunction<PFN_vkGetPhysicalDeviceSurfaceSupportKHR>("vkGetPhysicalDeviceSurfaceSupportKHR");
			const auto getCapabilities =
				this->getFunction<PFN_vkGetPhysicalDeviceSurfaceCapabilitiesKHR>("vkGetPhysicalDeviceSurfaceCapabilitiesKHR");

			uint32_t deviceCount = 0;
			enumerateDevices(this->instance, &deviceCount, nullptr);
			std::vector<VkPhysicalDevice> devices(deviceCount);
			enumerateDevices(this->instance, &deviceCount, devices.data());
			for (VkPhysicalDevice device : devices)
			{
				uint32_t familyCount = 0;
				getQueueFamilies(device, &familyCount, nullptr);
				for (uint32_t family = 0; family < familyCount; family++)
				{
					VkBool32 supported = VK_FALSE;
					VkSurfaceCapabilitiesKHR capabilities;
					if ((getSurfaceSupport(device, family, this->surface, &supported) == VK_SUCCESS) && (supported == VK_TRUE) &&
						(getCapabilities(device, this->surface, &capabilities) == VK_SUCCESS))
					{
						return capabilities.currentExtent;
					}
				}
			}

			return std::nullopt;
		}
	};

	constexpr uint32_t HighDpi = SDL_WINDOW_ALLOW_HIGHDPI;
}

TEST(Window, SceneViewHeights)
{
	struct Case
	{
		Int2 pixels;
		bool fullGameWindow;
		Int2 sceneView;
	};

	const Case cases[] =
	{
		{ Int2(1280, 800), true, Int2(1280, 800) },
		{ Int2(1920, 1080), true, Int2(1920, 1080) },
		{ Int2(800, 600), false, Int2(800, 441) }, // 0.735 x 600 is exactly 441.
		{ Int2(1920, 1080), false, Int2(1920, 794) },
		{ Int2(1024, 768), false, Int2(1024, 565) },
		{ Int2(0, 0), false, Int2(0, 0) },
	};

	for (const Case &c : cases)
	{
		EXPECT_EQ(Window::makeSceneViewDimensions(c.pixels, c.fullGameWindow), c.sceneView) << c.pixels.toString();
	}
}

TEST(Window, LetterboxAspectRatios)
{
	EXPECT_EQ(Window::makeLetterboxAspectRatio(0, Int2(1920, 1080)), 1.6);
	EXPECT_EQ(Window::makeLetterboxAspectRatio(1, Int2(1920, 1080)), 4.0 / 3.0);
	EXPECT_EQ(Window::makeLetterboxAspectRatio(2, Int2(1920, 1080)), 1920.0 / 1080.0);
}

TEST(WindowDeathTest, UnknownLetterboxModeIsFatal)
{
	Debug::setMessageBoxEnabled(false);
	EXPECT_EXIT(Window::makeLetterboxAspectRatio(3, Int2(640, 480)), testing::ExitedWithCode(1), "Assertion failed: Unhandled return: 3\n");
}

TEST(WindowDeathTest, UnknownWindowModeIsFatal)
{
	Debug::setMessageBoxEnabled(false);
	FakeDisplay display;
	Window window(display.makeHost());
	EXPECT_EXIT(window.init(320, 200, 3, 0, false, RenderBackendType::Sdl2DSoft3D), testing::ExitedWithCode(1),
		"Assertion failed: Unhandled return: 3\n");
}

TEST(Window, NativeToOriginal)
{
	struct Case
	{
		Int2 pixels;
		int letterboxMode;
		Int2 point, expected;
	};

	const Case cases[] =
	{
		{ Int2(1280, 800), 0, Int2(640, 400), Int2(160, 100) }, // No bars.
		{ Int2(1280, 800), 0, Int2(0, 0), Int2(0, 0) },
		{ Int2(1920, 1080), 1, Int2(240, 0), Int2(0, 0) }, // Letterbox 1440 wide, left bar 240.
		{ Int2(1920, 1080), 1, Int2(1679, 1079), Int2(319, 199) },
		{ Int2(1920, 1080), 1, Int2(100, 540), Int2(-31, 100) }, // In the left bar.
		{ Int2(1000, 1000), 0, Int2(0, 186), Int2(0, 0) }, // Letterbox 625 high, top bar 187: -0.32 truncates to 0.
		{ Int2(1000, 1000), 0, Int2(0, 180), Int2(0, -2) },
		{ Int2(1000, 1000), 0, Int2(999, 811), Int2(319, 199) },
		{ Int2(1920, 1080), 2, Int2(0, 0), Int2(0, 0) }, // The window's own aspect: never bars.
		{ Int2(1920, 1080), 2, Int2(1919, 1079), Int2(319, 199) },
		{ Int2(1000, 1000), 2, Int2(500, 500), Int2(160, 100) },
		{ Int2(16, 10), 0, Int2(2000000000, 0), Int2(2147483647, 0) }, // Held at int's range.
		{ Int2(0, 0), 0, Int2(10, 10), Int2(-1, -1) }, // No drawable area.
	};

	for (const Case &c : cases)
	{
		const double aspect = Window::makeLetterboxAspectRatio(c.letterboxMode, c.pixels);
		EXPECT_EQ(Window::nativeToOriginal(c.point, c.pixels, aspect), c.expected)
			<< c.pixels.toString() << " mode " << c.letterboxMode << " point " << c.point.toString();
	}
}

TEST(Window, WindowedModeAndDisplayModes)
{
	FakeDisplay display;
	display.modes =
	{
		makeMode(1920, 1080, 60, SDL_PIXELFORMAT_RGB888),
		makeMode(1920, 1080, 60, SDL_PIXELFORMAT_RGB565),
		makeMode(1280, 720, 75, SDL_PIXELFORMAT_RGB888),
		makeMode(640, 480, 60, SDL_PIXELFORMAT_ARGB8888),
		makeMode(800, 600, 50, SDL_PIXELFORMAT_RGB888),
	};

	Window window(display.makeHost());
	ASSERT_TRUE(window.init(640, 400, 0, 1, false, RenderBackendType::Sdl2DSoft3D));
	ASSERT_NE(window.window, nullptr);
	EXPECT_EQ(display.createX, SDL_WINDOWPOS_CENTERED);
	EXPECT_EQ(display.createY, SDL_WINDOWPOS_CENTERED);
	EXPECT_EQ(Int2(display.createWidth, display.createHeight), Int2(640, 400));
	EXPECT_EQ(display.createFlags, SDL_WINDOW_RESIZABLE | HighDpi);
	EXPECT_EQ(window.additionalFlags, 0);
	EXPECT_EQ(window.letterboxMode, 1);
	EXPECT_FALSE(window.fullGameWindow);

	ASSERT_EQ(window.displayModes.size(), 3u);
	const int expectedModes[3][3] = { { 1920, 1080, 60 }, { 1280, 720, 75 }, { 800, 600, 50 } };
	for (int i = 0; i < 3; i++)
	{
		EXPECT_EQ(window.displayModes[i].width, expectedModes[i][0]);
		EXPECT_EQ(window.displayModes[i].height, expectedModes[i][1]);
		EXPECT_EQ(window.displayModes[i].refreshRate, expectedModes[i][2]);
	}

	// Without a renderer the drawable size is unknown.
	Int2 pixels(-1, -1);
	const std::string log = captureStderr([&]() { pixels = window.getPixelDimensions(); });
	EXPECT_EQ(pixels, Int2(0, 0));
	EXPECT_NE(log.find("Error: Couldn't get SDL_Renderer for window pixel dimensions.\n"), std::string::npos);

	const ScopedSdlRenderer renderer(window);
	ASSERT_TRUE(renderer.isValid()) << SDL_GetError();
	EXPECT_EQ(window.getPixelDimensions(), Int2(640, 400));
	EXPECT_EQ(window.getSceneViewDimensions(), Int2(640, 294));
	EXPECT_EQ(window.getLetterboxAspectRatio(), 4.0 / 3.0);
	EXPECT_EQ(window.nativeToOriginal(Int2(320, 200)), Int2(160, 100));
}

TEST(Window, FullScreenModesAtCreation)
{
	struct Case
	{
		int windowMode;
		bool hasDesktopMode;
		Int2 expectedSize;
		uint32_t expectedFlags;
		std::string expectedLog;
	};

	const Case cases[] =
	{
		{ 1, true, Int2(640, 400), SDL_WINDOW_FULLSCREEN_DESKTOP | HighDpi, "" },
		{ 2, true, Int2(800, 500), SDL_WINDOW_FULLSCREEN | HighDpi, "" },
		{ 2, false, Int2(640, 400), SDL_WINDOW_FULLSCREEN | HighDpi,
			"Warning: Couldn't get desktop 0 display mode, using given window dimensions \"640x400\" (fake desktop failure).\n" },
	};

	for (const Case &c : cases)
	{
		FakeDisplay display;
		if (c.hasDesktopMode)
		{
			display.desktopMode = makeMode(800, 500, 60, SDL_PIXELFORMAT_RGB888);
		}

		Window window(display.makeHost());
		bool success = false;
		const std::string log = captureStderr([&]() { success = window.init(640, 400, c.windowMode, 0, true, RenderBackendType::Sdl2DSoft3D); });
		ASSERT_TRUE(success) << log;
		EXPECT_EQ(display.createX, SDL_WINDOWPOS_UNDEFINED) << c.windowMode;
		EXPECT_EQ(Int2(display.createWidth, display.createHeight), c.expectedSize) << c.windowMode;
		EXPECT_EQ(display.createFlags, c.expectedFlags) << c.windowMode;
		if (c.expectedLog.empty())
		{
			EXPECT_EQ(log.find("Warning"), std::string::npos) << log;
		}
		else
		{
			EXPECT_NE(log.find(c.expectedLog), std::string::npos) << log;
		}
	}
}

TEST(Window, VulkanBackendAddsItsFlagAndFailedCreationIsReported)
{
	FakeDisplay display;
	display.failCreate = true;
	Window window(display.makeHost());
	bool success = true;
	const std::string log = captureStderr([&]() { success = window.init(320, 200, 0, 0, false, RenderBackendType::Vulkan); });
	EXPECT_FALSE(success);
	EXPECT_EQ(display.createFlags, SDL_WINDOW_RESIZABLE | HighDpi | SDL_WINDOW_VULKAN);
	EXPECT_EQ(window.additionalFlags, static_cast<int>(SDL_WINDOW_VULKAN));
	EXPECT_NE(log.find("Error: Couldn't create SDL_Window (dimensions: 320x200, window mode: 0, fake creation failure).\n"), std::string::npos)
		<< log;
}

TEST(Window, SetMode)
{
	struct Case
	{
		const char *name;
		int windowMode;
		bool hasDesktopMode, failSetDisplayMode, failFullscreen;
		int expectedSetDisplayModes;
		std::vector<uint32_t> expectedFullscreenFlags;
		std::string expectedLog;
	};

	const Case cases[] =
	{
		{ "windowed", 0, true, false, false, 0, { SDL_WINDOW_RESIZABLE | HighDpi }, "" },
		{ "borderless", 1, true, false, false, 0, { SDL_WINDOW_FULLSCREEN_DESKTOP | HighDpi }, "" },
		{ "exclusive", 2, true, false, false, 1, { SDL_WINDOW_FULLSCREEN | HighDpi }, "" },
		{ "exclusive without desktop mode", 2, false, false, false, 0, { },
			"Error: Couldn't get desktop display mode for exclusive fullscreen (fake desktop failure).\n" },
		{ "exclusive mode refused", 2, true, true, false, 1, { },
			"Error: Couldn't set window display mode to 1600x900 144Hz for exclusive fullscreen (" },
		{ "flags refused", 1, true, false, true, 0, { SDL_WINDOW_FULLSCREEN_DESKTOP | HighDpi },
			"Error: Couldn't set window fullscreen flags to 0x3001 (" },
	};

	for (const Case &c : cases)
	{
		FakeDisplay display;
		if (c.hasDesktopMode)
		{
			display.desktopMode = makeMode(1600, 900, 144, SDL_PIXELFORMAT_RGB888);
		}

		display.failSetDisplayMode = c.failSetDisplayMode;
		display.failFullscreen = c.failFullscreen;
		Window window(display.makeHost());
		ASSERT_TRUE(window.init(640, 400, 0, 0, false, RenderBackendType::Sdl2DSoft3D)) << c.name;

		const std::string log = captureStderr([&]() { window.setMode(c.windowMode); });
		ASSERT_EQ(static_cast<int>(display.setDisplayModes.size()), c.expectedSetDisplayModes) << c.name;
		if (c.expectedSetDisplayModes > 0)
		{
			EXPECT_EQ(display.setDisplayModes[0].w, 1600) << c.name;
			EXPECT_EQ(display.setDisplayModes[0].refresh_rate, 144) << c.name;
		}

		EXPECT_EQ(display.fullscreenFlags, c.expectedFullscreenFlags) << c.name;
		if (c.expectedLog.empty())
		{
			EXPECT_EQ(log, "") << c.name;
		}
		else
		{
			EXPECT_NE(log.find(c.expectedLog), std::string::npos) << c.name << ": " << log;
		}
	}
}

TEST(Window, IconMakesBlackTransparent)
{
	Window window;
	ASSERT_TRUE(window.init(320, 200, 0, 0, false, RenderBackendType::Sdl2DSoft3D));
	Surface icon = Surface::createWithFormat(4, 4);
	ASSERT_TRUE(icon.isValid());
	window.setIcon(icon);
	uint32_t key = 1;
	ASSERT_EQ(SDL_GetColorKey(icon.getSurface(), &key), 0);
	EXPECT_EQ(key, SDL_MapRGB(icon.getSurface()->format, 0, 0, 0));

	// An empty surface leaves the default icon.
	window.setIcon(Surface());
}

// The offscreen driver, as CI can run it without a display.
TEST(Window, OffscreenDriver)
{
	const TestKit::ScopedLeakCheckerPause leakCheckerPause;
	const TestKit::ScopedEnvironmentVariable driver("SDL_VIDEODRIVER", "offscreen");
	Window window;
	if (!window.init(800, 600, 0, 0, false, RenderBackendType::Sdl2DSoft3D))
	{
		FAIL() << "SDL has no offscreen driver here: " << SDL_GetError();
	}

	EXPECT_STREQ(SDL_GetCurrentVideoDriver(), "offscreen");
	const ScopedSdlRenderer renderer(window);
	ASSERT_TRUE(renderer.isValid()) << SDL_GetError();
	EXPECT_EQ(window.getPixelDimensions(), Int2(800, 600));
	EXPECT_EQ(window.getSceneViewDimensions(), Int2(800, 441));
}

// A real X server with the X11 driver, started for each test.
class WindowUnderXvfb : public testing::Test
{
private:
	TestKit::XvfbServer server;
	const TestKit::ScopedLeakCheckerPause leakCheckerPause;
	std::optional<TestKit::ScopedEnvironmentVariable> driver, display;
protected:
	void SetUp() override
	{
		ASSERT_TRUE(TestKit::XvfbServer::isInstalled()) << "Xvfb is not installed (package xvfb).";
		ASSERT_TRUE(this->server.start(1024, 768)) << "Xvfb didn't start.";
		this->driver.emplace("SDL_VIDEODRIVER", "x11");
		this->display.emplace("DISPLAY", this->server.getDisplayName().c_str());
	}
};

TEST_F(WindowUnderXvfb, SoftwareWindowSizes)
{
	Window window;
	ASSERT_TRUE(window.init(640, 480, 0, 0, true, RenderBackendType::Sdl2DSoft3D)) << SDL_GetError();
	EXPECT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
	const ScopedSdlRenderer renderer(window);
	ASSERT_TRUE(renderer.isValid()) << SDL_GetError();
	EXPECT_EQ(window.getPixelDimensions(), Int2(640, 480));
	EXPECT_EQ(window.getSceneViewDimensions(), Int2(640, 480));
	EXPECT_EQ(window.nativeToOriginal(Int2(639, 439)), Int2(319, 199));
}

// The Vulkan window's drawable size, and a surface on it that the software Vulkan driver presents to at that size.
TEST_F(WindowUnderXvfb, VulkanWindowCarriesASurface)
{
	Window window;
	ASSERT_TRUE(window.init(512, 384, 0, 0, false, RenderBackendType::Vulkan))
		<< "No Vulkan window (the loader is package libvulkan1, the software driver lavapipe mesa-vulkan-drivers): " << SDL_GetError();
	EXPECT_EQ(window.getPixelDimensions(), Int2(512, 384));
	EXPECT_EQ(window.getSceneViewDimensions(), Int2(512, 283)); // 0.735 x 384 = 282.24, rounded up.

	VulkanWindowSurface surface;
	const std::string failure = surface.create(window.window);
	ASSERT_EQ(failure, "");
	const std::optional<VkExtent2D> extent = surface.findPresentableExtent();
	ASSERT_TRUE(extent.has_value()) << "No Vulkan device presents to the window (package mesa-vulkan-drivers has lavapipe).";
	EXPECT_EQ(extent->width, 512u);
	EXPECT_EQ(extent->height, 384u);
}
