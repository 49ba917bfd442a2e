#ifndef VULKAN_SETUP_UTILS_H
#define VULKAN_SETUP_UTILS_H

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "VulkanApi.h"

#include "utilities/Buffer.h"
#include "utilities/Span.h"

// Set-up of the Vulkan backend's instance, device, swapchain, commands and samplers. The choices are pure
// functions over what the driver reports, so that they run on any list; the Try functions query or create,
// write their outputs only on success, release what they made in a failing call and log their own error
// line with the Vulkan result; none of them throws.
namespace VulkanSetupUtils
{
	constexpr char VALIDATION_LAYER_NAME[] = "VK_LAYER_KHRONOS_validation";
	constexpr uint32_t NO_QUEUE_FAMILY_INDEX = UINT32_MAX;

	// Count, then list, again while the driver answers VK_INCOMPLETE; the list is cut to the count returned
	// and written only on success.
	template<typename T, typename QueryFunc>
	vk::Result EnumerateList(const QueryFunc &query, std::vector<T> *outList)
	{
		std::vector<T> list;
		vk::Result result = vk::Result::eIncomplete;
		while (result == vk::Result::eIncomplete)
		{
			uint32_t count = 0;
			result = query(&count, static_cast<T*>(nullptr));
			if ((result != vk::Result::eSuccess) || (count == 0))
			{
				list.clear();
				break;
			}

			list.resize(count);
			result = query(&count, list.data());
			list.resize(std::min<size_t>(count, list.size()));
		}

		if (result == vk::Result::eSuccess)
		{
			*outList = std::move(list);
		}

		return result;
	}

	// The window system's instance extensions followed by the portability pair on "Mac OS X".
	std::vector<const char*> MakeInstanceExtensions(Span<const char* const> windowExtensions, const std::string &platformName);
	vk::InstanceCreateFlags MakeInstanceCreateFlags(const std::string &platformName);
	std::vector<const char*> MakeDeviceExtensions(const std::string &platformName);

	// The layers to enable for the validation flag, given the outcome of listing the instance layers; logs
	// what it chose.
	std::vector<const char*> GetValidationLayers(vk::Result enumerateResult, Span<const vk::LayerProperties> layers,
		bool enableValidationLayers);

	// Creates the instance for a window whose surface needs windowExtensions. With validation, and where the
	// debug utilities are available, each validation message is logged as an error line and counted in
	// *validationMessageCount (which must outlive the instance), also while the instance is created and
	// destroyed; outMessenger gets the messenger (null without one). False after error lines, ending with
	// "Couldn't create Vulkan instance.".
	bool TryCreateInstance(Span<const char* const> windowExtensions, bool enableValidationLayers, int *validationMessageCount,
		vk::Instance *outInstance, vk::DebugUtilsMessengerEXT *outMessenger);
	void DestroyDebugMessenger(vk::Instance instance, vk::DebugUtilsMessengerEXT messenger);

	// Name of a device type for the log; "Unknown" for types newer than this code.
	const char *GetPhysicalDeviceTypeName(vk::PhysicalDeviceType type);
	bool HasPenalizedName(std::string_view deviceName);
	int GetPhysicalDeviceScore(vk::PhysicalDeviceType type, uint32_t vendorID, bool hasPenalizedName);

	// Logs every device in order, then picks the best score, the first enumerated among equals: its index, or
	// -1 for an empty list.
	int GetBestPhysicalDeviceIndex(Span<const vk::PhysicalDeviceProperties> propertiesList);

	// The best device of the list, or null after an error line. A null handle in the list is never queried
	// and can't be chosen.
	vk::PhysicalDevice GetBestPhysicalDevice(Span<const vk::PhysicalDevice> physicalDevices);

	// Whether a queue family can present to the surface; a result other than success is a failed question.
	using PresentSupportQuery = std::function<vk::Result(uint32_t queueFamilyIndex, bool *outCanPresent)>;

	// The lowest graphics family, and the family that presents: the graphics family when it can, else the
	// highest that can. False after error lines when either is missing.
	bool TryGetQueueFamilyIndices(Span<const vk::QueueFamilyProperties> queueFamilies, const PresentSupportQuery &canPresent,
		uint32_t *outGraphicsQueueFamilyIndex, uint32_t *outPresentQueueFamilyIndex);
	bool TryGetQueueFamilyIndices(vk::PhysicalDevice physicalDevice, vk::SurfaceKHR surface, uint32_t *outGraphicsQueueFamilyIndex,
		uint32_t *outPresentQueueFamilyIndex);

