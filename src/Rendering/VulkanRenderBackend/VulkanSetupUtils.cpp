#include <algorithm>
#include <cstring>

#include "VulkanSetupUtils.h"
#include "Utilities/Platform.h"

#include "debug/Debug.h"

namespace
{
	constexpr char SURFACE_EXTENSION_NAME[] = "VK_KHR_surface";
	constexpr char DEBUG_UTILS_EXTENSION_NAME[] = "VK_EXT_debug_utils";
	constexpr char PORTABILITY_ENUMERATION_EXTENSION_NAME[] = "VK_KHR_portability_enumeration";
	constexpr char PHYSICAL_DEVICE_PROPERTIES_2_EXTENSION_NAME[] = "VK_KHR_get_physical_device_properties2";
	constexpr char SWAPCHAIN_EXTENSION_NAME[] = "VK_KHR_swapchain";
	constexpr char PORTABILITY_SUBSET_EXTENSION_NAME[] = "VK_KHR_portability_subset";
	constexpr char APPLICATION_NAME[] = "Greyvault";

	// Fixed-size name arrays of the driver's records, read up to the terminator.
	std::string_view makeNameView(const char *name, size_t maxLength)
	{
		return std::string_view(name, strnlen(name, maxLength));
	}

	bool isMacOS(const std::string &platformName)
	{
		return platformName == Platform::PLATFORM_MACOS;
	}

	bool hasExtension(const std::vector<vk::ExtensionProperties> &extensions, const char *name)
	{
		return std::any_of(extensions.begin(), extensions.end(), [name](const vk::ExtensionProperties &extension)
		{
			return makeNameView(extension.extensionName, VK_MAX_EXTENSION_NAME_SIZE) == name;
		});
	}

	// The debug utilities come from the loader or from the validation layer itself.
	bool isDebugUtilsAvailable()
	{
		for (const char *layerName : { static_cast<const char*>(nullptr), VulkanSetupUtils::VALIDATION_LAYER_NAME })
		{
			std::vector<vk::ExtensionProperties> extensions;
			const vk::Result result = VulkanSetupUtils::EnumerateList(
				[layerName](uint32_t *count, vk::ExtensionProperties *properties)
				{
					return vk::enumerateInstanceExtensionProperties(layerName, count, properties);
				}, &extensions);
			if ((result == vk::Result::eSuccess) && hasExtension(extensions, DEBUG_UTILS_EXTENSION_NAME))
			{
				return true;
			}
		}

		return false;
	}

	VKAPI_ATTR VkBool32 VKAPI_CALL onValidationMessage(VkDebugUtilsMessageSeverityFlagBitsEXT severity,
		VkDebugUtilsMessageTypeFlagsEXT types, const VkDebugUtilsMessengerCallbackDataEXT *callbackData, void *userData)
	{
		static_cast<void>(severity);
		static_cast<void>(types);
		int *messageCount = static_cast<int*>(userData);
		(*messageCount)++;
		DebugLogErrorFormat("Vulkan validation: %s", (callbackData->pMessage != nullptr) ? callbackData->pMessage : "");

		// The call that caused it goes on as it would without the layer.
		return VK_FALSE;
	}

	vk::DebugUtilsMessengerCreateInfoEXT makeMessengerCreateInfo(int *validationMessageCount)
	{
		vk::DebugUtilsMessengerCreateInfoEXT createInfo;
		createInfo.messageSeverity = vk::DebugUtilsMessageSeverityFlagBitsEXT::eWarning | vk::DebugUtilsMessageSeverityFlagBitsEXT::eError;
		createInfo.messageType = vk::DebugUtilsMessageTypeFlagBitsEXT::eGeneral | vk::DebugUtilsMessageTypeFlagBitsEXT::eValidation |
			vk::DebugUtilsMessageTypeFlagBitsEXT::ePerformance;
		createInfo.pfnUserCallback = onValidationMessage;
		createInfo.pUserData = validationMessageCount;
		return createInfo;
	}
}

std::vector<const char*> VulkanSetupUtils::MakeInstanceExtensions(Span<const char* const> windowExtensions, const std::string &platformName)
{
	std::vector<const char*> extensions(windowExtensions.begin(), windowExtensions.end());
	if (isMacOS(platformName))
	{
		extensions.emplace_back(PORTABILITY_ENUMERATION_EXTENSION_NAME);
		extensions.emplace_back(PHYSICAL_DEVICE_PROPERTIES_2_EXTENSION_NAME);
	}

	return extensions;
}

