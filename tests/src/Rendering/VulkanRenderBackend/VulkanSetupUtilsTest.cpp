#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "gmock/gmock.h"
#include "gtest/gtest.h"

#include "VulkanTestUtils.h"
#include "../RenderingTestUtils.h"

#include "Rendering/VulkanRenderBackend/VulkanSetupUtils.h"

using RenderingTest::captureStderr;
using testing::ElementsAre;
using VulkanTest::getLogMessages;

namespace
{
	vk::PhysicalDeviceProperties makeDeviceProperties(const char *name, vk::PhysicalDeviceType type, uint32_t vendorID)
	{
		vk::PhysicalDeviceProperties properties;
		std::strncpy(properties.deviceName, name, VK_MAX_PHYSICAL_DEVICE_NAME_SIZE - 1);
		properties.deviceType = type;
		properties.vendorID = vendorID;
		return properties;
	}

	vk::QueueFamilyProperties makeQueueFamily(vk::QueueFlags flags)
	{
		vk::QueueFamilyProperties properties;
		properties.queueFlags = flags;
		properties.queueCount = 1;
		return properties;
	}

	// Which families can present; the question fails for those in failingFamilies.
	VulkanSetupUtils::PresentSupportQuery makePresentQuery(std::vector<bool> canPresent, std::vector<uint32_t> failingFamilies = {})
	{
		return [canPresent, failingFamilies](uint32_t queueFamilyIndex, bool *outCanPresent)
		{
			if (std::find(failingFamilies.begin(), failingFamilies.end(), queueFamilyIndex) != failingFamilies.end())
			{
				return vk::Result::eErrorSurfaceLostKHR;
			}

			*outCanPresent = canPresent[queueFamilyIndex];
			return vk::Result::eSuccess;
		};
	}

	vk::SurfaceCapabilitiesKHR makeCapabilities(uint32_t minImageCount, uint32_t maxImageCount)
	{
		vk::SurfaceCapabilitiesKHR capabilities;
		capabilities.minImageCount = minImageCount;
		capabilities.maxImageCount = maxImageCount;
		capabilities.currentExtent = vk::Extent2D(800, 600);
		capabilities.minImageExtent = vk::Extent2D(1, 1);
		capabilities.maxImageExtent = vk::Extent2D(4096, 4096);
		capabilities.currentTransform = vk::SurfaceTransformFlagBitsKHR::eIdentity;
		return capabilities;
	}

	vk::LayerProperties makeLayer(const char *name)
	{
		vk::LayerProperties layer;
		std::strncpy(layer.layerName, name, VK_MAX_EXTENSION_NAME_SIZE - 1);
		return layer;
	}
}

TEST(VulkanSetupUtils, DeviceScores)
{
	struct Case
	{
		const char *name;
		vk::PhysicalDeviceType type;
		uint32_t vendorID;
		int expectedScore;
	};

	const Case cases[] =
	{
		{ "Intel UHD", vk::PhysicalDeviceType::eIntegratedGpu, 0x8086, 40 },
		{ "Some Discrete GPU", vk::PhysicalDeviceType::eDiscreteGpu, 0x1234, 100 },
		{ "GeForce", vk::PhysicalDeviceType::eDiscreteGpu, 0x10DE, 200 },
		{ "Apple M1", vk::PhysicalDeviceType::eIntegratedGpu, 0x106B, 40 },
		{ "Virtual", vk::PhysicalDeviceType::eVirtualGpu, 0x14E4, 20 },
		{ "Microsoft Basic Render Driver", vk::PhysicalDeviceType::eCpu, 0x1414, 2 },
		{ "Basic Render Driver", vk::PhysicalDeviceType::eCpu, 0x1002, 5 },
		{ "Direct3D 12 (GeForce)", vk::PhysicalDeviceType::eDiscreteGpu, 0x10DE, 100 },
		{ "microsoft lower case is not penalized", vk::PhysicalDeviceType::eDiscreteGpu, 0x1234, 100 },
		{ "llvmpipe", vk::PhysicalDeviceType::eCpu, 0x10005, 5 },
		{ "Other", vk::PhysicalDeviceType::eOther, 0x8086, 0 },
		// A type newer than this code scores like OTHER instead of ending the program.
		{ "Future", static_cast<vk::PhysicalDeviceType>(7), 0x10DE, 0 }
	};

	for (const Case &c : cases)
	{
		const int score = VulkanSetupUtils::GetPhysicalDeviceScore(c.type, c.vendorID, VulkanSetupUtils::HasPenalizedName(c.name));
		EXPECT_EQ(score, c.expectedScore) << c.name;
	}
}