	// One request per distinct family, graphics first, one queue each at *priority.
	std::vector<vk::DeviceQueueCreateInfo> MakeDeviceQueueCreateInfos(uint32_t graphicsQueueFamilyIndex, uint32_t presentQueueFamilyIndex,
		const float *priority);
	bool TryCreateDevice(vk::PhysicalDevice physicalDevice, uint32_t graphicsQueueFamilyIndex, uint32_t presentQueueFamilyIndex,
		vk::Device *outDevice);

	// B8G8R8A8_UNORM with SRGB_NONLINEAR when offered, else the first format listed (the list isn't empty).
	vk::SurfaceFormatKHR ChooseSurfaceFormat(Span<const vk::SurfaceFormatKHR> surfaceFormats);
	bool TryGetSurfaceFormat(vk::PhysicalDevice physicalDevice, vk::SurfaceKHR surface, vk::SurfaceFormatKHR *outSurfaceFormat);

	// FIFO_RELAXED when offered, else FIFO, which every surface offers.
	vk::PresentModeKHR ChooseSwapchainPresentMode(Span<const vk::PresentModeKHR> presentModes);
	vk::PresentModeKHR GetBestSwapchainPresentMode(vk::PhysicalDevice physicalDevice, vk::SurfaceKHR surface);

	bool TryGetSurfaceCapabilities(vk::PhysicalDevice physicalDevice, vk::SurfaceKHR surface, vk::SurfaceCapabilitiesKHR *outCapabilities);

	// The surface's current extent, or when the surface leaves it to the swapchain, the drawable size held
	// inside the surface's limits.
	vk::Extent2D MakeSwapchainExtent(const vk::SurfaceCapabilitiesKHR &capabilities, int drawableWidth, int drawableHeight);

	// One image more than the minimum, within the maximum when there is one.
	uint32_t GetSwapchainImageCount(const vk::SurfaceCapabilitiesKHR &capabilities);

	// queueFamilyIndices holds the graphics and present families and must outlive the result, which points
	// at it when the two differ.
	vk::SwapchainCreateInfoKHR MakeSwapchainCreateInfo(vk::SurfaceKHR surface, const vk::SurfaceFormatKHR &surfaceFormat,
		vk::PresentModeKHR presentMode, const vk::SurfaceCapabilitiesKHR &capabilities, const vk::Extent2D &extent,
		const std::array<uint32_t, 2> &queueFamilyIndices);
	bool TryCreateSwapchain(vk::Device device, vk::SurfaceKHR surface, const vk::SurfaceFormatKHR &surfaceFormat,
		vk::PresentModeKHR presentMode, const vk::SurfaceCapabilitiesKHR &capabilities, const vk::Extent2D &extent,
		uint32_t graphicsQueueFamilyIndex, uint32_t presentQueueFamilyIndex, vk::SwapchainKHR *outSwapchain);

	// Empty after an error line when the query fails or gives no images.
	std::vector<vk::Image> GetSwapchainImages(vk::Device device, vk::SwapchainKHR swapchain);

	// A 2D view of mip level 0 and array layer 0 with identity swizzle.
	bool TryCreateImageView(vk::Device device, vk::Format format, vk::ImageAspectFlags aspectFlags, vk::Image image,
		vk::ImageView *outImageView);

	// One colour view per image, in order. *outImageViews is re-made with null entries first; views made
	// before a failure stay in it for the caller to destroy.
	bool TryCreateSwapchainImageViews(vk::Device device, Span<const vk::Image> swapchainImages, const vk::SurfaceFormatKHR &surfaceFormat,
		Buffer<vk::ImageView> *outImageViews);

	// Nearest filtering, repeat addressing, no anisotropy or comparison, the single mip level.
	bool TryCreateSampler(vk::Device device, vk::Sampler *outSampler);

	// A pool whose command buffers can be reset one by one, and one primary buffer from it.
	bool TryCreateCommandPool(vk::Device device, uint32_t queueFamilyIndex, vk::CommandPool *outCommandPool);
	bool TryCreateCommandBuffer(vk::Device device, vk::CommandPool commandPool, vk::CommandBuffer *outCommandBuffer);

	bool TryCreateSemaphore(vk::Device device, vk::Semaphore *outSemaphore);

	// The bytes of one texel of an uncompressed format.
	int GetTexelByteCount(vk::Format format);

	// Swapchain pixels of the format, B8G8R8A8 or R8G8B8A8 (either numeric kind), read as bytes, into opaque
	// ABGR8888 words, one per pixel; false for any other format, whose texels may be of another size. The
	// source alpha is ignored.
	bool TryConvertSwapchainPixels(vk::Format format, Span<const std::byte> srcBytes, Span<uint32_t> dstPixels);
}

#endif