vk::InstanceCreateFlags VulkanSetupUtils::MakeInstanceCreateFlags(const std::string &platformName)
{
	return isMacOS(platformName) ? vk::InstanceCreateFlags(vk::InstanceCreateFlagBits::eEnumeratePortabilityKHR) :
		vk::InstanceCreateFlags();
}

std::vector<const char*> VulkanSetupUtils::MakeDeviceExtensions(const std::string &platformName)
{
	std::vector<const char*> extensions = { SWAPCHAIN_EXTENSION_NAME };
	if (isMacOS(platformName))
	{
		extensions.emplace_back(PORTABILITY_SUBSET_EXTENSION_NAME);
	}

	return extensions;
}

std::vector<const char*> VulkanSetupUtils::GetValidationLayers(vk::Result enumerateResult, Span<const vk::LayerProperties> layers,
	bool enableValidationLayers)
{
	if (enumerateResult != vk::Result::eSuccess)
	{
		DebugLogErrorFormat("Couldn't enumerate validation layers (%d).", static_cast<int>(enumerateResult));
		return {};
	}

	if (!enableValidationLayers)
	{
		DebugLog("Instance validation layers disabled.");
		return {};
	}

	const bool hasValidationLayer = std::any_of(layers.begin(), layers.end(), [](const vk::LayerProperties &layer)
	{
		return makeNameView(layer.layerName, VK_MAX_EXTENSION_NAME_SIZE) == VALIDATION_LAYER_NAME;
	});

	if (!hasValidationLayer)
	{
		DebugLogWarningFormat("%s not supported.", VALIDATION_LAYER_NAME);
		return {};
	}

	DebugLog("Instance validation layers:");
	DebugLogFormat("- %s", VALIDATION_LAYER_NAME);
	return { VALIDATION_LAYER_NAME };
}

bool VulkanSetupUtils::TryCreateInstance(Span<const char* const> windowExtensions, bool enableValidationLayers, int *validationMessageCount,
	vk::Instance *outInstance, vk::DebugUtilsMessengerEXT *outMessenger)
{
	DebugAssert(validationMessageCount != nullptr);
	const std::string platformName = Platform::getPlatformName();
	std::vector<const char*> extensions = VulkanSetupUtils::MakeInstanceExtensions(windowExtensions, platformName);
	const bool hasSurfaceExtension = std::any_of(extensions.begin(), extensions.end(),
		[](const char *name) { return std::strcmp(name, SURFACE_EXTENSION_NAME) == 0; });
	if (!hasSurfaceExtension)
	{
		DebugLogError("Vulkan is supported but no window surface is available.");
		DebugLogError("Couldn't create Vulkan instance.");
		return false;
	}

	vk::ApplicationInfo applicationInfo;
	applicationInfo.pApplicationName = APPLICATION_NAME;
	applicationInfo.applicationVersion = 0;
	applicationInfo.pEngineName = nullptr;
	applicationInfo.engineVersion = 0;
	applicationInfo.apiVersion = VK_API_VERSION_1_0;

	std::vector<vk::LayerProperties> layerProperties;
	const vk::Result layersResult = VulkanSetupUtils::EnumerateList(
		[](uint32_t *count, vk::LayerProperties *properties) { return vk::enumerateInstanceLayerProperties(count, properties); },
		&layerProperties);
	const std::vector<const char*> layers = VulkanSetupUtils::GetValidationLayers(layersResult, makeSpan(layerProperties),
		enableValidationLayers);

	// The messenger in the chain reports while the instance is created and destroyed; the one made after it
	// reports everything in between.
	const bool useMessenger = !layers.empty() && isDebugUtilsAvailable();
	const vk::DebugUtilsMessengerCreateInfoEXT messengerCreateInfo = makeMessengerCreateInfo(validationMessageCount);
	if (useMessenger)
	{
		extensions.emplace_back(DEBUG_UTILS_EXTENSION_NAME);
	}

	vk::InstanceCreateInfo createInfo;
	createInfo.pNext = useMessenger ? &messengerCreateInfo : nullptr;
	createInfo.flags = VulkanSetupUtils::MakeInstanceCreateFlags(platformName);
	createInfo.pApplicationInfo = &applicationInfo;
	createInfo.enabledLayerCount = static_cast<uint32_t>(layers.size());
	createInfo.ppEnabledLayerNames = layers.data();
	createInfo.enabledExtensionCount = static_cast<uint32_t>(extensions.size());
	createInfo.ppEnabledExtensionNames = extensions.data();

	vk::Instance instance;
	const vk::Result result = vk::createInstance(&createInfo, nullptr, &instance);
	if (result != vk::Result::eSuccess)
	{
		DebugLogErrorFormat("Couldn't create vk::Instance (%d).", static_cast<int>(result));
		DebugLogError("Couldn't create Vulkan instance.");
		return false;
	}

	vk::DebugUtilsMessengerEXT messenger;
	if (useMessenger)
	{
		// An extension command: the loader doesn't export it.
		auto createMessenger = reinterpret_cast<PFN_vkCreateDebugUtilsMessengerEXT>(
			instance.getProcAddr("vkCreateDebugUtilsMessengerEXT"));
		const VkDebugUtilsMessengerCreateInfoEXT &vkMessengerCreateInfo = messengerCreateInfo;
		VkDebugUtilsMessengerEXT vkMessenger = VK_NULL_HANDLE;
		const VkResult messengerResult = (createMessenger != nullptr) ?
			createMessenger(instance, &vkMessengerCreateInfo, nullptr, &vkMessenger) : VK_ERROR_EXTENSION_NOT_PRESENT;
		if (messengerResult == VK_SUCCESS)
		{
			messenger = vkMessenger;
		}
		else
		{
			DebugLogWarningFormat("Couldn't create vk::DebugUtilsMessengerEXT (%d); validation messages bypass the log.",
				static_cast<int>(messengerResult));
		}
	}

	*outInstance = instance;
	*outMessenger = messenger;
	return true;
}