TEST(VulkanSetupUtils, BestDeviceIsLoggedAndChosenByScoreThenOrder)
{
	struct Case
	{
		const char *name;
		std::vector<vk::PhysicalDeviceProperties> devices;
		int expectedIndex;
	};

	const Case cases[] =
	{
		{ "an unlisted discrete GPU beats an Intel integrated one",
			{ makeDeviceProperties("Intel UHD", vk::PhysicalDeviceType::eIntegratedGpu, 0x8086),
				makeDeviceProperties("Discrete", vk::PhysicalDeviceType::eDiscreteGpu, 0x1234) }, 1 },
		{ "equal scores: the first enumerated",
			{ makeDeviceProperties("First", vk::PhysicalDeviceType::eDiscreteGpu, 0x1002),
				makeDeviceProperties("Second", vk::PhysicalDeviceType::eDiscreteGpu, 0x10DE) }, 0 },
		{ "a lone OTHER device", { makeDeviceProperties("Other", vk::PhysicalDeviceType::eOther, 0) }, 0 },
		{ "a CPU device beats an unknown type",
			{ makeDeviceProperties("Future", static_cast<vk::PhysicalDeviceType>(9), 0x10DE),
				makeDeviceProperties("llvmpipe", vk::PhysicalDeviceType::eCpu, 0x10005) }, 1 }
	};

	for (const Case &c : cases)
	{
		int index = -1;
		static_cast<void>(captureStderr([&]() { index = VulkanSetupUtils::GetBestPhysicalDeviceIndex(makeSpan(c.devices)); }));
		EXPECT_EQ(index, c.expectedIndex) << c.name;
	}

	// Every device in enumeration order before the choice, vendors in upper-case hexadecimal.
	const std::vector<vk::PhysicalDeviceProperties> devices =
	{
		makeDeviceProperties("Apple M1", vk::PhysicalDeviceType::eIntegratedGpu, 0x106B),
		makeDeviceProperties("Radeon", vk::PhysicalDeviceType::eDiscreteGpu, 0x1002),
		makeDeviceProperties("Future", static_cast<vk::PhysicalDeviceType>(5), 0xABC)
	};

	const std::string log = captureStderr([&]() { EXPECT_EQ(VulkanSetupUtils::GetBestPhysicalDeviceIndex(makeSpan(devices)), 1); });
	EXPECT_THAT(getLogMessages(log), ElementsAre("Physical devices:", "- Apple M1 | Integrated GPU | Vendor: 0x106B",
		"- Radeon | Discrete GPU | Vendor: 0x1002", "- Future | Unknown | Vendor: 0xABC"));
}

TEST(VulkanSetupUtils, NoDeviceToChoose)
{
	const std::vector<vk::PhysicalDevice> noDevices;
	vk::PhysicalDevice chosen;
	std::string log = captureStderr([&]() { chosen = VulkanSetupUtils::GetBestPhysicalDevice(makeSpan(noDevices)); });
	EXPECT_FALSE(chosen);
	EXPECT_THAT(getLogMessages(log), ElementsAre("Error: No physical devices to choose from."));

	// A driver that lists a null device: it is never queried and can't be chosen.
	const std::vector<vk::PhysicalDevice> nullDevice = { vk::PhysicalDevice() };
	log = captureStderr([&]() { chosen = VulkanSetupUtils::GetBestPhysicalDevice(makeSpan(nullDevice)); });
	EXPECT_FALSE(chosen);
	EXPECT_THAT(getLogMessages(log), ElementsAre("Physical devices:", "-  | Other | Vendor: 0x0",
		"Error: No valid physical device available."));
}

TEST(VulkanSetupUtils, QueueFamilies)
{
	const vk::QueueFlags graphics = vk::QueueFlagBits::eGraphics | vk::QueueFlagBits::eTransfer;
	const vk::QueueFlags compute = vk::QueueFlagBits::eCompute;

	{
		// The graphics family can't present, 1 and 3 can: the highest that can.
		const std::vector<vk::QueueFamilyProperties> families =
			{ makeQueueFamily(graphics), makeQueueFamily(compute), makeQueueFamily(compute), makeQueueFamily(compute) };
		uint32_t graphicsIndex = 99;
		uint32_t presentIndex = 99;
		ASSERT_TRUE(VulkanSetupUtils::TryGetQueueFamilyIndices(makeSpan(families), makePresentQuery({ false, true, false, true }),
			&graphicsIndex, &presentIndex));
		EXPECT_EQ(graphicsIndex, 0u);
		EXPECT_EQ(presentIndex, 3u);

		// Two queue requests, graphics first, and a swapchain shared by both families.
		const float priority = 1.0f;
		const std::vector<vk::DeviceQueueCreateInfo> requests = VulkanSetupUtils::MakeDeviceQueueCreateInfos(graphicsIndex, presentIndex,
			&priority);
		ASSERT_EQ(requests.size(), 2u);
		EXPECT_EQ(requests[0].queueFamilyIndex, 0u);
		EXPECT_EQ(requests[1].queueFamilyIndex, 3u);
		EXPECT_EQ(requests[1].queueCount, 1u);
		EXPECT_EQ(*requests[1].pQueuePriorities, 1.0f);

		const std::array<uint32_t, 2> queueFamilyIndices = { graphicsIndex, presentIndex };
		const vk::SwapchainCreateInfoKHR swapchainInfo = VulkanSetupUtils::MakeSwapchainCreateInfo(vk::SurfaceKHR(),
			vk::SurfaceFormatKHR(vk::Format::eB8G8R8A8Unorm, vk::ColorSpaceKHR::eSrgbNonlinear), vk::PresentModeKHR::eFifo,
			makeCapabilities(2, 0), vk::Extent2D(800, 600), queueFamilyIndices);
		EXPECT_EQ(swapchainInfo.imageSharingMode, vk::SharingMode::eConcurrent);
		ASSERT_EQ(swapchainInfo.queueFamilyIndexCount, 2u);
		EXPECT_EQ(swapchainInfo.pQueueFamilyIndices[0], 0u);
		EXPECT_EQ(swapchainInfo.pQueueFamilyIndices[1], 3u);
	}

	{
		// A graphics family that presents is the present family, even above a lower one that presents.
		const std::vector<vk::QueueFamilyProperties> families = { makeQueueFamily(compute), makeQueueFamily(graphics),
			makeQueueFamily(compute) };
		uint32_t graphicsIndex = 99;
		uint32_t presentIndex = 99;
		ASSERT_TRUE(VulkanSetupUtils::TryGetQueueFamilyIndices(makeSpan(families), makePresentQuery({ true, true, true }), &graphicsIndex,
			&presentIndex));
		EXPECT_EQ(graphicsIndex, 1u);
		EXPECT_EQ(presentIndex, 1u);

		const float priority = 1.0f;
		EXPECT_EQ(VulkanSetupUtils::MakeDeviceQueueCreateInfos(graphicsIndex, presentIndex, &priority).size(), 1u);
		const std::array<uint32_t, 2> queueFamilyIndices = { graphicsIndex, presentIndex };
		const vk::SwapchainCreateInfoKHR swapchainInfo = VulkanSetupUtils::MakeSwapchainCreateInfo(vk::SurfaceKHR(),
			vk::SurfaceFormatKHR(), vk::PresentModeKHR::eFifo, makeCapabilities(2, 0), vk::Extent2D(800, 600), queueFamilyIndices);
		EXPECT_EQ(swapchainInfo.imageSharingMode, vk::SharingMode::eExclusive);
		EXPECT_EQ(swapchainInfo.queueFamilyIndexCount, 0u);
	}

	{
		// A failed question skips its family; the others still answer.
		const std::vector<vk::QueueFamilyProperties> families = { makeQueueFamily(graphics), makeQueueFamily(compute) };
		uint32_t graphicsIndex = 99;
		uint32_t presentIndex = 99;
		const std::string log = captureStderr([&]()
		{
			EXPECT_TRUE(VulkanSetupUtils::TryGetQueueFamilyIndices(makeSpan(families), makePresentQuery({ true, true }, { 0 }),
				&graphicsIndex, &presentIndex));
		});

		EXPECT_EQ(presentIndex, 1u);
		EXPECT_THAT(getLogMessages(log),
			ElementsAre("Error: Couldn't query physical device getSurfaceSupportKHR() index 0 (-1000000000)."));
	}

	struct FailureCase
	{
		std::vector<vk::QueueFamilyProperties> families;
		std::vector<bool> canPresent;
		const char *expectedMessage;
	};

	const FailureCase failureCases[] =
	{
		{ { makeQueueFamily(compute), makeQueueFamily(compute) }, { true, true }, "Error: No graphics queue family index found." },
		{ { makeQueueFamily(graphics), makeQueueFamily(compute) }, { false, false }, "Error: Couldn't find present queue family index." }
	};

	for (const FailureCase &c : failureCases)
	{
		uint32_t graphicsIndex = 99;
		uint32_t presentIndex = 99;
		const std::string log = captureStderr([&]()
		{
			EXPECT_FALSE(VulkanSetupUtils::TryGetQueueFamilyIndices(makeSpan(c.families), makePresentQuery(c.canPresent), &graphicsIndex,
				&presentIndex));
		});

		EXPECT_THAT(getLogMessages(log), ElementsAre(c.expectedMessage));
		EXPECT_EQ(graphicsIndex, 99u);
		EXPECT_EQ(presentIndex, 99u);
	}
}