void VulkanSetupUtils::DestroyDebugMessenger(vk::Instance instance, vk::DebugUtilsMessengerEXT messenger)
{
	auto destroyMessenger = reinterpret_cast<PFN_vkDestroyDebugUtilsMessengerEXT>(instance.getProcAddr("vkDestroyDebugUtilsMessengerEXT"));
	DebugAssert(destroyMessenger != nullptr);
	destroyMessenger(instance, messenger, nullptr);
}

const char *VulkanSetupUtils::GetPhysicalDeviceTypeName(vk::PhysicalDeviceType type)
{
	switch (type)
	{
	case vk::PhysicalDeviceType::eOther:
		return "Other";
	case vk::PhysicalDeviceType::eIntegratedGpu:
		return "Integrated GPU";
	case vk::PhysicalDeviceType::eDiscreteGpu:
		return "Discrete GPU";
	case vk::PhysicalDeviceType::eVirtualGpu:
		return "Virtual GPU";
	case vk::PhysicalDeviceType::eCpu:
		return "CPU";
	default:
		return "Unknown";
	}
}

bool VulkanSetupUtils::HasPenalizedName(std::string_view deviceName)
{
	// Translation layers over another graphics API.
	constexpr std::string_view penalizedParts[] = { "Microsoft", "Direct3D", "Basic Render Driver" };
	return std::any_of(std::begin(penalizedParts), std::end(penalizedParts),
		[deviceName](std::string_view part) { return deviceName.find(part) != std::string_view::npos; });
}

int VulkanSetupUtils::GetPhysicalDeviceScore(vk::PhysicalDeviceType type, uint32_t vendorID, bool hasPenalizedName)
{
	int score = 0;
	switch (type)
	{
	case vk::PhysicalDeviceType::eIntegratedGpu:
		score = 20;
		break;
	case vk::PhysicalDeviceType::eDiscreteGpu:
		score = 100;
		break;
	case vk::PhysicalDeviceType::eVirtualGpu:
		score = 10;
		break;
	case vk::PhysicalDeviceType::eCpu:
		score = 5;
		break;
	default:
		// Other, and types newer than this code.
		score = 0;
		break;
	}

	// AMD, Apple, NVIDIA, Broadcom, Intel.
	constexpr uint32_t preferredVendorIDs[] = { 0x1002, 0x106B, 0x10DE, 0x14E4, 0x8086 };
	if (std::find(std::begin(preferredVendorIDs), std::end(preferredVendorIDs), vendorID) != std::end(preferredVendorIDs))
	{
		score <<= 1;
	}

	if (hasPenalizedName)
	{
		score >>= 1;
	}

	return score;
}

int VulkanSetupUtils::GetBestPhysicalDeviceIndex(Span<const vk::PhysicalDeviceProperties> propertiesList)
{
	const int deviceCount = propertiesList.getCount();
	if (deviceCount == 0)
	{
		DebugLogError("No physical devices to choose from.");
		return -1;
	}

	DebugLog("Physical devices:");
	std::vector<int> scores(deviceCount);
	for (int i = 0; i < deviceCount; i++)
	{
		const vk::PhysicalDeviceProperties &properties = propertiesList[i];
		const std::string name(makeNameView(properties.deviceName, VK_MAX_PHYSICAL_DEVICE_NAME_SIZE));
		scores[i] = VulkanSetupUtils::GetPhysicalDeviceScore(properties.deviceType, properties.vendorID,
			VulkanSetupUtils::HasPenalizedName(name));
		DebugLogFormat("- %s | %s | Vendor: 0x%X", name.c_str(), VulkanSetupUtils::GetPhysicalDeviceTypeName(properties.deviceType),
			properties.vendorID);
	}

	// The first of the highest scores: the earliest enumerated among equals.
	return static_cast<int>(std::max_element(scores.begin(), scores.end()) - scores.begin());
}

vk::PhysicalDevice VulkanSetupUtils::GetBestPhysicalDevice(Span<const vk::PhysicalDevice> physicalDevices)
{
	std::vector<vk::PhysicalDeviceProperties> propertiesList;
	for (const vk::PhysicalDevice physicalDevice : physicalDevices)
	{
		propertiesList.emplace_back(physicalDevice ? physicalDevice.getProperties() : vk::PhysicalDeviceProperties());
	}

	const int bestIndex = VulkanSetupUtils::GetBestPhysicalDeviceIndex(makeSpan(propertiesList));
	if (bestIndex < 0)
	{
		return nullptr;
	}

	const vk::PhysicalDevice bestPhysicalDevice = physicalDevices[bestIndex];
	if (!bestPhysicalDevice)
	{
		DebugLogError("No valid physical device available.");
		return nullptr;
	}

	const std::string name(makeNameView(propertiesList[bestIndex].deviceName, VK_MAX_PHYSICAL_DEVICE_NAME_SIZE));
	DebugLogFormat("Selected: %s", name.c_str());
	return bestPhysicalDevice;
}

bool VulkanSetupUtils::TryGetQueueFamilyIndices(Span<const vk::QueueFamilyProperties> queueFamilies, const PresentSupportQuery &canPresent,
	uint32_t *outGraphicsQueueFamilyIndex, uint32_t *outPresentQueueFamilyIndex)
{
	const uint32_t queueFamilyCount = static_cast<uint32_t>(queueFamilies.getCount());
	uint32_t graphicsQueueFamilyIndex = NO_QUEUE_FAMILY_INDEX;
	for (uint32_t i = 0; i < queueFamilyCount; i++)
	{
		if (queueFamilies[static_cast<int>(i)].queueFlags & vk::QueueFlagBits::eGraphics)
		{
			graphicsQueueFamilyIndex = i;
			break;
		}
	}

	if (graphicsQueueFamilyIndex == NO_QUEUE_FAMILY_INDEX)
	{
		DebugLogError("No graphics queue family index found.");
		return false;
	}

	// One queue serves both when the graphics family can present.
	uint32_t presentQueueFamilyIndex = NO_QUEUE_FAMILY_INDEX;
	for (uint32_t i = 0; i < queueFamilyCount; i++)
	{
		bool isPresentSupported = false;
		const vk::Result result = canPresent(i, &isPresentSupported);
		if (result != vk::Result::eSuccess)
		{
			DebugLogErrorFormat("Couldn't query physical device getSurfaceSupportKHR() index %d (%d).", static_cast<int>(i),
				static_cast<int>(result));
			continue;
		}

		if (isPresentSupported)
		{
			presentQueueFamilyIndex = i;
			if (i == graphicsQueueFamilyIndex)
			{
				break;
			}
		}
	}

	if (presentQueueFamilyIndex == NO_QUEUE_FAMILY_INDEX)
	{
		DebugLogError("Couldn't find present queue family index.");
		return false;
	}

	*outGraphicsQueueFamilyIndex = graphicsQueueFamilyIndex;
	*outPresentQueueFamilyIndex = presentQueueFamilyIndex;
	return true;
}

bool VulkanSetupUtils::TryGetQueueFamilyIndices(vk::PhysicalDevice physicalDevice, vk::SurfaceKHR surface,
	uint32_t *outGraphicsQueueFamilyIndex, uint32_t *outPresentQueueFamilyIndex)
{
	const std::vector<vk::QueueFamilyProperties> queueFamilies = physicalDevice.getQueueFamilyProperties();
	const PresentSupportQuery canPresent = [physicalDevice, surface](uint32_t queueFamilyIndex, bool *outCanPresent)
	{
		vk::Bool32 isSupported = VK_FALSE;
		const vk::Result result = physicalDevice.getSurfaceSupportKHR(queueFamilyIndex, surface, &isSupported);
		*outCanPresent = isSupported == VK_TRUE;
		return result;
	};

	return VulkanSetupUtils::TryGetQueueFamilyIndices(makeSpan(queueFamilies), canPresent, outGraphicsQueueFamilyIndex,
		outPresentQueueFamilyIndex);
}