TEST(VulkanSetupUtils, PresentModesAndSurfaceFormats)
{
	using Mode = vk::PresentModeKHR;
	EXPECT_EQ(VulkanSetupUtils::ChooseSwapchainPresentMode(makeSpan(std::vector<Mode> { Mode::eFifo })), Mode::eFifo);
	EXPECT_EQ(VulkanSetupUtils::ChooseSwapchainPresentMode(makeSpan(std::vector<Mode> { Mode::eImmediate, Mode::eMailbox, Mode::eFifo })),
		Mode::eFifo);
	EXPECT_EQ(VulkanSetupUtils::ChooseSwapchainPresentMode(
		makeSpan(std::vector<Mode> { Mode::eImmediate, Mode::eFifo, Mode::eFifoRelaxed, Mode::eMailbox })), Mode::eFifoRelaxed);

	using Format = vk::SurfaceFormatKHR;
	const Format preferred(vk::Format::eB8G8R8A8Unorm, vk::ColorSpaceKHR::eSrgbNonlinear);
	const Format srgb(vk::Format::eB8G8R8A8Srgb, vk::ColorSpaceKHR::eSrgbNonlinear);
	const Format preferredFormatOtherSpace(vk::Format::eB8G8R8A8Unorm, vk::ColorSpaceKHR::eDisplayP3NonlinearEXT);
	EXPECT_EQ(VulkanSetupUtils::ChooseSurfaceFormat(makeSpan(std::vector<Format> { srgb, preferred })), preferred);
	EXPECT_EQ(VulkanSetupUtils::ChooseSurfaceFormat(makeSpan(std::vector<Format> { srgb, preferredFormatOtherSpace })), srgb);
	EXPECT_EQ(VulkanSetupUtils::ChooseSurfaceFormat(makeSpan(std::vector<Format> { preferredFormatOtherSpace, srgb })),
		preferredFormatOtherSpace);
}