std::vector<vk::DeviceQueueCreateInfo> VulkanSetupUtils::MakeDeviceQueueCreateInfos(uint32_t graphicsQueueFamilyIndex,
	uint32_t presentQueueFamilyIndex, const float *priority)
{
	std::vector<vk::DeviceQueueCreateInfo> createInfos;
	createInfos.emplace_back(vk::DeviceQueueCreateFlags(), graphicsQueueFamilyIndex, 1, priority);
	if (presentQueueFamilyIndex != graphicsQueueFamilyIndex)
	{
		createInfos.emplace_back(vk::DeviceQueueCreateFlags(), presentQueueFamilyIndex, 1, priority);
	}

	return createInfos;
}

bool VulkanSetupUtils::TryCreateDevice(vk::PhysicalDevice physicalDevice, uint32_t graphicsQueueFamilyIndex,
	uint32_t presentQueueFamilyIndex, vk::Device *outDevice)
{
	constexpr float queuePriority = 1.0f;
	const std::vector<vk::DeviceQueueCreateInfo> queueCreateInfos = VulkanSetupUtils::MakeDeviceQueueCreateInfos(graphicsQueueFamilyIndex,
		presentQueueFamilyIndex, &queuePriority);
	const std::vector<const char*> extensions = VulkanSetupUtils::MakeDeviceExtensions(Platform::getPlatformName());

	vk::DeviceCreateInfo createInfo;
	createInfo.queueCreateInfoCount = static_cast<uint32_t>(queueCreateInfos.size());
	createInfo.pQueueCreateInfos = queueCreateInfos.data();
	createInfo.enabledExtensionCount = static_cast<uint32_t>(extensions.size());
	createInfo.ppEnabledExtensionNames = extensions.data();

	vk::Device device;
	const vk::Result result = physicalDevice.createDevice(&createInfo, nullptr, &device);
	if (result != vk::Result::eSuccess)
	{
		DebugLogErrorFormat("Couldn't create vk::Device (%d).", static_cast<int>(result));
		return false;
	}

	*outDevice = device;
	return true;
}

vk::SurfaceFormatKHR VulkanSetupUtils::ChooseSurfaceFormat(Span<const vk::SurfaceFormatKHR> surfaceFormats)
{
	DebugAssert(surfaceFormats.getCount() > 0);
	const auto iter = std::find_if(surfaceFormats.begin(), surfaceFormats.end(), [](const vk::SurfaceFormatKHR &surfaceFormat)
	{
		return (surfaceFormat.format == vk::Format::eB8G8R8A8Unorm) && (surfaceFormat.colorSpace == vk::ColorSpaceKHR::eSrgbNonlinear);
	});

	return (iter != surfaceFormats.end()) ? *iter : surfaceFormats[0];
}

bool VulkanSetupUtils::TryGetSurfaceFormat(vk::PhysicalDevice physicalDevice, vk::SurfaceKHR surface,
	vk::SurfaceFormatKHR *outSurfaceFormat)
{
	std::vector<vk::SurfaceFormatKHR> surfaceFormats;
	const vk::Result result = VulkanSetupUtils::EnumerateList(
		[physicalDevice, surface](uint32_t *count, vk::SurfaceFormatKHR *formats)
		{
			return physicalDevice.getSurfaceFormatsKHR(surface, count, formats);
		}, &surfaceFormats);
	if (result != vk::Result::eSuccess)
	{
		DebugLogErrorFormat("Couldn't query physical device getSurfaceFormatsKHR() (%d).", static_cast<int>(result));
		return false;
	}

	if (surfaceFormats.empty())
	{
		DebugLogError("No surface formats available.");
		return false;
	}

	*outSurfaceFormat = VulkanSetupUtils::ChooseSurfaceFormat(makeSpan(surfaceFormats));
	return true;
}

vk::PresentModeKHR VulkanSetupUtils::ChooseSwapchainPresentMode(Span<const vk::PresentModeKHR> presentModes)
{
	const bool hasFifoRelaxed = std::find(presentModes.begin(), presentModes.end(), vk::PresentModeKHR::eFifoRelaxed) != presentModes.end();
	return hasFifoRelaxed ? vk::PresentModeKHR::eFifoRelaxed : vk::PresentModeKHR::eFifo;
}

vk::PresentModeKHR VulkanSetupUtils::GetBestSwapchainPresentMode(vk::PhysicalDevice physicalDevice, vk::SurfaceKHR surface)
{
	std::vector<vk::PresentModeKHR> presentModes;
	const vk::Result result = VulkanSetupUtils::EnumerateList(
		[physicalDevice, surface](uint32_t *count, vk::PresentModeKHR *modes)
		{
			return physicalDevice.getSurfacePresentModesKHR(surface, count, modes);
		}, &presentModes);
	if (result != vk::Result::eSuccess)
	{
		DebugLogErrorFormat("Couldn't query physical device present modes (%d).", static_cast<int>(result));
		return vk::PresentModeKHR::eFifo;
	}

	return VulkanSetupUtils::ChooseSwapchainPresentMode(makeSpan(presentModes));
}

bool VulkanSetupUtils::TryGetSurfaceCapabilities(vk::PhysicalDevice physicalDevice, vk::SurfaceKHR surface,
	vk::SurfaceCapabilitiesKHR *outCapabilities)
{
	vk::SurfaceCapabilitiesKHR capabilities;
	const vk::Result result = physicalDevice.getSurfaceCapabilitiesKHR(surface, &capabilities);
	if (result != vk::Result::eSuccess)
	{
		DebugLogErrorFormat("Couldn't query physical device getSurfaceCapabilitiesKHR() (%d).", static_cast<int>(result));
		return false;
	}

	*outCapabilities = capabilities;
	return true;
}

vk::Extent2D VulkanSetupUtils::MakeSwapchainExtent(const vk::SurfaceCapabilitiesKHR &capabilities, int drawableWidth, int drawableHeight)
{
	constexpr uint32_t swapchainDecidesExtent = 0xFFFFFFFF;
	if (capabilities.currentExtent.width != swapchainDecidesExtent)
	{
		return capabilities.currentExtent;
	}

	// A size outside the surface's limits would make an invalid swapchain.
	const vk::Extent2D &minExtent = capabilities.minImageExtent;
	const vk::Extent2D &maxExtent = capabilities.maxImageExtent;
	const uint32_t width = static_cast<uint32_t>(std::max(drawableWidth, 0));
	const uint32_t height = static_cast<uint32_t>(std::max(drawableHeight, 0));
	return vk::Extent2D(std::clamp(width, minExtent.width, std::max(minExtent.width, maxExtent.width)),
		std::clamp(height, minExtent.height, std::max(minExtent.height, maxExtent.height)));
}

uint32_t VulkanSetupUtils::GetSwapchainImageCount(const vk::SurfaceCapabilitiesKHR &capabilities)
{
	const uint32_t imageCount = capabilities.minImageCount + 1;
	const bool hasMaximum = capabilities.maxImageCount != 0;
	return (hasMaximum && (capabilities.maxImageCount < imageCount)) ? capabilities.maxImageCount : imageCount;
}

vk::SwapchainCreateInfoKHR VulkanSetupUtils::MakeSwapchainCreateInfo(vk::SurfaceKHR surface, const vk::SurfaceFormatKHR &surfaceFormat,
	vk::PresentModeKHR presentMode, const vk::SurfaceCapabilitiesKHR &capabilities, const vk::Extent2D &extent,
	const std::array<uint32_t, 2> &queueFamilyIndices)
{
	vk::SwapchainCreateInfoKHR createInfo;
	createInfo.surface = surface;
	createInfo.minImageCount = VulkanSetupUtils::GetSwapchainImageCount(capabilities);
	createInfo.imageFormat = surfaceFormat.format;
	createInfo.imageColorSpace = surfaceFormat.colorSpace;
	createInfo.imageExtent = extent;
	createInfo.imageArrayLayers = 1;
	createInfo.imageUsage = vk::ImageUsageFlagBits::eColorAttachment | vk::ImageUsageFlagBits::eTransferSrc;
	if (queueFamilyIndices[0] == queueFamilyIndices[1])
	{
		createInfo.imageSharingMode = vk::SharingMode::eExclusive;
	}
	else
	{
		createInfo.imageSharingMode = vk::SharingMode::eConcurrent;
		createInfo.queueFamilyIndexCount = static_cast<uint32_t>(queueFamilyIndices.size());
		createInfo.pQueueFamilyIndices = queueFamilyIndices.data();
	}

	createInfo.preTransform = capabilities.currentTransform;
	createInfo.compositeAlpha = vk::CompositeAlphaFlagBitsKHR::eOpaque;
	createInfo.presentMode = presentMode;
	createInfo.clipped = VK_TRUE;
	return createInfo;
}