TEST(VulkanSetupUtils, SwapchainImageCountAndExtent)
{
	EXPECT_EQ(VulkanSetupUtils::GetSwapchainImageCount(makeCapabilities(2, 0)), 3u);
	EXPECT_EQ(VulkanSetupUtils::GetSwapchainImageCount(makeCapabilities(2, 2)), 2u);
	EXPECT_EQ(VulkanSetupUtils::GetSwapchainImageCount(makeCapabilities(2, 8)), 3u);
	EXPECT_EQ(VulkanSetupUtils::GetSwapchainImageCount(makeCapabilities(3, 3)), 3u);

	vk::SurfaceCapabilitiesKHR capabilities = makeCapabilities(2, 0);
	EXPECT_EQ(VulkanSetupUtils::MakeSwapchainExtent(capabilities, 640, 480), vk::Extent2D(800, 600));

	// The surface leaves the size to the swapchain: the drawable size, held inside the surface's limits.
	capabilities.currentExtent = vk::Extent2D(0xFFFFFFFF, 0xFFFFFFFF);
	capabilities.minImageExtent = vk::Extent2D(64, 48);
	capabilities.maxImageExtent = vk::Extent2D(1024, 768);
	EXPECT_EQ(VulkanSetupUtils::MakeSwapchainExtent(capabilities, 640, 480), vk::Extent2D(640, 480));
	EXPECT_EQ(VulkanSetupUtils::MakeSwapchainExtent(capabilities, 2000, 10), vk::Extent2D(1024, 48));
	EXPECT_EQ(VulkanSetupUtils::MakeSwapchainExtent(capabilities, -5, 0), vk::Extent2D(64, 48));

	const vk::SwapchainCreateInfoKHR swapchainInfo = VulkanSetupUtils::MakeSwapchainCreateInfo(vk::SurfaceKHR(),
		vk::SurfaceFormatKHR(vk::Format::eB8G8R8A8Srgb, vk::ColorSpaceKHR::eSrgbNonlinear), vk::PresentModeKHR::eFifoRelaxed,
		makeCapabilities(2, 2), vk::Extent2D(640, 480), { 0, 0 });
	EXPECT_EQ(swapchainInfo.minImageCount, 2u);
	EXPECT_EQ(swapchainInfo.imageFormat, vk::Format::eB8G8R8A8Srgb);
	EXPECT_EQ(swapchainInfo.imageExtent, vk::Extent2D(640, 480));
	EXPECT_EQ(swapchainInfo.imageUsage, vk::ImageUsageFlagBits::eColorAttachment | vk::ImageUsageFlagBits::eTransferSrc);
	EXPECT_EQ(swapchainInfo.presentMode, vk::PresentModeKHR::eFifoRelaxed);
	EXPECT_EQ(swapchainInfo.preTransform, vk::SurfaceTransformFlagBitsKHR::eIdentity);
	EXPECT_EQ(swapchainInfo.compositeAlpha, vk::CompositeAlphaFlagBitsKHR::eOpaque);
	EXPECT_EQ(swapchainInfo.clipped, VK_TRUE);

	// One queue family for graphics and presenting owns the images alone; two share them, both named.
	EXPECT_EQ(swapchainInfo.imageSharingMode, vk::SharingMode::eExclusive);
	EXPECT_EQ(swapchainInfo.queueFamilyIndexCount, 0u);
	const std::array<uint32_t, 2> twoFamilies = { 0, 2 };
	const vk::SwapchainCreateInfoKHR sharedInfo = VulkanSetupUtils::MakeSwapchainCreateInfo(
	    vk::SurfaceKHR(), vk::SurfaceFormatKHR(vk::Format::eB8G8R8A8Srgb, vk::ColorSpaceKHR::eSrgbNonlinear), vk::PresentModeKHR::eFifo,
	    makeCapabilities(2, 2), vk::Extent2D(640, 480), twoFamilies);
	EXPECT_EQ(sharedInfo.imageSharingMode, vk::SharingMode::eConcurrent);
	ASSERT_EQ(sharedInfo.queueFamilyIndexCount, 2u);
	EXPECT_EQ(sharedInfo.pQueueFamilyIndices[0], 0u);
	EXPECT_EQ(sharedInfo.pQueueFamilyIndices[1], 2u);
}

TEST(VulkanSetupUtils, ListsAreAskedAgainWhileIncomplete)
{
	// A list that grows from 2 to 3 entries between the count and the list call.
	int callCount = 0;
	const auto growingQuery = [&callCount](uint32_t *count, int *values)
	{
		callCount++;
		const uint32_t available = (callCount == 1) ? 2 : 3;
		if (values == nullptr)
		{
			*count = available;
			return vk::Result::eSuccess;
		}

		const uint32_t written = std::min(*count, available);
		for (uint32_t i = 0; i < written; i++)
		{
			values[i] = static_cast<int>(i) + 10;
		}

		*count = written;
		return (written < available) ? vk::Result::eIncomplete : vk::Result::eSuccess;
	};

	std::vector<int> values;
	EXPECT_EQ(VulkanSetupUtils::EnumerateList(growingQuery, &values), vk::Result::eSuccess);
	EXPECT_EQ(callCount, 4);
	EXPECT_THAT(values, ElementsAre(10, 11, 12));

	// A failure leaves the output as it was.
	const auto failingQuery = [](uint32_t*, int*) { return vk::Result::eErrorOutOfHostMemory; };
	EXPECT_EQ(VulkanSetupUtils::EnumerateList(failingQuery, &values), vk::Result::eErrorOutOfHostMemory);
	EXPECT_THAT(values, ElementsAre(10, 11, 12));
}