bool VulkanSetupUtils::TryCreateSwapchain(vk::Device device, vk::SurfaceKHR surface, const vk::SurfaceFormatKHR &surfaceFormat,
	vk::PresentModeKHR presentMode, const vk::SurfaceCapabilitiesKHR &capabilities, const vk::Extent2D &extent,
	uint32_t graphicsQueueFamilyIndex, uint32_t presentQueueFamilyIndex, vk::SwapchainKHR *outSwapchain)
{
	const std::array<uint32_t, 2> queueFamilyIndices = { graphicsQueueFamilyIndex, presentQueueFamilyIndex };
	const vk::SwapchainCreateInfoKHR createInfo = VulkanSetupUtils::MakeSwapchainCreateInfo(surface, surfaceFormat, presentMode,
		capabilities, extent, queueFamilyIndices);

	vk::SwapchainKHR swapchain;
	const vk::Result result = device.createSwapchainKHR(&createInfo, nullptr, &swapchain);
	if (result != vk::Result::eSuccess)
	{
		DebugLogErrorFormat("Couldn't create device swapchain (%d).", static_cast<int>(result));
		return false;
	}

	*outSwapchain = swapchain;
	return true;
}

std::vector<vk::Image> VulkanSetupUtils::GetSwapchainImages(vk::Device device, vk::SwapchainKHR swapchain)
{
	std::vector<vk::Image> swapchainImages;
	const vk::Result result = VulkanSetupUtils::EnumerateList(
		[device, swapchain](uint32_t *count, vk::Image *images) { return device.getSwapchainImagesKHR(swapchain, count, images); },
		&swapchainImages);
	if (result != vk::Result::eSuccess)
	{
		DebugLogErrorFormat("Couldn't query device getSwapchainImagesKHR() (%d).", static_cast<int>(result));
		return {};
	}

	if (swapchainImages.empty())
	{
		DebugLogError("No swapchain images available.");
	}

	return swapchainImages;
}

bool VulkanSetupUtils::TryCreateImageView(vk::Device device, vk::Format format, vk::ImageAspectFlags aspectFlags, vk::Image image,
	vk::ImageView *outImageView)
{
	vk::ImageViewCreateInfo createInfo;
	createInfo.image = image;
	createInfo.viewType = vk::ImageViewType::e2D;
	createInfo.format = format;
	createInfo.components = vk::ComponentMapping(vk::ComponentSwizzle::eIdentity, vk::ComponentSwizzle::eIdentity,
		vk::ComponentSwizzle::eIdentity, vk::ComponentSwizzle::eIdentity);
	createInfo.subresourceRange = vk::ImageSubresourceRange(aspectFlags, 0, 1, 0, 1);

	vk::ImageView imageView;
	const vk::Result result = device.createImageView(&createInfo, nullptr, &imageView);
	if (result != vk::Result::eSuccess)
	{
		DebugLogErrorFormat("Couldn't create image view (%d).", static_cast<int>(result));
		return false;
	}

	*outImageView = imageView;
	return true;
}

bool VulkanSetupUtils::TryCreateSwapchainImageViews(vk::Device device, Span<const vk::Image> swapchainImages,
	const vk::SurfaceFormatKHR &surfaceFormat, Buffer<vk::ImageView> *outImageViews)
{
	const int imageCount = swapchainImages.getCount();
	outImageViews->init(imageCount);
	std::fill(outImageViews->begin(), outImageViews->end(), vk::ImageView());

	for (int i = 0; i < imageCount; i++)
	{
		if (!VulkanSetupUtils::TryCreateImageView(device, surfaceFormat.format, vk::ImageAspectFlagBits::eColor, swapchainImages[i],
			&outImageViews->get(i)))
		{
			DebugLogErrorFormat("Couldn't create swapchain image view index %d.", i);
			return false;
		}
	}

	return true;
}

bool VulkanSetupUtils::TryCreateSampler(vk::Device device, vk::Sampler *outSampler)
{
	vk::SamplerCreateInfo createInfo;
	createInfo.magFilter = vk::Filter::eNearest;
	createInfo.minFilter = vk::Filter::eNearest;
	createInfo.mipmapMode = vk::SamplerMipmapMode::eNearest;
	createInfo.addressModeU = vk::SamplerAddressMode::eRepeat;
	createInfo.addressModeV = vk::SamplerAddressMode::eRepeat;
	createInfo.addressModeW = vk::SamplerAddressMode::eRepeat;
	createInfo.mipLodBias = 0.0f;
	createInfo.anisotropyEnable = VK_FALSE;
	createInfo.maxAnisotropy = 1.0f;
	createInfo.compareEnable = VK_FALSE;
	createInfo.compareOp = vk::CompareOp::eAlways;
	createInfo.minLod = 0.0f;
	createInfo.maxLod = 0.0f;
	createInfo.borderColor = vk::BorderColor::eIntOpaqueBlack;
	createInfo.unnormalizedCoordinates = VK_FALSE;

	vk::Sampler sampler;
	const vk::Result result = device.createSampler(&createInfo, nullptr, &sampler);
	if (result != vk::Result::eSuccess)
	{
		DebugLogErrorFormat("Couldn't create vk::Sampler (%d).", static_cast<int>(result));
		return false;
	}

	*outSampler = sampler;
	return true;
}

bool VulkanSetupUtils::TryCreateCommandPool(vk::Device device, uint32_t queueFamilyIndex, vk::CommandPool *outCommandPool)
{
	// The one command buffer is reset and recorded again every frame.
	vk::CommandPoolCreateInfo createInfo;
	createInfo.flags = vk::CommandPoolCreateFlagBits::eResetCommandBuffer;
	createInfo.queueFamilyIndex = queueFamilyIndex;

	vk::CommandPool commandPool;
	const vk::Result result = device.createCommandPool(&createInfo, nullptr, &commandPool);
	if (result != vk::Result::eSuccess)
	{
		DebugLogErrorFormat("Couldn't create vk::CommandPool (%d).", static_cast<int>(result));
		return false;
	}

	*outCommandPool = commandPool;
	return true;
}

bool VulkanSetupUtils::TryCreateCommandBuffer(vk::Device device, vk::CommandPool commandPool, vk::CommandBuffer *outCommandBuffer)
{
	vk::CommandBufferAllocateInfo allocateInfo;
	allocateInfo.commandPool = commandPool;
	allocateInfo.level = vk::CommandBufferLevel::ePrimary;
	allocateInfo.commandBufferCount = 1;

	vk::CommandBuffer commandBuffer;
	const vk::Result result = device.allocateCommandBuffers(&allocateInfo, &commandBuffer);
	if (result != vk::Result::eSuccess)
	{
		DebugLogErrorFormat("Couldn't create vk::CommandBuffer list (%d).", static_cast<int>(result));
		return false;
	}

	*outCommandBuffer = commandBuffer;
	return true;
}

bool VulkanSetupUtils::TryCreateSemaphore(vk::Device device, vk::Semaphore *outSemaphore)
{
	const vk::SemaphoreCreateInfo createInfo;
	vk::Semaphore semaphore;
	const vk::Result result = device.createSemaphore(&createInfo, nullptr, &semaphore);
	if (result != vk::Result::eSuccess)
	{
		DebugLogErrorFormat("Couldn't create semaphore (%d).", static_cast<int>(result));
		return false;
	}

	*outSemaphore = semaphore;
	return true;
}

int VulkanSetupUtils::GetTexelByteCount(vk::Format format)
{
	return static_cast<int>(vk::blockSize(format));
}

bool VulkanSetupUtils::TryConvertSwapchainPixels(vk::Format format, Span<const std::byte> srcBytes, Span<uint32_t> dstPixels)
{
	bool isRedFirst;
	switch (format)
	{
	case vk::Format::eB8G8R8A8Unorm:
	case vk::Format::eB8G8R8A8Srgb:
		isRedFirst = false;
		break;
	case vk::Format::eR8G8B8A8Unorm:
	case vk::Format::eR8G8B8A8Srgb:
		isRedFirst = true;
		break;
	default:
		return false;
	}

	DebugAssert(srcBytes.getCount() == (dstPixels.getCount() * 4));
	const int redOffset = isRedFirst ? 0 : 2;
	const int blueOffset = isRedFirst ? 2 : 0;
	for (int i = 0; i < dstPixels.getCount(); i++)
	{
		const std::byte *src = srcBytes.begin() + (i * 4);
		const uint32_t red = std::to_integer<uint32_t>(src[redOffset]);
		const uint32_t green = std::to_integer<uint32_t>(src[1]);
		const uint32_t blue = std::to_integer<uint32_t>(src[blueOffset]);
		dstPixels[i] = red | (green << 8) | (blue << 16) | 0xFF000000u;
	}

	return true;
}