TEST(VulkanSetupUtils, ValidationLayerChoice)
{
	const std::vector<vk::LayerProperties> withValidation = { makeLayer("VK_LAYER_MESA_overlay"),
		makeLayer("VK_LAYER_KHRONOS_validation") };
	const std::vector<vk::LayerProperties> withoutValidation = { makeLayer("VK_LAYER_MESA_overlay") };

	struct Case
	{
		const char *name;
		vk::Result enumerateResult;
		const std::vector<vk::LayerProperties> *layers;
		bool enableValidationLayers;
		std::vector<std::string> expectedMessages;
		bool expectsLayer;
	};

	const Case cases[] =
	{
		{ "flag set, layer installed", vk::Result::eSuccess, &withValidation, true,
			{ "Instance validation layers:", "- VK_LAYER_KHRONOS_validation" }, true },
		{ "flag set, layer missing", vk::Result::eSuccess, &withoutValidation, true,
			{ "Warning: VK_LAYER_KHRONOS_validation not supported." }, false },
		{ "flag clear", vk::Result::eSuccess, &withValidation, false, { "Instance validation layers disabled." }, false },
		{ "listing failed", vk::Result::eErrorOutOfHostMemory, &withValidation, true,
			{ "Error: Couldn't enumerate validation layers (-1)." }, false }
	};

	for (const Case &c : cases)
	{
		std::vector<const char*> layers;
		const std::string log = captureStderr([&]()
		{
			layers = VulkanSetupUtils::GetValidationLayers(c.enumerateResult, makeSpan(*c.layers), c.enableValidationLayers);
		});

		EXPECT_EQ(getLogMessages(log), c.expectedMessages) << c.name;
		ASSERT_EQ(layers.size(), c.expectsLayer ? 1u : 0u) << c.name;
		if (c.expectsLayer)
		{
			EXPECT_STREQ(layers[0], "VK_LAYER_KHRONOS_validation");
		}
	}
}

TEST(VulkanSetupUtils, NoInstanceWithoutAWindowSurface)
{
	const std::vector<const char*> windowExtensions = { "VK_KHR_xlib_surface" };
	vk::Instance instance;
	vk::DebugUtilsMessengerEXT messenger;
	int validationMessageCount = 0;
	bool success = true;
	const std::string log = captureStderr([&]()
	{
		success = VulkanSetupUtils::TryCreateInstance(makeSpan(windowExtensions), true, &validationMessageCount, &instance, &messenger);
	});

	EXPECT_FALSE(success);
	EXPECT_FALSE(instance);
	EXPECT_THAT(getLogMessages(log), ElementsAre("Error: Vulkan is supported but no window surface is available.",
		"Error: Couldn't create Vulkan instance."));
}

TEST(VulkanSetupUtils, PortabilityExtensionsOnMacOSOnly)
{
	const std::vector<const char*> windowExtensions = { "VK_KHR_surface", "VK_EXT_metal_surface" };
	const std::vector<const char*> macInstanceExtensions = VulkanSetupUtils::MakeInstanceExtensions(makeSpan(windowExtensions), "Mac OS X");
	EXPECT_THAT(std::vector<std::string>(macInstanceExtensions.begin(), macInstanceExtensions.end()), ElementsAre("VK_KHR_surface",
		"VK_EXT_metal_surface", "VK_KHR_portability_enumeration", "VK_KHR_get_physical_device_properties2"));
	EXPECT_EQ(VulkanSetupUtils::MakeInstanceCreateFlags("Mac OS X"), vk::InstanceCreateFlagBits::eEnumeratePortabilityKHR);
	EXPECT_THAT(VulkanSetupUtils::MakeDeviceExtensions("Mac OS X"), ElementsAre(std::string("VK_KHR_swapchain"),
		std::string("VK_KHR_portability_subset")));

	for (const char *platformName : { "Linux", "Windows", "Mac OS" })
	{
		EXPECT_EQ(VulkanSetupUtils::MakeInstanceExtensions(makeSpan(windowExtensions), platformName).size(), 2u) << platformName;
		EXPECT_EQ(VulkanSetupUtils::MakeInstanceCreateFlags(platformName), vk::InstanceCreateFlags()) << platformName;
		EXPECT_THAT(VulkanSetupUtils::MakeDeviceExtensions(platformName), ElementsAre(std::string("VK_KHR_swapchain"))) << platformName;
	}
}

// A 2 x 1 image: alpha 0x80 with red 0x10, green 0x20, blue 0x30, then alpha 0 with white. Each byte order
// gives the same opaque pixels; a format of another layout gives none.
TEST(VulkanSetupUtils, SwapchainPixelsConvertToOpaqueSurfaceWords)
{
	const std::vector<std::pair<vk::Format, std::array<uint8_t, 8>>> cases = {
		{ vk::Format::eB8G8R8A8Unorm, { 0x30, 0x20, 0x10, 0x80, 0xFF, 0xFF, 0xFF, 0x00 } },
		{ vk::Format::eB8G8R8A8Srgb, { 0x30, 0x20, 0x10, 0x80, 0xFF, 0xFF, 0xFF, 0x00 } },
		{ vk::Format::eR8G8B8A8Unorm, { 0x10, 0x20, 0x30, 0x80, 0xFF, 0xFF, 0xFF, 0x00 } },
	};

	for (const auto &[format, bytes] : cases)
	{
		std::array<std::byte, 8> src;
		std::transform(bytes.begin(), bytes.end(), src.begin(), [](uint8_t value) { return std::byte(value); });
		std::array<uint32_t, 2> dst = { 0, 0 };
		ASSERT_TRUE(
		    VulkanSetupUtils::TryConvertSwapchainPixels(format, Span<const std::byte>(src.data(), 8), Span<uint32_t>(dst.data(), 2)))
		    << static_cast<int>(format);

		// ABGR8888: bytes r, g, b, a in memory.
		EXPECT_EQ(dst[0], 0xFF302010u) << static_cast<int>(format);
		EXPECT_EQ(dst[1], 0xFFFFFFFFu) << static_cast<int>(format);
	}

	std::array<std::byte, 4> src = {};
	uint32_t dst = 7;
	EXPECT_FALSE(VulkanSetupUtils::TryConvertSwapchainPixels(vk::Format::eA2B10G10R10UnormPack32, Span<const std::byte>(src.data(), 4),
	                                                         Span<uint32_t>(&dst, 1)));
	EXPECT_EQ(dst, 7u);

	// A surface may offer a wider format first: its pixels are read at their own size, and refused.
	std::array<std::byte, 16> wideSrc = {};
	std::array<uint32_t, 2> wideDst = { 7, 7 };
	EXPECT_FALSE(VulkanSetupUtils::TryConvertSwapchainPixels(vk::Format::eR16G16B16A16Sfloat, Span<const std::byte>(wideSrc.data(), 16),
	                                                         Span<uint32_t>(wideDst.data(), 2)));
	EXPECT_EQ(wideDst[0], 7u);
}

// A read-back of swapchain pixels holds each at its format's size.
TEST(VulkanSetupUtils, SwapchainTexelSizesFollowTheFormat)
{
	const std::pair<vk::Format, int> cases[] = {
		{ vk::Format::eB8G8R8A8Unorm, 4 }, { vk::Format::eR8G8B8A8Srgb, 4 }, { vk::Format::eA2B10G10R10UnormPack32, 4 },
		{ vk::Format::eR16G16B16A16Sfloat, 8 }, { vk::Format::eR32G32B32A32Sfloat, 16 }
	};

	for (const auto &[format, byteCount] : cases)
	{
		EXPECT_EQ(VulkanSetupUtils::GetTexelByteCount(format), byteCount) << static_cast<int>(format);
	}
}
