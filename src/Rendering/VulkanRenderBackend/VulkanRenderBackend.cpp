#include <algorithm>
#include <chrono>
#include <cstring>
#include <initializer_list>
#include <string>
#include <tuple>
#include <utility>

#include "SDL_vulkan.h"

#include "VulkanCommandUtils.h"
#include "VulkanLightBinGeometry.h"
#include "VulkanMemoryUtils.h"
#include "VulkanPipelineUtils.h"
#include "VulkanRenderBackend.h"
#include "VulkanSetupUtils.h"
#include "VulkanShaderUtils.h"
#include "Rendering/RenderCamera.h"
#include "Rendering/RenderContextSettings.h"
#include "Rendering/RenderDrawCommandList.h"
#include "Rendering/RenderFrameSettings.h"
#include "Rendering/RenderInitSettings.h"
#include "Rendering/Window.h"
#include "UI/RenderElement2D.h"
#include "UI/Surface.h"
#include "UI/UiDrawCommandList.h"

#include "debug/Debug.h"
#include "debug/ThreadLogHold.h"

namespace
{
	constexpr vk::Format COLOR_BUFFER_FORMAT = vk::Format::eR8Uint; // A palette index per pixel.
	constexpr vk::Format DEPTH_BUFFER_FORMAT = vk::Format::eD32Sfloat;
	constexpr vk::Format OBJECT_TEXTURE_8_BIT_FORMAT = vk::Format::eR8Uint; // Palette indices, resolved by the shaders.
	// Object textures of four bytes (the palette, true-colour materials) are read as integers like the 8-bit
	// ones, so that every material texture binds to the same unsigned sampler type in the shaders.
	constexpr vk::Format OBJECT_TEXTURE_32_BIT_FORMAT = vk::Format::eR8G8B8A8Uint;
	constexpr vk::Format UI_TEXTURE_FORMAT = vk::Format::eR8G8B8A8Unorm;
	constexpr int BYTES_PER_UI_TEXEL = 4;

	// Device-local buffers and texture images are filled by copies from staging memory, and can be copied out
	// of again, so that their contents can be read back and checked.
	constexpr vk::BufferUsageFlags DEVICE_LOCAL_BUFFER_COPY_USAGE = vk::BufferUsageFlagBits::eTransferDst |
		vk::BufferUsageFlagBits::eTransferSrc;
	constexpr vk::ImageUsageFlags TEXTURE_IMAGE_USAGE = vk::ImageUsageFlagBits::eTransferDst | vk::ImageUsageFlagBits::eTransferSrc |
		vk::ImageUsageFlagBits::eSampled;
	constexpr char SHADER_FOLDER_NAME[] = "shaders/";
	constexpr char SHADER_FILE_EXTENSION[] = ".spv";
	constexpr char LIGHT_BINNING_SHADER_NAME[] = "LightBinning";
	constexpr char CONVERSION_SHADER_NAME[] = "ColorBufferToSwapchainImage";
	constexpr int SCENE_POSITION_COMPONENTS = 3;
	constexpr int UI_POSITION_COMPONENTS = 2;

	// Two triangles over the unit square, as positions and as texture coordinates.
	constexpr float CONVERSION_QUAD_VALUES[] = { 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f };
	constexpr int CONVERSION_QUAD_VERTEX_COUNT = 6;

	// Per bin of the light-bin buffers: 32 light indices, and the count of those in use.
	constexpr int BYTES_PER_LIGHT_BIN = 32 * sizeof(int32_t);
	constexpr int BYTES_PER_LIGHT_BIN_LIGHT_COUNT = sizeof(int32_t);

	// The stage messages of one render target, each a format of one string: the suffix naming a resize, or empty.
	struct RenderTargetMessages
	{
		const char *allocate;
		const char *create;
		const char *bind;
		const char *view;
	};

	// An image with its own device-local allocation and a view. Each handle is written as soon as it exists,
	// so that shutdown destroys whatever a failure left.
	bool tryCreateRenderTarget(vk::Device device, vk::PhysicalDevice physicalDevice, uint32_t queueFamilyIndex, const vk::Extent2D &extent,
		vk::Format format, vk::ImageUsageFlags usage, vk::ImageAspectFlags aspectFlags, const RenderTargetMessages &messages,
		const std::string &suffix, vk::DeviceMemory *memory, vk::Image *image, vk::ImageView *imageView)
	{
		const int width = static_cast<int>(extent.width);
		const int height = static_cast<int>(extent.height);

		// No memory type gives a size of 0, which can't be allocated.
		const vk::MemoryAllocateInfo allocateInfo = VulkanMemoryUtils::CreateImageMemoryAllocateInfo(device, width, height, format, usage,
			physicalDevice);
		if ((allocateInfo.allocationSize == 0) || !VulkanMemoryUtils::TryAllocateMemory(device, allocateInfo, memory))
		{
			DebugLogErrorFormat(messages.allocate, suffix.c_str());
			return false;
		}

		if (!VulkanMemoryUtils::TryCreateImage(device, width, height, format, usage, queueFamilyIndex, image))
		{
			DebugLogErrorFormat(messages.create, suffix.c_str());
			return false;
		}

		if (!VulkanMemoryUtils::TryBindImageToMemory(device, *image, *memory, 0))
		{
			DebugLogErrorFormat(messages.bind, suffix.c_str());
			return false;
		}

		if (!VulkanSetupUtils::TryCreateImageView(device, format, aspectFlags, *image, imageView))
		{
			DebugLogErrorFormat(messages.view, suffix.c_str());
			return false;
		}

		return true;
	}

	void destroyBuffer(vk::Device device, vk::Buffer &buffer)
	{
		if (buffer)
		{
			device.destroyBuffer(buffer);
			buffer = nullptr;
		}
	}

	void destroyImageView(vk::Device device, vk::ImageView &imageView)
	{
		if (imageView)
		{
			device.destroyImageView(imageView);
			imageView = nullptr;
		}
	}

	void destroyImage(vk::Device device, vk::Image &image)
	{
		if (image)
		{
			device.destroyImage(image);
			image = nullptr;
		}
	}

	void freeMemory(vk::Device device, vk::DeviceMemory &memory)
	{
		if (memory)
		{
			device.freeMemory(memory);
			memory = nullptr;
		}
	}

	void destroySemaphore(vk::Device device, vk::Semaphore &semaphore)
	{
		if (semaphore)
		{
			device.destroySemaphore(semaphore);
			semaphore = nullptr;
		}
	}

	void writeInt32(Span<std::byte> bytes, int32_t value)
	{
		DebugAssert(bytes.getCount() >= static_cast<int>(sizeof(value)));
		std::memcpy(bytes.begin(), &value, sizeof(value));
	}

	template<typename HandleT, typename DestroyFunc>
	void destroyVulkanHandle(HandleT &handle, const DestroyFunc &destroy)
	{
		if (handle)
		{
			destroy(handle);
			handle = nullptr;
		}
	}

	template<typename T, size_t N>
	Span<const T> makeVulkanArraySpan(const T (&values)[N])
	{
		return Span<const T>(values, static_cast<int>(N));
	}

	vk::DescriptorSetLayoutBinding makeVulkanLayoutBinding(uint32_t binding, vk::DescriptorType type, vk::ShaderStageFlags stages)
	{
		return vk::DescriptorSetLayoutBinding(binding, type, 1, stages, nullptr);
	}

	vk::WriteDescriptorSet makeVulkanImageWrite(vk::DescriptorSet descriptorSet, uint32_t binding, const vk::DescriptorImageInfo *imageInfo)
	{
		return vk::WriteDescriptorSet(descriptorSet, binding, 0, 1, vk::DescriptorType::eCombinedImageSampler, imageInfo, nullptr, nullptr);
	}

	vk::WriteDescriptorSet makeVulkanBufferWrite(vk::DescriptorSet descriptorSet, uint32_t binding, vk::DescriptorType type,
		const vk::DescriptorBufferInfo *bufferInfo)
	{
		return vk::WriteDescriptorSet(descriptorSet, binding, 0, 1, type, nullptr, bufferInfo, nullptr);
	}

	// Before the first completed frame the backend has counted nothing yet: every figure is 0, not the "not
	// reported" -1 of a default record.
	void zeroVulkanProfilerData(RendererProfilerData2D &data2D, RendererProfilerData3D &data3D)
	{
		data2D.init(0, 0);
		data3D.width = 0;
		data3D.height = 0;
		data3D.threadCount = 0;
		data3D.drawCallCount = 0;
		data3D.presentedTriangleCount = 0;
		data3D.objectTextureCount = 0;
		data3D.objectTextureByteCount = 0;
		data3D.materialCount = 0;
		data3D.visibleLightCount = 0;
		data3D.coverageTestCount = 0;
		data3D.depthTestCount = 0;
		data3D.colorWriteCount = 0;
	}

	// The key's fields as the material messages print them.
	struct MaterialKeyValues
	{
		int vertexShader, fragmentShader, depthRead, depthWrite, backFaceCulling;

		explicit MaterialKeyValues(const RenderMaterialKey &key)
		{
			this->vertexShader = static_cast<int>(key.vertexShaderType);
			this->fragmentShader = static_cast<int>(key.fragmentShaderType);
			this->depthRead = key.enableDepthRead ? 1 : 0;
			this->depthWrite = key.enableDepthWrite ? 1 : 0;
			this->backFaceCulling = key.enableBackFaceCulling ? 1 : 0;
		}
	};
}

template<typename BackendT>
auto VulkanRenderBackend::makeHeapManagerList(BackendT &backend)
{
	return std::array
	{
		&backend.vertexBufferDeviceLocalHeapManager, &backend.vertexBufferStagingHeapManager,
		&backend.indexBufferDeviceLocalHeapManager, &backend.indexBufferStagingHeapManager,
		&backend.uniformBufferDeviceLocalHeapManager, &backend.uniformBufferStagingHeapManager,
		&backend.storageBufferDeviceLocalHeapManager, &backend.storageBufferStagingHeapManager,
		&backend.objectTextureDeviceLocalHeapManager, &backend.objectTextureStagingHeapManager,
		&backend.uiTextureDeviceLocalHeapManager, &backend.uiTextureStagingHeapManager
	};
}

template<typename BackendT>
auto VulkanRenderBackend::makePerFrameBufferList(BackendT &backend)
{
	return std::array
	{
		&backend.cameraBuffer, &backend.framebufferDimensionsBuffer, &backend.ambientLightBuffer, &backend.screenSpaceAnimBuffer,
		&backend.horizonMirrorBuffer, &backend.optimizedVisibleLightsBuffer, &backend.lightBinsBuffer, &backend.lightBinLightCountsBuffer,
		&backend.lightBinDimensionsBuffer, &backend.perPixelLightModeBuffer, &backend.perMeshLightModeBuffer
	};
}

VulkanRenderBackend::VulkanRenderBackend()
{
	this->validationMessageCount = 0;
	this->graphicsQueueFamilyIndex = VulkanSetupUtils::NO_QUEUE_FAMILY_INDEX;
	this->presentQueueFamilyIndex = VulkanSetupUtils::NO_QUEUE_FAMILY_INDEX;
	this->swapchainImageFormat = vk::Format::eUndefined;
	this->conversionVertexPositionBufferID = -1;
	this->conversionVertexAttributeBufferID = -1;
	this->acquiredSwapchainImageIndex = 0;
	this->window = nullptr;
	this->needsRebuild = false;
	this->staleSwapchainCount = 0;
	this->setClock(std::function<int64_t()>());
	this->lastResizeNanoseconds = 0;
	zeroVulkanProfilerData(this->profilerData2D, this->profilerData3D);
}

VulkanRenderBackend::~VulkanRenderBackend()
{
	// Vulkan objects are released by shutdown, which the owner calls first.
	DebugAssert(!this->device);
	DebugAssert(!this->instance);
}

bool VulkanRenderBackend::initContext(const RenderContextSettings &settings)
{
	DebugAssert(settings.window != nullptr);
	DebugAssert(!this->instance);
	SDL_Window *sdlWindow = settings.window->window;

	unsigned int extensionCount = 0;
	if (SDL_Vulkan_GetInstanceExtensions(sdlWindow, &extensionCount, nullptr) != SDL_TRUE)
	{
		DebugLogError("Couldn't get Vulkan instance extension count. Vulkan is not supported.");
		DebugLogError("Couldn't create Vulkan instance.");
		return false;
	}

	std::vector<const char*> extensions(extensionCount);
	if (SDL_Vulkan_GetInstanceExtensions(sdlWindow, &extensionCount, extensions.data()) != SDL_TRUE)
	{
		DebugLogErrorFormat("Couldn't get Vulkan instance extensions (expected %d).", static_cast<int>(extensions.size()));
		DebugLogError("Couldn't create Vulkan instance.");
		return false;
	}

	extensions.resize(std::min<size_t>(extensionCount, extensions.size()));
	return VulkanSetupUtils::TryCreateInstance(makeSpan(extensions), settings.enableValidationLayers, &this->validationMessageCount,
		&this->instance, &this->debugMessenger);
}

bool VulkanRenderBackend::initSurface(const RenderInitSettings &settings)
{
	VkSurfaceKHR vkSurface = VK_NULL_HANDLE;
	if (SDL_Vulkan_CreateSurface(settings.window->window, this->instance, &vkSurface) != SDL_TRUE)
	{
		DebugLogErrorFormat("SDL couldn't create the window's Vulkan surface (%s).", SDL_GetError());
		DebugLogError("Couldn't create VkSurfaceKHR.");
		return false;
	}

	this->surface = vkSurface;
	return true;
}

bool VulkanRenderBackend::initPhysicalDevice()
{
	std::vector<vk::PhysicalDevice> physicalDevices;
	const vk::Instance instance = this->instance;
	const vk::Result result = VulkanSetupUtils::EnumerateList(
		[instance](uint32_t *count, vk::PhysicalDevice *devices) { return instance.enumeratePhysicalDevices(count, devices); },
		&physicalDevices);
	if (result != vk::Result::eSuccess)
	{
		DebugLogErrorFormat("Couldn't get vk::PhysicalDevice list (%d).", static_cast<int>(result));
		return false;
	}

	if (physicalDevices.empty())
	{
		DebugLogError("No physical devices in vk::PhysicalDevice list.");
		return false;
	}

	const vk::PhysicalDevice bestPhysicalDevice = VulkanSetupUtils::GetBestPhysicalDevice(makeSpan(physicalDevices));
	if (!bestPhysicalDevice)
	{
		DebugLogError("Couldn't choose physical device.");
		return false;
	}

	this->physicalDevice = bestPhysicalDevice;
	this->physicalDeviceProperties = bestPhysicalDevice.getProperties();
	return true;
}

bool VulkanRenderBackend::initDevice()
{
	this->graphicsQueueFamilyIndex = VulkanSetupUtils::NO_QUEUE_FAMILY_INDEX;
	this->presentQueueFamilyIndex = VulkanSetupUtils::NO_QUEUE_FAMILY_INDEX;
	if (!VulkanSetupUtils::TryGetQueueFamilyIndices(this->physicalDevice, this->surface, &this->graphicsQueueFamilyIndex,
		&this->presentQueueFamilyIndex))
	{
		DebugLogError("Couldn't get queue family indices from physical device.");
		return false;
	}

	if (!VulkanSetupUtils::TryCreateDevice(this->physicalDevice, this->graphicsQueueFamilyIndex, this->presentQueueFamilyIndex,
		&this->device))
	{
		DebugLogError("Couldn't create device.");
		return false;
	}

	this->graphicsQueue = this->device.getQueue(this->graphicsQueueFamilyIndex, 0);
	this->presentQueue = this->device.getQueue(this->presentQueueFamilyIndex, 0);
	return true;
}

bool VulkanRenderBackend::initSwapchain(const RenderInitSettings &settings)
{
	this->window = settings.window;
	this->sceneViewExtent = settings.window->getSceneViewDimensions();
	this->internalExtent = vk::Extent2D(static_cast<uint32_t>(settings.internalWidth), static_cast<uint32_t>(settings.internalHeight));
	this->requestedInternalExtent = this->internalExtent;
	int drawableWidth = 0;
	int drawableHeight = 0;
	SDL_Vulkan_GetDrawableSize(settings.window->window, &drawableWidth, &drawableHeight);
	return this->tryCreateSwapchain(drawableWidth, drawableHeight, std::string());
}

bool VulkanRenderBackend::tryCreateSwapchain(int windowWidth, int windowHeight, const std::string &resizeSuffix)
{
	// At start-up the surface queries are for the swapchain itself.
	const char *querySuffix = resizeSuffix.empty() ? " for swapchain" : resizeSuffix.c_str();
	vk::SurfaceFormatKHR surfaceFormat;
	if (!VulkanSetupUtils::TryGetSurfaceFormat(this->physicalDevice, this->surface, &surfaceFormat))
	{
		DebugLogErrorFormat("Couldn't get surface format%s.", querySuffix);
		return false;
	}

	const vk::PresentModeKHR presentMode = VulkanSetupUtils::GetBestSwapchainPresentMode(this->physicalDevice, this->surface);

	vk::SurfaceCapabilitiesKHR capabilities;
	if (!VulkanSetupUtils::TryGetSurfaceCapabilities(this->physicalDevice, this->surface, &capabilities))
	{
		DebugLogErrorFormat("Couldn't get surface capabilities%s.", querySuffix);
		return false;
	}

	this->swapchainExtent = VulkanSetupUtils::MakeSwapchainExtent(capabilities, windowWidth, windowHeight);
	if (!VulkanSetupUtils::TryCreateSwapchain(this->device, this->surface, surfaceFormat, presentMode, capabilities, this->swapchainExtent,
		this->graphicsQueueFamilyIndex, this->presentQueueFamilyIndex, &this->swapchain))
	{
		DebugLogErrorFormat("Couldn't create swapchain%s.", resizeSuffix.c_str());
		return false;
	}

	// Nothing could ever be presented without an image.
	this->swapchainImages = VulkanSetupUtils::GetSwapchainImages(this->device, this->swapchain);
	if (this->swapchainImages.empty())
	{
		DebugLogErrorFormat("Couldn't get swapchain images%s.", resizeSuffix.c_str());
		return false;
	}

	if (!VulkanSetupUtils::TryCreateSwapchainImageViews(this->device, makeSpan(this->swapchainImages), surfaceFormat,
		&this->swapchainImageViews))
	{
		DebugLogErrorFormat("Couldn't create swapchain image views%s.", resizeSuffix.c_str());
		return false;
	}

	this->swapchainImageFormat = surfaceFormat.format;
	return true;
}

bool VulkanRenderBackend::initRenderTargets(const std::string &resizeSuffix)
{
	constexpr RenderTargetMessages colorBufferMessages =
	{
		"Couldn't allocate color buffer image memory%s.",
		"Couldn't create color buffer image%s.",
		"Couldn't bind color buffer image to memory%s.",
		"Couldn't create color buffer image view%s."
	};

	const vk::ImageUsageFlags colorBufferUsage = vk::ImageUsageFlagBits::eTransferSrc | vk::ImageUsageFlagBits::eTransferDst |
		vk::ImageUsageFlagBits::eSampled | vk::ImageUsageFlagBits::eColorAttachment;
	for (int i = 0; i < COLOR_BUFFER_COUNT; i++)
	{
		if (!tryCreateRenderTarget(this->device, this->physicalDevice, this->graphicsQueueFamilyIndex, this->internalExtent,
			COLOR_BUFFER_FORMAT, colorBufferUsage, vk::ImageAspectFlagBits::eColor, colorBufferMessages, resizeSuffix, &this->colorBufferMemories[i],
			&this->colorBufferImages[i], &this->colorBufferImageViews[i]))
		{
			return false;
		}
	}

	if (!VulkanSetupUtils::TryCreateSampler(this->device, &this->colorBufferSampler))
	{
		DebugLogErrorFormat("Couldn't create color buffer sampler%s.", resizeSuffix.c_str());
		return false;
	}

	constexpr RenderTargetMessages depthBufferMessages =
	{
		"Couldn't allocate depth buffer image memory%s.",
		"Couldn't create depth buffer image%s.",
		"Couldn't bind depth buffer image to memory%s.",
		"Couldn't create depth buffer image view%s."
	};

	const vk::ImageUsageFlags depthBufferUsage = vk::ImageUsageFlagBits::eTransferDst | vk::ImageUsageFlagBits::eDepthStencilAttachment;
	return tryCreateRenderTarget(this->device, this->physicalDevice, this->graphicsQueueFamilyIndex, this->internalExtent,
		DEPTH_BUFFER_FORMAT, depthBufferUsage, vk::ImageAspectFlagBits::eDepth, depthBufferMessages, resizeSuffix, &this->depthBufferMemory,
		&this->depthBufferImage, &this->depthBufferImageView);
}

bool VulkanRenderBackend::initRenderPasses()
{
	if (!VulkanPipelineUtils::TryCreateSceneRenderPass(this->device, &this->sceneRenderPass))
	{
		DebugLogError("Couldn't create scene render pass.");
		return false;
	}

	if (!VulkanPipelineUtils::TryCreateUiRenderPass(this->device, this->swapchainImageFormat, &this->uiRenderPass))
	{
		DebugLogError("Couldn't create UI render pass.");
		return false;
	}

	return true;
}

bool VulkanRenderBackend::initFramebuffers(const std::string &resizeSuffix)
{
	for (int i = 0; i < COLOR_BUFFER_COUNT; i++)
	{
		if (!VulkanPipelineUtils::TryCreateSceneFramebuffer(this->device, this->colorBufferImageViews[i], this->depthBufferImageView,
			this->internalExtent, this->sceneRenderPass, &this->sceneFramebuffers[i]))
		{
			if (resizeSuffix.empty())
			{
				DebugLogErrorFormat("Couldn't create scene framebuffer %d.", i);
			}
			else
			{
				DebugLogErrorFormat("Couldn't create framebuffer %d%s.", i, resizeSuffix.c_str());
			}

			return false;
		}
	}

	const int swapchainImageViewCount = this->swapchainImageViews.getCount();
	this->uiFramebuffers.init(swapchainImageViewCount);
	for (int i = 0; i < swapchainImageViewCount; i++)
	{
		if (!VulkanPipelineUtils::TryCreateUiFramebuffer(this->device, this->swapchainImageViews[i], this->swapchainExtent,
			this->uiRenderPass, &this->uiFramebuffers[i]))
		{
			DebugLogErrorFormat("Couldn't create UI framebuffer index %d%s.", i, resizeSuffix.c_str());
			return false;
		}
	}

	return true;
}

bool VulkanRenderBackend::initCommands()
{
	if (!VulkanSetupUtils::TryCreateCommandPool(this->device, this->graphicsQueueFamilyIndex, &this->commandPool))
	{
		DebugLogError("Couldn't create command pool.");
		return false;
	}

	if (!VulkanSetupUtils::TryCreateCommandBuffer(this->device, this->commandPool, &this->commandBuffer))
	{
		DebugLogError("Couldn't create command buffer.");
		return false;
	}

	return true;
}

bool VulkanRenderBackend::initShaders(const RenderInitSettings &settings)
{
	const std::string shaderFolderPath = settings.dataFolderPath + SHADER_FOLDER_NAME;
	auto makeShaderPath = [&shaderFolderPath](const char *name)
	{
		return shaderFolderPath + name + SHADER_FILE_EXTENSION;
	};

	this->vertexShaders.init(RenderShaderUtils::VERTEX_SHADER_TYPE_COUNT);
	for (int i = 0; i < RenderShaderUtils::VERTEX_SHADER_TYPE_COUNT; i++)
	{
		const VertexShaderType type = static_cast<VertexShaderType>(i);
		const std::string path = makeShaderPath(RenderShaderUtils::getVertexShaderName(type));
		VulkanVertexShader &shader = this->vertexShaders[i];
		shader.type = type;
		if (!VulkanShaderUtils::TryCreateShaderModule(this->device, path.c_str(), &shader.module))
		{
			DebugLogErrorFormat("Couldn't create vertex shader module \"%s\".", path.c_str());
			return false;
		}
	}

	this->fragmentShaders.init(RenderShaderUtils::FRAGMENT_SHADER_TYPE_COUNT);
	for (int i = 0; i < RenderShaderUtils::FRAGMENT_SHADER_TYPE_COUNT; i++)
	{
		const FragmentShaderType type = static_cast<FragmentShaderType>(i);
		const std::string path = makeShaderPath(RenderShaderUtils::getFragmentShaderName(type));
		VulkanFragmentShader &shader = this->fragmentShaders[i];
		shader.type = type;
		if (!VulkanShaderUtils::TryCreateShaderModule(this->device, path.c_str(), &shader.module))
		{
			DebugLogErrorFormat("Couldn't create fragment shader module \"%s\".", path.c_str());
			return false;
		}
	}

	const std::string lightBinningPath = makeShaderPath(LIGHT_BINNING_SHADER_NAME);
	if (!VulkanShaderUtils::TryCreateShaderModule(this->device, lightBinningPath.c_str(), &this->lightBinningComputeShaderModule))
	{
		DebugLogErrorFormat("Couldn't create light binning compute shader module \"%s\".", lightBinningPath.c_str());
		return false;
	}

	const std::string conversionPath = makeShaderPath(CONVERSION_SHADER_NAME);
	if (!VulkanShaderUtils::TryCreateShaderModule(this->device, conversionPath.c_str(), &this->conversionFragmentShaderModule))
	{
		DebugLogErrorFormat("Couldn't create conversion fragment shader module \"%s\".", conversionPath.c_str());
		return false;
	}

	return true;
}

bool VulkanRenderBackend::initDescriptorPools()
{
	const vk::DescriptorPoolSize generalPoolSizes[] =
	{
		vk::DescriptorPoolSize(vk::DescriptorType::eUniformBuffer, 48),
		vk::DescriptorPoolSize(vk::DescriptorType::eStorageBuffer, 16),
		vk::DescriptorPoolSize(vk::DescriptorType::eCombinedImageSampler, 48)
	};

	if (!VulkanPipelineUtils::TryCreateDescriptorPool(this->device, makeVulkanArraySpan(generalPoolSizes), 112, false,
		&this->generalDescriptorPool))
	{
		DebugLogError("Couldn't create general descriptor pool.");
		return false;
	}

	// One set per uniform buffer of transforms.
	const vk::DescriptorPoolSize transformPoolSize(vk::DescriptorType::eUniformBufferDynamic, 32768);
	if (!VulkanPipelineUtils::TryCreateDescriptorPool(this->device, Span<const vk::DescriptorPoolSize>(&transformPoolSize, 1), 32768, true,
		&this->transformDescriptorPool))
	{
		DebugLogError("Couldn't create transform descriptor pool.");
		return false;
	}

	// Materials (two textures and a light-mode buffer each) and UI textures (one texture each).
	const vk::DescriptorPoolSize materialPoolSizes[] =
	{
		vk::DescriptorPoolSize(vk::DescriptorType::eCombinedImageSampler, 1048576),
		vk::DescriptorPoolSize(vk::DescriptorType::eStorageBuffer, 1048576)
	};

	if (!VulkanPipelineUtils::TryCreateDescriptorPool(this->device, makeVulkanArraySpan(materialPoolSizes), 2097152, true,
		&this->materialDescriptorPool))
	{
		DebugLogError("Couldn't create material descriptor pool.");
		return false;
	}

	return true;
}

bool VulkanRenderBackend::initDescriptorSetLayouts()
{
	constexpr vk::DescriptorType uniformBuffer = vk::DescriptorType::eUniformBuffer;
	constexpr vk::DescriptorType uniformBufferDynamic = vk::DescriptorType::eUniformBufferDynamic;
	constexpr vk::DescriptorType storageBuffer = vk::DescriptorType::eStorageBuffer;
	constexpr vk::DescriptorType imageSampler = vk::DescriptorType::eCombinedImageSampler;
	const vk::ShaderStageFlags vertex = vk::ShaderStageFlagBits::eVertex;
	const vk::ShaderStageFlags fragment = vk::ShaderStageFlagBits::eFragment;
	const vk::ShaderStageFlags compute = vk::ShaderStageFlagBits::eCompute;

	// Camera, framebuffer dimensions, ambient light, screen-space animation, the colour buffer the pass samples,
	// palette, light table, sky background, horizon mirror.
	const vk::DescriptorSetLayoutBinding globalBindings[] =
	{
		makeVulkanLayoutBinding(0, uniformBuffer, vertex), makeVulkanLayoutBinding(1, uniformBuffer, fragment),
		makeVulkanLayoutBinding(2, uniformBuffer, fragment), makeVulkanLayoutBinding(3, uniformBuffer, fragment),
		makeVulkanLayoutBinding(4, imageSampler, fragment), makeVulkanLayoutBinding(5, imageSampler, fragment),
		makeVulkanLayoutBinding(6, imageSampler, fragment), makeVulkanLayoutBinding(7, imageSampler, fragment),
		makeVulkanLayoutBinding(8, uniformBuffer, fragment)
	};

	// Visible lights, light bins, light bin light counts, dither texture, light bin dimensions.
	const vk::DescriptorSetLayoutBinding lightBindings[] =
	{
		makeVulkanLayoutBinding(0, uniformBuffer, fragment), makeVulkanLayoutBinding(1, storageBuffer, fragment),
		makeVulkanLayoutBinding(2, storageBuffer, fragment), makeVulkanLayoutBinding(3, imageSampler, fragment),
		makeVulkanLayoutBinding(4, uniformBuffer, fragment)
	};

	// A draw's model matrix: its element of a transform buffer, chosen by the dynamic offset.
	const vk::DescriptorSetLayoutBinding transformBindings[] = { makeVulkanLayoutBinding(0, uniformBufferDynamic, vertex) };

	// Texture 0, texture 1, light mode. The light mode steers a branch, and lavapipe compiles a shader again with
	// the value of such a uniform buffer built in every time its set is bound (each draw), never freeing the copy;
	// a storage buffer is left alone.
	const vk::DescriptorSetLayoutBinding materialBindings[] =
	{
		makeVulkanLayoutBinding(0, imageSampler, fragment), makeVulkanLayoutBinding(1, imageSampler, fragment),
		makeVulkanLayoutBinding(2, storageBuffer, fragment)
	};

	// Camera, framebuffer dimensions, visible lights, light bins, light bin light counts, light bin dimensions.
	const vk::DescriptorSetLayoutBinding lightBinningBindings[] =
	{
		makeVulkanLayoutBinding(0, uniformBuffer, compute), makeVulkanLayoutBinding(1, uniformBuffer, compute),
		makeVulkanLayoutBinding(2, uniformBuffer, compute), makeVulkanLayoutBinding(3, storageBuffer, compute),
		makeVulkanLayoutBinding(4, storageBuffer, compute), makeVulkanLayoutBinding(5, uniformBuffer, compute)
	};

	// The finished colour buffer, the palette.
	const vk::DescriptorSetLayoutBinding conversionBindings[] =
	{
		makeVulkanLayoutBinding(0, imageSampler, fragment), makeVulkanLayoutBinding(1, imageSampler, fragment)
	};

	const vk::DescriptorSetLayoutBinding uiMaterialBindings[] = { makeVulkanLayoutBinding(0, imageSampler, fragment) };

	struct LayoutEntry
	{
		Span<const vk::DescriptorSetLayoutBinding> bindings;
		vk::DescriptorSetLayout *layout;
		const char *errorMessage;
	};

	const LayoutEntry entries[] =
	{
		{ makeVulkanArraySpan(globalBindings), &this->globalDescriptorSetLayout, "Couldn't create global descriptor set layout." },
		{ makeVulkanArraySpan(lightBindings), &this->lightDescriptorSetLayout, "Couldn't create light descriptor set layout." },
		{ makeVulkanArraySpan(transformBindings), &this->transformDescriptorSetLayout, "Couldn't create transform descriptor set layout." },
		{ makeVulkanArraySpan(materialBindings), &this->materialDescriptorSetLayout, "Couldn't create material descriptor set layout." },
		{ makeVulkanArraySpan(lightBinningBindings), &this->lightBinningDescriptorSetLayout,
			"Couldn't create light binning descriptor set layout." },
		{ makeVulkanArraySpan(conversionBindings), &this->conversionDescriptorSetLayout,
			"Couldn't create conversion descriptor set layout." },
		{ makeVulkanArraySpan(uiMaterialBindings), &this->uiMaterialDescriptorSetLayout,
			"Couldn't create UI material descriptor set layout." }
	};

	for (const LayoutEntry &entry : entries)
	{
		if (!VulkanPipelineUtils::TryCreateDescriptorSetLayout(this->device, entry.bindings, entry.layout))
		{
			DebugLogError(entry.errorMessage);
			return false;
		}
	}

	return true;
}

bool VulkanRenderBackend::initDescriptorSets()
{
	for (int i = 0; i < COLOR_BUFFER_COUNT; i++)
	{
		if (!VulkanPipelineUtils::TryCreateDescriptorSet(this->device, this->globalDescriptorSetLayout, this->generalDescriptorPool,
			&this->globalDescriptorSets[i]))
		{
			DebugLogErrorFormat("Couldn't create global descriptor set %d.", i);
			return false;
		}
	}

	if (!VulkanPipelineUtils::TryCreateDescriptorSet(this->device, this->lightDescriptorSetLayout, this->generalDescriptorPool,
		&this->lightDescriptorSet))
	{
		DebugLogError("Couldn't create light descriptor set.");
		return false;
	}

	if (!VulkanPipelineUtils::TryCreateDescriptorSet(this->device, this->lightBinningDescriptorSetLayout, this->generalDescriptorPool,
		&this->lightBinningDescriptorSet))
	{
		DebugLogError("Couldn't create light binning descriptor set.");
		return false;
	}

	if (!VulkanPipelineUtils::TryCreateDescriptorSet(this->device, this->conversionDescriptorSetLayout, this->generalDescriptorPool,
		&this->conversionDescriptorSet))
	{
		DebugLogError("Couldn't create conversion descriptor set.");
		return false;
	}

	return true;
}

bool VulkanRenderBackend::initPipelines()
{
	const vk::DescriptorSetLayout uiSetLayouts[] = { this->conversionDescriptorSetLayout, this->uiMaterialDescriptorSetLayout };
	const vk::DescriptorSetLayout sceneSetLayouts[] =
	{
		this->globalDescriptorSetLayout, this->lightDescriptorSetLayout, this->transformDescriptorSetLayout,
		this->materialDescriptorSetLayout
	};

	this->graphicsPipelineLayouts.init(VulkanPipelineUtils::REQUIRED_PIPELINE_COUNT);
	this->graphicsPipelines.init(VulkanPipelineUtils::REQUIRED_PIPELINE_COUNT);
	for (int i = 0; i < VulkanPipelineUtils::REQUIRED_PIPELINE_COUNT; i++)
	{
		const VulkanPipelineInitInfo &initInfo = VulkanPipelineUtils::RequiredPipelines[i];
		const bool isUiPipeline = initInfo.fragmentShaderType == FragmentShaderType::UiTexture;
		const Span<const vk::DescriptorSetLayout> setLayouts = isUiPipeline ? makeVulkanArraySpan(uiSetLayouts) :
			makeVulkanArraySpan(sceneSetLayouts);
		const std::vector<vk::PushConstantRange> pushConstantRanges = VulkanPipelineUtils::MakePipelineLayoutPushConstantRanges(
			initInfo.vertexShaderType, initInfo.fragmentShaderType);
		vk::PipelineLayout &pipelineLayout = this->graphicsPipelineLayouts[i];
		if (!VulkanPipelineUtils::TryCreatePipelineLayout(this->device, setLayouts, makeSpan(pushConstantRanges), &pipelineLayout))
		{
			DebugLogErrorFormat("Couldn't create pipeline layout for graphics pipeline %d.", i);
			return false;
		}

		const auto vertexShaderIter = std::find_if(this->vertexShaders.begin(), this->vertexShaders.end(),
			[&initInfo](const VulkanVertexShader &shader) { return shader.type == initInfo.vertexShaderType; });
		DebugAssert(vertexShaderIter != this->vertexShaders.end());
		const auto fragmentShaderIter = std::find_if(this->fragmentShaders.begin(), this->fragmentShaders.end(),
			[&initInfo](const VulkanFragmentShader &shader) { return shader.type == initInfo.fragmentShaderType; });
		DebugAssert(fragmentShaderIter != this->fragmentShaders.end());

		VulkanPipeline &pipeline = this->graphicsPipelines[i];
		pipeline.key = VulkanPipelineUtils::MakePipelineKey(initInfo);
		const int positionComponents = isUiPipeline ? UI_POSITION_COMPONENTS : SCENE_POSITION_COMPONENTS;
		const vk::RenderPass renderPass = isUiPipeline ? this->uiRenderPass : this->sceneRenderPass;
		if (!VulkanPipelineUtils::TryCreateGraphicsPipeline(this->device, vertexShaderIter->module, fragmentShaderIter->module,
			positionComponents, initInfo.depthRead, initInfo.depthWrite, initInfo.backFaceCulling, initInfo.alphaBlend, pipelineLayout,
			renderPass, &pipeline.pipeline))
		{
			DebugLogErrorFormat("Couldn't create graphics pipeline %d.", i);
			return false;
		}
	}

	const Span<const vk::DescriptorSetLayout> lightBinningSetLayouts(&this->lightBinningDescriptorSetLayout, 1);
	if (!VulkanPipelineUtils::TryCreatePipelineLayout(this->device, lightBinningSetLayouts, Span<const vk::PushConstantRange>(),
		&this->lightBinningPipelineLayout))
	{
		DebugLogError("Couldn't create pipeline layout for compute pipeline.");
		return false;
	}

	if (!VulkanPipelineUtils::TryCreateComputePipeline(this->device, this->lightBinningComputeShaderModule,
		this->lightBinningPipelineLayout, &this->lightBinningPipeline))
	{
		DebugLogError("Couldn't create compute pipeline for light binning.");
		return false;
	}

	// The conversion draws the UI's quad with the UI row's layout, without depth, culling or blending.
	const auto uiVertexShaderIter = std::find_if(this->vertexShaders.begin(), this->vertexShaders.end(),
		[](const VulkanVertexShader &shader) { return shader.type == VertexShaderType::UI; });
	DebugAssert(uiVertexShaderIter != this->vertexShaders.end());
	if (!VulkanPipelineUtils::TryCreateGraphicsPipeline(this->device, uiVertexShaderIter->module, this->conversionFragmentShaderModule,
		UI_POSITION_COMPONENTS, false, false, false, false, this->graphicsPipelineLayouts[VulkanPipelineUtils::UI_PIPELINE_INDEX],
		this->uiRenderPass, &this->conversionPipeline))
	{
		DebugLogError("Couldn't create conversion graphics pipeline.");
		return false;
	}

	return true;
}

bool VulkanRenderBackend::initTextureSampler()
{
	if (!VulkanSetupUtils::TryCreateSampler(this->device, &this->textureSampler))
	{
		DebugLogError("Couldn't create texture sampler.");
		return false;
	}

	return true;
}

bool VulkanRenderBackend::initSemaphores()
{
	if (!VulkanSetupUtils::TryCreateSemaphore(this->device, &this->imageIsAvailableSemaphore))
	{
		DebugLogError("Couldn't create image-is-available semaphore.");
		return false;
	}

	if (!VulkanSetupUtils::TryCreateSemaphore(this->device, &this->renderIsFinishedSemaphore))
	{
		DebugLogError("Couldn't create render-is-finished semaphore.");
		return false;
	}

	return true;
}

bool VulkanRenderBackend::initHeapManagers()
{
	constexpr int smallHeapByteCount = 4194304;
	constexpr int mediumHeapByteCount = 8388608;
	constexpr int largeHeapByteCount = 16777216;
	constexpr vk::BufferUsageFlagBits stagingUsage = vk::BufferUsageFlagBits::eTransferSrc;
	const vk::BufferUsageFlags vertexUsage = vk::BufferUsageFlagBits::eVertexBuffer | DEVICE_LOCAL_BUFFER_COPY_USAGE;
	const vk::BufferUsageFlags indexUsage = vk::BufferUsageFlagBits::eIndexBuffer | DEVICE_LOCAL_BUFFER_COPY_USAGE;
	const vk::BufferUsageFlags uniformUsage = vk::BufferUsageFlagBits::eUniformBuffer | DEVICE_LOCAL_BUFFER_COPY_USAGE;
	const vk::BufferUsageFlags storageUsage = vk::BufferUsageFlagBits::eStorageBuffer | DEVICE_LOCAL_BUFFER_COPY_USAGE;
	const vk::ImageUsageFlags textureUsage = TEXTURE_IMAGE_USAGE;

	struct BufferHeapEntry
	{
		VulkanHeapManager *manager;
		int byteCount;
		vk::BufferUsageFlags usage;
		bool isHostVisible;
		const char *errorMessage;
	};

	const BufferHeapEntry bufferEntries[] =
	{
		{ &this->vertexBufferDeviceLocalHeapManager, smallHeapByteCount, vertexUsage, false,
			"Couldn't create vertex buffer device-local heap." },
		{ &this->vertexBufferStagingHeapManager, smallHeapByteCount, stagingUsage, true, "Couldn't create vertex buffer staging heap." },
		{ &this->indexBufferDeviceLocalHeapManager, smallHeapByteCount, indexUsage, false,
			"Couldn't create index buffer device-local heap." },
		{ &this->indexBufferStagingHeapManager, smallHeapByteCount, stagingUsage, true, "Couldn't create index buffer staging heap." },
		{ &this->uniformBufferDeviceLocalHeapManager, mediumHeapByteCount, uniformUsage, false,
			"Couldn't create uniform buffer device-local heap." },
		{ &this->uniformBufferStagingHeapManager, mediumHeapByteCount, stagingUsage, true, "Couldn't create uniform buffer staging heap." },
		{ &this->storageBufferDeviceLocalHeapManager, largeHeapByteCount, storageUsage, false,
			"Couldn't create storage buffer device-local heap." },
		{ &this->storageBufferStagingHeapManager, largeHeapByteCount, stagingUsage, true, "Couldn't create storage buffer staging heap." }
	};

	for (const BufferHeapEntry &entry : bufferEntries)
	{
		if (!entry.manager->initBufferManager(this->device, entry.byteCount, entry.usage, entry.isHostVisible, this->physicalDevice))
		{
			DebugLogError(entry.errorMessage);
			return false;
		}
	}

	// Each texture kind: a device-local image manager, then the staging buffers' manager.
	struct TextureHeapEntry
	{
		VulkanHeapManager *deviceLocalManager;
		VulkanHeapManager *stagingManager;
		const char *deviceLocalErrorMessage;
		const char *stagingErrorMessage;
	};

	const TextureHeapEntry textureEntries[] =
	{
		{ &this->objectTextureDeviceLocalHeapManager, &this->objectTextureStagingHeapManager,
			"Couldn't create object texture device-local heap.", "Couldn't create object texture staging heap." },
		{ &this->uiTextureDeviceLocalHeapManager, &this->uiTextureStagingHeapManager,
			"Couldn't create UI texture device-local heap.", "Couldn't create UI texture staging heap." }
	};

	for (const TextureHeapEntry &entry : textureEntries)
	{
		if (!entry.deviceLocalManager->initImageManager(this->device, largeHeapByteCount, textureUsage, this->physicalDevice))
		{
			DebugLogError(entry.deviceLocalErrorMessage);
			return false;
		}

		if (!entry.stagingManager->initBufferManager(this->device, largeHeapByteCount, stagingUsage, true, this->physicalDevice))
		{
			DebugLogError(entry.stagingErrorMessage);
			return false;
		}
	}

	return true;
}

bool VulkanRenderBackend::tryCreateHostCoherentBuffer(VulkanBuffer &buffer, int byteCount)
{
	vk::Buffer stagingBuffer;
	Span<std::byte> stagingHostMappedBytes;
	if (!VulkanMemoryUtils::TryCreateBufferAndBindWithHeap(this->device, byteCount, vk::BufferUsageFlagBits::eUniformBuffer,
		this->graphicsQueueFamilyIndex, this->uniformBufferStagingHeapManager, &stagingBuffer, &stagingHostMappedBytes))
	{
		DebugLogError("Couldn't create buffer for host-coherent buffer.");
		return false;
	}

	buffer.deviceLocalBuffer = nullptr;
	buffer.stagingBuffer = stagingBuffer;
	buffer.stagingHostMappedBytes = stagingHostMappedBytes;
	return true;
}

bool VulkanRenderBackend::initPerFrameBuffers()
{
	// Host-coherent buffers are read by shaders where the CPU writes them; the others are copied into
	// device-local twins.
	enum class Placement { HostCoherent, Uniform, Storage };
	struct PerFrameBufferEntry
	{
		VulkanBuffer *buffer;
		int byteCount;
		Placement placement;
		const char *errorMessage;
	};

	const PerFrameBufferEntry entries[] =
	{
		{ &this->cameraBuffer, 176, Placement::HostCoherent, "Couldn't create camera buffer." },
		{ &this->framebufferDimensionsBuffer, 16, Placement::HostCoherent, "Couldn't create framebuffer dimensions buffer." },
		{ &this->ambientLightBuffer, 4, Placement::HostCoherent, "Couldn't create ambient light buffer." },
		{ &this->screenSpaceAnimBuffer, 4, Placement::HostCoherent, "Couldn't create screen space animation buffer." },
		{ &this->horizonMirrorBuffer, 8, Placement::HostCoherent, "Couldn't create horizon mirror buffer." },
		{ &this->optimizedVisibleLightsBuffer, 8192, Placement::Uniform, "Couldn't create optimized visible lights buffer." },
		{ &this->lightBinDimensionsBuffer, 24, Placement::HostCoherent, "Couldn't create light bin dimensions buffer." },
		{ &this->perPixelLightModeBuffer, 4, Placement::Storage, "Couldn't create per-pixel light mode buffer." },
		{ &this->perMeshLightModeBuffer, 4, Placement::Storage, "Couldn't create per-mesh light mode buffer." }
	};

	for (const PerFrameBufferEntry &entry : entries)
	{
		bool success = false;
		switch (entry.placement)
		{
		case Placement::HostCoherent:
			success = this->tryCreateHostCoherentBuffer(*entry.buffer, entry.byteCount);
			break;
		case Placement::Uniform:
			success = VulkanMemoryUtils::TryCreateBufferStagingAndDevice(this->device, *entry.buffer, entry.byteCount,
				vk::BufferUsageFlagBits::eUniformBuffer | DEVICE_LOCAL_BUFFER_COPY_USAGE, this->graphicsQueueFamilyIndex,
				this->uniformBufferDeviceLocalHeapManager, this->uniformBufferStagingHeapManager);
			break;
		case Placement::Storage:
			success = VulkanMemoryUtils::TryCreateBufferStagingAndDevice(this->device, *entry.buffer, entry.byteCount,
				vk::BufferUsageFlagBits::eStorageBuffer | DEVICE_LOCAL_BUFFER_COPY_USAGE, this->graphicsQueueFamilyIndex,
				this->storageBufferDeviceLocalHeapManager, this->storageBufferStagingHeapManager);
			break;
		}

		if (!success)
		{
			DebugLogError(entry.errorMessage);
			return false;
		}
	}

	if (!this->tryCreateLightBinBuffers(std::string()))
	{
		return false;
	}

	// The light modes never change: the first frame copies them and nothing writes them again.
	constexpr int32_t perPixelLightMode = 1;
	constexpr int32_t perMeshLightMode = 0;
	writeInt32(this->perPixelLightModeBuffer.stagingHostMappedBytes, perPixelLightMode);
	writeInt32(this->perMeshLightModeBuffer.stagingHostMappedBytes, perMeshLightMode);
	for (const VulkanBuffer *lightModeBuffer : { &this->perPixelLightModeBuffer, &this->perMeshLightModeBuffer })
	{
		VulkanBufferTransferCommand transferCommand;
		transferCommand.srcBuffer = lightModeBuffer->stagingBuffer;
		transferCommand.dstBuffer = lightModeBuffer->deviceLocalBuffer;
		transferCommand.dstStageFlags = vk::PipelineStageFlagBits::eFragmentShader;
		transferCommand.dstAccessFlags = vk::AccessFlagBits::eShaderRead;
		transferCommand.byteOffset = 0;
		transferCommand.byteCount = static_cast<int32_t>(sizeof(int32_t));
		this->bufferTransferCommands.emplace_back(transferCommand);
	}

	return true;
}

bool VulkanRenderBackend::tryCreateLightBinBuffers(const std::string &resizeSuffix)
{
	const int lightBinCount = VulkanLightBinGeometry::make(static_cast<int>(this->internalExtent.width),
		static_cast<int>(this->internalExtent.height)).getBinCount();
	const std::tuple<VulkanBuffer*, int, const char*> entries[] =
	{
		{ &this->lightBinsBuffer, lightBinCount * BYTES_PER_LIGHT_BIN, "Couldn't create light bins buffer%s." },
		{ &this->lightBinLightCountsBuffer, lightBinCount * BYTES_PER_LIGHT_BIN_LIGHT_COUNT, "Couldn't create light bin light counts buffer%s." }
	};

	for (const auto &[buffer, byteCount, errorFormat] : entries)
	{
		if (!VulkanMemoryUtils::TryCreateBufferStagingAndDevice(this->device, *buffer, byteCount,
			vk::BufferUsageFlagBits::eStorageBuffer | DEVICE_LOCAL_BUFFER_COPY_USAGE, this->graphicsQueueFamilyIndex,
			this->storageBufferDeviceLocalHeapManager, this->storageBufferStagingHeapManager))
		{
			DebugLogErrorFormat(errorFormat, resizeSuffix.c_str());
			return false;
		}
	}

	return true;
}

void VulkanRenderBackend::releaseLightBinBuffers()
{
	for (VulkanBuffer *buffer : { &this->lightBinsBuffer, &this->lightBinLightCountsBuffer })
	{
		if (buffer->deviceLocalBuffer)
		{
			this->storageBufferDeviceLocalHeapManager.freeBufferMapping(buffer->deviceLocalBuffer);
			destroyBuffer(this->device, buffer->deviceLocalBuffer);
		}

		if (buffer->stagingBuffer)
		{
			this->storageBufferStagingHeapManager.freeBufferMapping(buffer->stagingBuffer);
			destroyBuffer(this->device, buffer->stagingBuffer);
		}

		buffer->stagingHostMappedBytes = Span<std::byte>();
	}
}

bool VulkanRenderBackend::initConversionQuad()
{
	// The quad's corners serve as its texture coordinates too.
	auto writeQuad = [](const LockedBuffer &lockedBuffer)
	{
		const Span<float> values = lockedBuffer.getFloats();
		DebugAssert(values.getCount() == static_cast<int>(std::size(CONVERSION_QUAD_VALUES)));
		std::copy(std::begin(CONVERSION_QUAD_VALUES), std::end(CONVERSION_QUAD_VALUES), values.begin());
	};

	constexpr int bytesPerComponent = static_cast<int>(sizeof(float));
	this->conversionVertexPositionBufferID = this->createVertexPositionBuffer(CONVERSION_QUAD_VERTEX_COUNT, UI_POSITION_COMPONENTS,
		bytesPerComponent);
	if (this->conversionVertexPositionBufferID < 0)
	{
		DebugLogError("Couldn't create conversion vertex position buffer.");
		return false;
	}

	writeQuad(this->lockVertexPositionBuffer(this->conversionVertexPositionBufferID));
	this->unlockVertexPositionBuffer(this->conversionVertexPositionBufferID);

	this->conversionVertexAttributeBufferID = this->createVertexAttributeBuffer(CONVERSION_QUAD_VERTEX_COUNT, UI_POSITION_COMPONENTS,
		bytesPerComponent);
	if (this->conversionVertexAttributeBufferID < 0)
	{
		DebugLogError("Couldn't create conversion vertex attribute buffer.");
		return false;
	}

	writeQuad(this->lockVertexAttributeBuffer(this->conversionVertexAttributeBufferID));
	this->unlockVertexAttributeBuffer(this->conversionVertexAttributeBufferID);
	return true;
}

bool VulkanRenderBackend::trySubmitAndWait(const std::function<void(vk::CommandBuffer)> &recordCommands) const
{
	vk::CommandBufferBeginInfo beginInfo;
	beginInfo.flags = vk::CommandBufferUsageFlagBits::eOneTimeSubmit;
	const vk::Result beginResult = this->commandBuffer.begin(&beginInfo);
	if (beginResult != vk::Result::eSuccess)
	{
		DebugLogErrorFormat("Couldn't begin command buffer (%d).", static_cast<int>(beginResult));
		return false;
	}

	recordCommands(this->commandBuffer);

	const vk::Result endResult = this->commandBuffer.end();
	if (endResult != vk::Result::eSuccess)
	{
		DebugLogErrorFormat("Couldn't end command buffer (%d).", static_cast<int>(endResult));
		return false;
	}

	vk::SubmitInfo submitInfo;
	submitInfo.commandBufferCount = 1;
	submitInfo.pCommandBuffers = &this->commandBuffer;
	const vk::Result submitResult = this->graphicsQueue.submit(1, &submitInfo, vk::Fence());
	if (submitResult != vk::Result::eSuccess)
	{
		DebugLogErrorFormat("Couldn't submit graphics queue (%d).", static_cast<int>(submitResult));
		return false;
	}

	const vk::Result waitResult = this->graphicsQueue.waitIdle();
	if (waitResult != vk::Result::eSuccess)
	{
		DebugLogErrorFormat("Couldn't wait idle for graphics queue (%d).", static_cast<int>(waitResult));
		return false;
	}

	return true;
}

bool VulkanRenderBackend::initDummyImage()
{
	if (!VulkanMemoryUtils::TryCreateImageAndBindWithHeap(this->device, 1, 1, OBJECT_TEXTURE_8_BIT_FORMAT, TEXTURE_IMAGE_USAGE,
		this->graphicsQueueFamilyIndex, this->objectTextureDeviceLocalHeapManager, &this->dummyImage))
	{
		DebugLogError("Couldn't create dummy image for object materials.");
		return false;
	}

	if (!VulkanSetupUtils::TryCreateImageView(this->device, OBJECT_TEXTURE_8_BIT_FORMAT, vk::ImageAspectFlagBits::eColor, this->dummyImage,
		&this->dummyImageView))
	{
		DebugLogError("Couldn't create dummy image view for object materials.");
		return false;
	}

	// Materials bind it as shader-read-only from their first frame: it is cleared into that layout once, here,
	// rather than read undefined.
	const vk::Image image = this->dummyImage;
	const bool isCleared = this->trySubmitAndWait([image](vk::CommandBuffer commandBuffer)
	{
		VulkanCommandUtils::ApplyColorImageLayoutTransition(image, vk::ImageLayout::eUndefined, vk::ImageLayout::eTransferDstOptimal,
			vk::PipelineStageFlagBits::eTopOfPipe, vk::PipelineStageFlagBits::eTransfer, vk::AccessFlags(),
			vk::AccessFlagBits::eTransferWrite, commandBuffer);
		const vk::ClearColorValue clearValue(std::array<uint32_t, 4> { 0, 0, 0, 0 });
		const vk::ImageSubresourceRange range(vk::ImageAspectFlagBits::eColor, 0, 1, 0, 1);
		commandBuffer.clearColorImage(image, vk::ImageLayout::eTransferDstOptimal, &clearValue, 1, &range);
		VulkanCommandUtils::ApplyColorImageLayoutTransition(image, vk::ImageLayout::eTransferDstOptimal,
			vk::ImageLayout::eShaderReadOnlyOptimal, vk::PipelineStageFlagBits::eTransfer, vk::PipelineStageFlagBits::eFragmentShader,
			vk::AccessFlagBits::eTransferWrite, vk::AccessFlagBits::eShaderRead, commandBuffer);
	});

	if (!isCleared)
	{
		DebugLogError("Couldn't clear dummy image for object materials.");
		return false;
	}

	return true;
}

bool VulkanRenderBackend::tryCreateReadbackBuffer(int byteCount, vk::Buffer *outBuffer, vk::DeviceMemory *outMemory,
	Span<std::byte> *outBytes) const
{
	const vk::BufferUsageFlags usage = vk::BufferUsageFlagBits::eTransferDst;
	const vk::BufferCreateInfo bufferCreateInfo(vk::BufferCreateFlags(), static_cast<vk::DeviceSize>(byteCount), usage,
		vk::SharingMode::eExclusive);
	vk::Buffer buffer;
	if (this->device.createBuffer(&bufferCreateInfo, nullptr, &buffer) != vk::Result::eSuccess)
	{
		DebugLogErrorFormat("Couldn't create read-back buffer of %d bytes.", byteCount);
		return false;
	}

	vk::DeviceMemory memory;
	Span<std::byte> bytes;
	const vk::MemoryAllocateInfo allocateInfo = VulkanMemoryUtils::CreateBufferMemoryAllocateInfo(this->device, byteCount, usage, true,
		this->physicalDevice);
	const bool hasMemory = (allocateInfo.allocationSize > 0) && VulkanMemoryUtils::TryAllocateMemory(this->device, allocateInfo, &memory);
	if (!hasMemory || (this->device.bindBufferMemory(buffer, memory, 0) != vk::Result::eSuccess) ||
		!VulkanMemoryUtils::TryMapMemory(this->device, memory, 0, byteCount, &bytes))
	{
		DebugLogErrorFormat("Couldn't get memory for read-back buffer of %d bytes.", byteCount);
		freeMemory(this->device, memory);
		destroyBuffer(this->device, buffer);
		return false;
	}

	*outBuffer = buffer;
	*outMemory = memory;
	*outBytes = bytes;
	return true;
}

void VulkanRenderBackend::destroyReadbackBuffer(vk::Buffer &buffer, vk::DeviceMemory &memory, Span<std::byte> &bytes) const
{
	if (bytes.isValid())
	{
		this->device.unmapMemory(memory);
		bytes = Span<std::byte>();
	}

	freeMemory(this->device, memory);
	destroyBuffer(this->device, buffer);
}

bool VulkanRenderBackend::initRendering(const RenderInitSettings &settings)
{
	DebugAssert(this->instance);
	DebugAssert(settings.window != nullptr);

	// Each stage runs only when all before it succeeded; shutdown releases what a failure leaves.
	return this->initSurface(settings) && this->initPhysicalDevice() && this->initDevice() && this->initSwapchain(settings) &&
		this->initRenderTargets() && this->initRenderPasses() && this->initFramebuffers() && this->initCommands() &&
		this->initShaders(settings) && this->initDescriptorPools() && this->initDescriptorSetLayouts() && this->initDescriptorSets() &&
		this->initPipelines() && this->initTextureSampler() && this->initSemaphores() && this->initHeapManagers() &&
		this->initPerFrameBuffers() && this->initConversionQuad() && this->initDummyImage();
}

void VulkanRenderBackend::destroySizedObjects()
{
	auto destroyFramebuffer = [this](vk::Framebuffer framebuffer) { this->device.destroyFramebuffer(framebuffer); };
	for (vk::Framebuffer &framebuffer : this->uiFramebuffers)
	{
		destroyVulkanHandle(framebuffer, destroyFramebuffer);
	}

	this->uiFramebuffers.clear();
	for (vk::Framebuffer &framebuffer : this->sceneFramebuffers)
	{
		destroyVulkanHandle(framebuffer, destroyFramebuffer);
	}

	destroyImageView(this->device, this->depthBufferImageView);
	destroyImage(this->device, this->depthBufferImage);
	freeMemory(this->device, this->depthBufferMemory);

	if (this->colorBufferSampler)
	{
		this->device.destroySampler(this->colorBufferSampler);
		this->colorBufferSampler = nullptr;
	}

	for (vk::ImageView &imageView : this->colorBufferImageViews)
	{
		destroyImageView(this->device, imageView);
	}

	for (vk::Image &image : this->colorBufferImages)
	{
		destroyImage(this->device, image);
	}

	for (vk::DeviceMemory &memory : this->colorBufferMemories)
	{
		freeMemory(this->device, memory);
	}

	for (vk::ImageView &imageView : this->swapchainImageViews)
	{
		destroyImageView(this->device, imageView);
	}

	this->swapchainImageViews.clear();
	this->swapchainImages.clear();
	if (this->swapchain)
	{
		this->device.destroySwapchainKHR(this->swapchain);
		this->swapchain = nullptr;
	}

	// The colour buffers the last frame left are gone.
	this->presentedFinalPass = FinalPass();
	this->presentedUiElements.clear();
}

void VulkanRenderBackend::shutdown()
{
	if (this->device)
	{
		// A frame that ended early may have left work in flight.
		const vk::Result idleResult = this->device.waitIdle();
		if (idleResult != vk::Result::eSuccess)
		{
			DebugLogErrorFormat("Couldn't wait for device to be idle (%d).", static_cast<int>(idleResult));
		}

		const vk::Device device = this->device;
		destroyImageView(device, this->dummyImageView);
		destroyImage(device, this->dummyImage);
		this->conversionVertexPositionBufferID = -1;
		this->conversionVertexAttributeBufferID = -1;

		auto perFrameBuffers = makePerFrameBufferList(*this);
		for (auto iter = perFrameBuffers.rbegin(); iter != perFrameBuffers.rend(); ++iter)
		{
			VulkanBuffer &buffer = **iter;
			destroyBuffer(device, buffer.deviceLocalBuffer);
			destroyBuffer(device, buffer.stagingBuffer);
			buffer.stagingHostMappedBytes = Span<std::byte>();
		}

		// Resources go before the heap memory they are bound to.
		this->materialInstancePool.clear();
		for (VulkanMaterial &material : this->materialPool)
		{
			if (material.descriptorSet)
			{
				static_cast<void>(device.freeDescriptorSets(this->materialDescriptorPool, 1, &material.descriptorSet));
			}
		}

		this->materialPool.clear();
		for (KeyValuePool<int, VulkanTexture> *texturePool : { &this->uiTexturePool, &this->objectTexturePool })
		{
			for (VulkanTexture &texture : *texturePool)
			{
				texture.freeAllocations(device);
			}

			texturePool->clear();
		}

		for (KeyValuePool<int, VulkanBuffer> *bufferPool :
			{ &this->uniformBufferPool, &this->indexBufferPool, &this->vertexAttributeBufferPool, &this->vertexPositionBufferPool })
		{
			for (VulkanBuffer &buffer : *bufferPool)
			{
				destroyBuffer(device, buffer.stagingBuffer);
				destroyBuffer(device, buffer.deviceLocalBuffer);
			}

			bufferPool->clear();
		}

		auto heapManagers = makeHeapManagerList(*this);
		for (auto iter = heapManagers.rbegin(); iter != heapManagers.rend(); ++iter)
		{
			(*iter)->freeAllocations();
		}

		destroySemaphore(device, this->renderIsFinishedSemaphore);
		destroySemaphore(device, this->imageIsAvailableSemaphore);
		destroyVulkanHandle(this->textureSampler, [device](vk::Sampler sampler) { device.destroySampler(sampler); });
		auto destroyPipeline = [device](vk::Pipeline pipeline) { device.destroyPipeline(pipeline); };
		auto destroyPipelineLayout = [device](vk::PipelineLayout layout) { device.destroyPipelineLayout(layout); };
		destroyVulkanHandle(this->conversionPipeline, destroyPipeline);
		destroyVulkanHandle(this->lightBinningPipeline, destroyPipeline);
		for (VulkanPipeline &pipeline : this->graphicsPipelines)
		{
			destroyVulkanHandle(pipeline.pipeline, destroyPipeline);
		}

		this->graphicsPipelines.clear();
		destroyVulkanHandle(this->lightBinningPipelineLayout, destroyPipelineLayout);
		for (vk::PipelineLayout &pipelineLayout : this->graphicsPipelineLayouts)
		{
			destroyVulkanHandle(pipelineLayout, destroyPipelineLayout);
		}

		this->graphicsPipelineLayouts.clear();

		for (vk::DescriptorSet &descriptorSet : this->uiTextureDescriptorSets)
		{
			static_cast<void>(device.freeDescriptorSets(this->materialDescriptorPool, 1, &descriptorSet));
		}

		this->uiTextureDescriptorSets.clear();
		this->uiTextureDescriptorSetIDs.clear();

		auto destroySetLayout = [device](vk::DescriptorSetLayout layout) { device.destroyDescriptorSetLayout(layout); };
		for (vk::DescriptorSetLayout *setLayout : { &this->uiMaterialDescriptorSetLayout, &this->conversionDescriptorSetLayout,
			&this->lightBinningDescriptorSetLayout, &this->materialDescriptorSetLayout, &this->transformDescriptorSetLayout,
			&this->lightDescriptorSetLayout, &this->globalDescriptorSetLayout })
		{
			destroyVulkanHandle(*setLayout, destroySetLayout);
		}

		// The general pool's sets go with it.
		auto destroyPool = [device](vk::DescriptorPool pool) { device.destroyDescriptorPool(pool); };
		for (vk::DescriptorPool *pool : { &this->materialDescriptorPool, &this->transformDescriptorPool, &this->generalDescriptorPool })
		{
			destroyVulkanHandle(*pool, destroyPool);
		}

		std::fill(std::begin(this->globalDescriptorSets), std::end(this->globalDescriptorSets), vk::DescriptorSet());
		this->lightDescriptorSet = nullptr;
		this->lightBinningDescriptorSet = nullptr;
		this->conversionDescriptorSet = nullptr;

		auto destroyShaderModule = [device](vk::ShaderModule module) { device.destroyShaderModule(module); };
		destroyVulkanHandle(this->conversionFragmentShaderModule, destroyShaderModule);
		destroyVulkanHandle(this->lightBinningComputeShaderModule, destroyShaderModule);
		for (VulkanFragmentShader &shader : this->fragmentShaders)
		{
			destroyVulkanHandle(shader.module, destroyShaderModule);
		}

		for (VulkanVertexShader &shader : this->vertexShaders)
		{
			destroyVulkanHandle(shader.module, destroyShaderModule);
		}

		this->fragmentShaders.clear();
		this->vertexShaders.clear();

		// Queued releases are dropped: everything they would release has gone above.
		this->freeCommands.clear();
		this->imageTransferCommands.clear();
		this->bufferTransferCommands.clear();

		if (this->commandBuffer)
		{
			device.freeCommandBuffers(this->commandPool, this->commandBuffer);
			this->commandBuffer = nullptr;
		}

		destroyVulkanHandle(this->commandPool, [device](vk::CommandPool pool) { device.destroyCommandPool(pool); });

		this->destroySizedObjects();
		auto destroyRenderPass = [device](vk::RenderPass renderPass) { device.destroyRenderPass(renderPass); };
		destroyVulkanHandle(this->uiRenderPass, destroyRenderPass);
		destroyVulkanHandle(this->sceneRenderPass, destroyRenderPass);
		this->swapchainImageFormat = vk::Format::eUndefined;

		this->internalExtent = vk::Extent2D();
		this->requestedInternalExtent = vk::Extent2D();
		this->window = nullptr;
		this->needsRebuild = false;
		this->failedResizeSizes = std::nullopt;
		this->failedResizeLines.clear();
		this->lastResizeNanoseconds = 0;
		zeroVulkanProfilerData(this->profilerData2D, this->profilerData3D);
		this->graphicsQueue = nullptr;
		this->presentQueue = nullptr;
		this->swapchainExtent = vk::Extent2D();
		this->sceneViewExtent = Int2();
		this->device.destroy();
		this->device = nullptr;
	}

	if (this->instance)
	{
		this->graphicsQueueFamilyIndex = VulkanSetupUtils::NO_QUEUE_FAMILY_INDEX;
		this->presentQueueFamilyIndex = VulkanSetupUtils::NO_QUEUE_FAMILY_INDEX;
		if (this->physicalDevice)
		{
			this->physicalDevice = nullptr;
			this->physicalDeviceProperties = vk::PhysicalDeviceProperties();
		}

		if (this->surface)
		{
			this->instance.destroySurfaceKHR(this->surface);
			this->surface = nullptr;
		}

		if (this->debugMessenger)
		{
			VulkanSetupUtils::DestroyDebugMessenger(this->instance, this->debugMessenger);
			this->debugMessenger = nullptr;
		}

		this->instance.destroy();
		this->instance = nullptr;
	}
}

void VulkanRenderBackend::resize(int windowWidth, int windowHeight, int sceneViewWidth, int sceneViewHeight, int internalWidth,
	int internalHeight)
{
	DebugAssert(this->device);
	DebugAssert((internalWidth > 0) && (internalHeight > 0));

	// The rebuild's lines wait until it is known whether they tell anything new: a lasting fault writes its lines
	// once rather than at every retry, while another failure at the same sizes is told. (A fatal error or an
	// exception meanwhile writes them.)
	const std::array<int, 6> sizes = { windowWidth, windowHeight, sceneViewWidth, sceneViewHeight, internalWidth, internalHeight };
	const bool isRetry = this->failedResizeSizes == sizes;
	std::string lines;
	{
		Debug::ThreadLogHold hold;
		this->rebuildSizedObjects(windowWidth, windowHeight, sceneViewWidth, sceneViewHeight, internalWidth, internalHeight);
		lines = hold.take();
	}

	const bool hasFailed = this->failedResizeSizes.has_value();
	const bool isRepeat = isRetry && hasFailed && (lines == this->failedResizeLines);
	this->failedResizeLines = hasFailed ? lines : std::string();
	if (!isRepeat && !lines.empty())
	{
		Debug::write(lines.c_str());
	}
}

void VulkanRenderBackend::rebuildSizedObjects(int windowWidth, int windowHeight, int sceneViewWidth, int sceneViewHeight, int internalWidth,
                                              int internalHeight)
{
	// Until a rebuild succeeds no frame is drawn; frames try again at the window's drawable size, at once
	// when it or the other sizes have changed, else every retry interval.
	this->needsRebuild = true;
	this->sceneViewExtent = Int2(sceneViewWidth, sceneViewHeight);
	this->requestedInternalExtent = vk::Extent2D(static_cast<uint32_t>(internalWidth), static_cast<uint32_t>(internalHeight));
	this->failedResizeSizes = std::array<int, 6> { windowWidth, windowHeight, sceneViewWidth, sceneViewHeight, internalWidth, internalHeight };
	this->lastResizeNanoseconds = this->getNanoseconds();

	// Nothing submitted may still use what is destroyed below.
	const vk::Result idleResult = this->device.waitIdle();
	if (idleResult != vk::Result::eSuccess)
	{
		DebugLogErrorFormat("Couldn't wait for device to be idle for resize to %dx%d (%d).", windowWidth, windowHeight,
			static_cast<int>(idleResult));
		return;
	}

	vk::SurfaceCapabilitiesKHR capabilities;
	if (!VulkanSetupUtils::TryGetSurfaceCapabilities(this->physicalDevice, this->surface, &capabilities))
	{
		DebugLogErrorFormat("Couldn't get surface capabilities for resize to %dx%d.", windowWidth, windowHeight);
		return;
	}

	// A minimized window has no images to offer.
	const vk::Extent2D &minExtent = capabilities.minImageExtent;
	const vk::Extent2D &maxExtent = capabilities.maxImageExtent;
	if ((maxExtent.width < 1) || (maxExtent.height < 1))
	{
		// Nothing failed: the next frame finds out whether the window is back.
		this->failedResizeSizes = std::nullopt;
		return;
	}

	// The surface decides; a size outside its limits is clamped into them rather than leaving nothing to draw with.
	if ((windowWidth < static_cast<int>(minExtent.width)) || (windowWidth > static_cast<int>(maxExtent.width)) ||
		(windowHeight < static_cast<int>(minExtent.height)) || (windowHeight > static_cast<int>(maxExtent.height)))
	{
		DebugLogWarningFormat("Requested window dimensions %dx%d are outside of capabilities (min %dx%d, max %dx%d).", windowWidth,
			windowHeight, minExtent.width, minExtent.height, maxExtent.width, maxExtent.height);
	}

	this->releaseLightBinBuffers();
	this->destroySizedObjects();
	this->acquiredSwapchainImageIndex = 0;
	this->internalExtent = this->requestedInternalExtent;

	// Each stage ends its error lines with the one naming itself and the size.
	const std::string resizeSuffix = Debug::stringFormat(" for resize to %dx%d", windowWidth, windowHeight);
	if (!this->tryCreateSwapchain(windowWidth, windowHeight, resizeSuffix) || !this->initRenderTargets(resizeSuffix) ||
		!this->initFramebuffers(resizeSuffix) || !this->tryCreateLightBinBuffers(resizeSuffix))
	{
		return;
	}

	this->needsRebuild = false;
	this->failedResizeSizes = std::nullopt;
}

void VulkanRenderBackend::handleRenderTargetsReset(int, int, int, int, int, int)
{
	// SDL sends render-target resets only for its own renderer, which this backend doesn't use.
	DebugCrash("Not implemented: handleRenderTargetsReset()");
}

RendererProfilerData2D VulkanRenderBackend::getProfilerData2D() const
{
	return this->profilerData2D;
}

RendererProfilerData3D VulkanRenderBackend::getProfilerData3D() const
{
	return this->profilerData3D;
}

Surface VulkanRenderBackend::getScreenshot() const
{
	if (this->swapchainImages.empty())
	{
		DebugLogError("No swapchain images for screenshot.");
		return Surface();
	}

	const FinalPass &finalPass = this->presentedFinalPass;
	if (finalPass.drawScene && (this->objectTexturePool.tryGet(finalPass.paletteTextureID) == nullptr))
	{
		DebugLogErrorFormat("Couldn't find palette texture %d for screenshot.", finalPass.paletteTextureID);
		return Surface();
	}

	const vk::Format format = this->swapchainImageFormat;
	const vk::Extent2D extent = this->swapchainExtent;
	const int width = static_cast<int>(extent.width);
	const int height = static_cast<int>(extent.height);
	Surface surface = Surface::createWithFormat(width, height);
	if (!surface.isValid() || (surface.getSurface()->pitch != (width * 4)))
	{
		DebugLogErrorFormat("Couldn't create screenshot surface with dims %dx%d.", width, height);
		return Surface();
	}

	// The last frame's final pass is drawn again into an image of the swapchain's format, read back at that
	// format's texel size. Its colour buffer and textures are as that frame left them: uploads wait for the next.
	const int64_t byteCount = static_cast<int64_t>(width) * height * VulkanSetupUtils::GetTexelByteCount(format);
	if (byteCount > INT32_MAX)
	{
		DebugLogErrorFormat("Couldn't create buffer of %lld bytes for screenshot.", static_cast<long long>(byteCount));
		return Surface();
	}

	constexpr RenderTargetMessages imageMessages =
	{
		"Couldn't allocate image memory for screenshot%s.",
		"Couldn't create image for screenshot%s.",
		"Couldn't bind image to memory for screenshot%s.",
		"Couldn't create image view for screenshot%s."
	};

	vk::DeviceMemory imageMemory;
	vk::Image image;
	vk::ImageView imageView;
	vk::RenderPass renderPass;
	vk::Framebuffer framebuffer;
	vk::Buffer buffer;
	vk::DeviceMemory bufferMemory;
	Span<std::byte> bytes;
	bool success = tryCreateRenderTarget(this->device, this->physicalDevice, this->graphicsQueueFamilyIndex,
		extent, format, vk::ImageUsageFlagBits::eColorAttachment | vk::ImageUsageFlagBits::eTransferSrc, vk::ImageAspectFlagBits::eColor,
		imageMessages, std::string(), &imageMemory, &image, &imageView);
	if (success && !VulkanPipelineUtils::TryCreateUiRenderPass(this->device, format, &renderPass, vk::ImageLayout::eColorAttachmentOptimal))
	{
		DebugLogError("Couldn't create render pass for screenshot.");
		success = false;
	}

	if (success && !VulkanPipelineUtils::TryCreateUiFramebuffer(this->device, imageView, extent, renderPass, &framebuffer))
	{
		DebugLogError("Couldn't create framebuffer for screenshot.");
		success = false;
	}

	if (success && !this->tryCreateReadbackBuffer(static_cast<int>(byteCount), &buffer, &bufferMemory, &bytes))
	{
		DebugLogError("Couldn't create buffer for screenshot.");
		success = false;
	}

	if (success)
	{
		UiDrawCommandList uiCommandList;
		if (!this->presentedUiElements.empty())
		{
			uiCommandList.addElements(Span<const RenderElement2D>(this->presentedUiElements.data(),
				static_cast<int>(this->presentedUiElements.size())));
		}

		success = this->trySubmitAndWait([&](vk::CommandBuffer commands)
		{
			VulkanFrameRecord record;
			this->recordUiPass(commands, renderPass, framebuffer, uiCommandList, finalPass, record);
			VulkanCommandUtils::ApplyColorImageLayoutTransition(image, vk::ImageLayout::eColorAttachmentOptimal,
				vk::ImageLayout::eTransferSrcOptimal, vk::PipelineStageFlagBits::eColorAttachmentOutput, vk::PipelineStageFlagBits::eTransfer,
				vk::AccessFlagBits::eColorAttachmentWrite, vk::AccessFlagBits::eTransferRead, commands);
			const vk::BufferImageCopy region(0, 0, 0, vk::ImageSubresourceLayers(vk::ImageAspectFlagBits::eColor, 0, 0, 1),
				vk::Offset3D(0, 0, 0), vk::Extent3D(extent, 1));
			commands.copyImageToBuffer(image, vk::ImageLayout::eTransferSrcOptimal, buffer, 1, &region);
			const vk::MemoryBarrier hostBarrier(vk::AccessFlagBits::eTransferWrite, vk::AccessFlagBits::eHostRead);
			commands.pipelineBarrier(vk::PipelineStageFlagBits::eTransfer, vk::PipelineStageFlagBits::eHost, vk::DependencyFlags(), 1,
				&hostBarrier, 0, nullptr, 0, nullptr);
		});

		if (!success)
		{
			DebugLogError("Couldn't draw frame for screenshot.");
		}
	}

	const Span<uint32_t> pixels(static_cast<uint32_t*>(surface.getPixels()), width * height);
	if (success && !VulkanSetupUtils::TryConvertSwapchainPixels(format, bytes, pixels))
	{
		DebugLogErrorFormat("Can't convert swapchain format %d for screenshot.", static_cast<int>(format));
		success = false;
	}

	this->destroyReadbackBuffer(buffer, bufferMemory, bytes);
	if (framebuffer)
	{
		this->device.destroyFramebuffer(framebuffer);
	}

	if (renderPass)
	{
		this->device.destroyRenderPass(renderPass);
	}

	destroyImageView(this->device, imageView);
	destroyImage(this->device, image);
	freeMemory(this->device, imageMemory);
	return success ? std::move(surface) : Surface();
}

int VulkanRenderBackend::getBytesPerFloat() const
{
	// Shaders read 32-bit floats; the renderer narrows its doubles.
	return static_cast<int>(sizeof(float));
}

int VulkanRenderBackend::createBuffer(KeyValuePool<int, VulkanBuffer> &pool, VulkanBufferType type, int64_t byteCount,
	vk::BufferUsageFlags usage, VulkanHeapManager &deviceLocalHeapManager, VulkanHeapManager &stagingHeapManager)
{
	// No heap holds more than int bytes, and the heaps count in int.
	if (byteCount > INT32_MAX)
	{
		DebugLogErrorFormat("Buffer of %lld bytes is too large.", static_cast<long long>(byteCount));
		return -1;
	}

	vk::Buffer deviceLocalBuffer;
	vk::Buffer stagingBuffer;
	Span<std::byte> stagingHostMappedBytes;
	if (!VulkanMemoryUtils::TryCreateBuffersAndBindWithHeaps(this->device, static_cast<int>(byteCount),
		usage | DEVICE_LOCAL_BUFFER_COPY_USAGE, this->graphicsQueueFamilyIndex, deviceLocalHeapManager, stagingHeapManager,
		&deviceLocalBuffer, &stagingBuffer, &stagingHostMappedBytes))
	{
		return -1;
	}

	const int id = pool.alloc();
	VulkanBuffer &buffer = pool.get(id);
	buffer.deviceLocalBuffer = deviceLocalBuffer;
	buffer.stagingBuffer = stagingBuffer;
	buffer.stagingHostMappedBytes = stagingHostMappedBytes;
	buffer.type = type;
	return id;
}

int VulkanRenderBackend::createTexture(KeyValuePool<int, VulkanTexture> &pool, int width, int height, int bytesPerTexel, vk::Format format,
	VulkanHeapManager &deviceLocalHeapManager, VulkanHeapManager &stagingHeapManager, const char *stagingErrorFormat)
{
	DebugAssert(width > 0);
	DebugAssert(height > 0);
	const int64_t byteCount = static_cast<int64_t>(width) * height * bytesPerTexel;
	if (byteCount > INT32_MAX)
	{
		DebugLogErrorFormat(stagingErrorFormat, width, height);
		return -1;
	}

	vk::Image image;
	if (!VulkanMemoryUtils::TryCreateImageAndBindWithHeap(this->device, width, height, format, TEXTURE_IMAGE_USAGE,
		this->graphicsQueueFamilyIndex, deviceLocalHeapManager, &image))
	{
		DebugLogErrorFormat("Couldn't create image with dims %dx%d.", width, height);
		return -1;
	}

	vk::ImageView imageView;
	if (!VulkanSetupUtils::TryCreateImageView(this->device, format, vk::ImageAspectFlagBits::eColor, image, &imageView))
	{
		DebugLogErrorFormat("Couldn't create image view with dims %dx%d.", width, height);
		deviceLocalHeapManager.freeImageMapping(image);
		this->device.destroyImage(image);
		return -1;
	}

	vk::Buffer stagingBuffer;
	Span<std::byte> stagingHostMappedBytes;
	if (!VulkanMemoryUtils::TryCreateBufferAndBindWithHeap(this->device, static_cast<int>(byteCount), vk::BufferUsageFlagBits::eTransferSrc,
		this->graphicsQueueFamilyIndex, stagingHeapManager, &stagingBuffer, &stagingHostMappedBytes))
	{
		DebugLogErrorFormat(stagingErrorFormat, width, height);
		this->device.destroyImageView(imageView);
		deviceLocalHeapManager.freeImageMapping(image);
		this->device.destroyImage(image);
		return -1;
	}

	const int id = pool.alloc();
	pool.get(id).init(width, height, bytesPerTexel, image, imageView, stagingBuffer, stagingHostMappedBytes);
	return id;
}

VulkanBuffer *VulkanRenderBackend::tryGetLiveBuffer(KeyValuePool<int, VulkanBuffer> &pool, int id, const char *operationName)
{
	VulkanBuffer *buffer = pool.tryGet(id);
	if (buffer == nullptr)
	{
		DebugLogErrorFormat("Couldn't %s %d: no such buffer.", operationName, id);
	}

	return buffer;
}

VulkanTexture *VulkanRenderBackend::tryGetLiveTexture(KeyValuePool<int, VulkanTexture> &pool, int id, const char *operationName)
{
	VulkanTexture *texture = pool.tryGet(id);
	if (texture == nullptr)
	{
		DebugLogErrorFormat("Couldn't %s %d: no such texture.", operationName, id);
	}

	return texture;
}

void VulkanRenderBackend::queueBufferTransfer(const VulkanBuffer &buffer, int byteOffset, int byteCount, vk::PipelineStageFlags dstStages,
	vk::AccessFlags dstAccess)
{
	VulkanBufferTransferCommand command;
	command.srcBuffer = buffer.stagingBuffer;
	command.dstBuffer = buffer.deviceLocalBuffer;
	command.dstStageFlags = dstStages;
	command.dstAccessFlags = dstAccess;
	command.byteOffset = byteOffset;
	command.byteCount = byteCount;
	this->bufferTransferCommands.emplace_back(command);
}

void VulkanRenderBackend::queueImageTransfer(const VulkanTexture &texture)
{
	VulkanImageTransferCommand command;
	command.srcBuffer = texture.stagingBuffer;
	command.dstImage = texture.image;
	command.width = texture.width;
	command.height = texture.height;
	this->imageTransferCommands.emplace_back(command);
}

template<typename ValueT>
void VulkanRenderBackend::queueFree(KeyValuePool<int, ValueT> &pool, int id, std::function<void()> &&release)
{
	if (pool.tryGet(id) == nullptr)
	{
		pool.free(id); // Refused with its error line.
		return;
	}

	// The frame being recorded may still draw with it.
	this->freeCommands.emplace_back(std::move(release));
}

void VulkanRenderBackend::releaseBuffer(KeyValuePool<int, VulkanBuffer> &pool, int id, VulkanHeapManager &deviceLocalHeapManager,
	VulkanHeapManager &stagingHeapManager)
{
	VulkanBuffer *buffer = pool.tryGet(id);
	if (buffer == nullptr)
	{
		pool.free(id); // Freed twice before the frame ended: refused with its error line.
		return;
	}

	if (buffer->stagingBuffer)
	{
		stagingHeapManager.freeBufferMapping(buffer->stagingBuffer);
		destroyBuffer(this->device, buffer->stagingBuffer);
	}

	buffer->stagingHostMappedBytes = Span<std::byte>();
	if (buffer->descriptorSet)
	{
		static_cast<void>(this->device.freeDescriptorSets(this->transformDescriptorPool, 1, &buffer->descriptorSet));
		buffer->descriptorSet = nullptr;
	}

	if (buffer->deviceLocalBuffer)
	{
		deviceLocalHeapManager.freeBufferMapping(buffer->deviceLocalBuffer);
		destroyBuffer(this->device, buffer->deviceLocalBuffer);
	}

	pool.free(id);
}

void VulkanRenderBackend::releaseTexture(KeyValuePool<int, VulkanTexture> &pool, int id, VulkanHeapManager &deviceLocalHeapManager,
	VulkanHeapManager &stagingHeapManager)
{
	VulkanTexture *texture = pool.tryGet(id);
	if (texture == nullptr)
	{
		pool.free(id); // Freed twice before the frame ended: refused with its error line.
		return;
	}

	if (texture->stagingBuffer)
	{
		stagingHeapManager.freeBufferMapping(texture->stagingBuffer);
	}

	if (texture->image)
	{
		deviceLocalHeapManager.freeImageMapping(texture->image);
	}

	texture->freeAllocations(this->device);
	pool.free(id);
}

void VulkanRenderBackend::releaseMaterial(int id)
{
	VulkanMaterial *material = this->materialPool.tryGet(id);
	if (material == nullptr)
	{
		this->materialPool.free(id); // Freed twice before the frame ended: refused with its error line.
		return;
	}

	if (material->descriptorSet)
	{
		static_cast<void>(this->device.freeDescriptorSets(this->materialDescriptorPool, 1, &material->descriptorSet));
	}

	this->materialPool.free(id);
}

int VulkanRenderBackend::createVertexBuffer(KeyValuePool<int, VulkanBuffer> &pool, VulkanBufferType type, int vertexCount,
	int componentsPerVertex, int bytesPerComponent, const char *kindName)
{
	DebugAssert(vertexCount > 0);
	DebugAssert(componentsPerVertex >= 2);
	DebugAssert(bytesPerComponent == sizeof(float));
	const int64_t byteCount = static_cast<int64_t>(vertexCount) * componentsPerVertex * bytesPerComponent;
	const int id = this->createBuffer(pool, type, byteCount, vk::BufferUsageFlagBits::eVertexBuffer,
		this->vertexBufferDeviceLocalHeapManager, this->vertexBufferStagingHeapManager);
	if (id < 0)
	{
		DebugLogErrorFormat("Couldn't create %s buffer (vertices: %d, components: %d).", kindName, vertexCount, componentsPerVertex);
		return -1;
	}

	VulkanBuffer &buffer = pool.get(id);
	buffer.vertexCount = vertexCount;
	buffer.componentsPerVertex = componentsPerVertex;
	buffer.bytesPerComponent = bytesPerComponent;
	return id;
}

void VulkanRenderBackend::freeVertexBuffer(KeyValuePool<int, VulkanBuffer> &pool, int id)
{
	this->queueFree(pool, id, [this, &pool, id]()
	{
		this->releaseBuffer(pool, id, this->vertexBufferDeviceLocalHeapManager, this->vertexBufferStagingHeapManager);
	});
}

LockedBuffer VulkanRenderBackend::lockVertexBuffer(KeyValuePool<int, VulkanBuffer> &pool, int id, const char *operationName)
{
	const VulkanBuffer *buffer = this->tryGetLiveBuffer(pool, id, operationName);
	if (buffer == nullptr)
	{
		return LockedBuffer();
	}

	return LockedBuffer(buffer->stagingHostMappedBytes, buffer->vertexCount, buffer->bytesPerComponent, buffer->bytesPerComponent);
}

void VulkanRenderBackend::unlockVertexBuffer(KeyValuePool<int, VulkanBuffer> &pool, int id, const char *operationName)
{
	const VulkanBuffer *buffer = this->tryGetLiveBuffer(pool, id, operationName);
	if (buffer != nullptr)
	{
		this->queueBufferTransfer(*buffer, 0, buffer->stagingHostMappedBytes.getCount(), vk::PipelineStageFlagBits::eVertexInput,
			vk::AccessFlagBits::eVertexAttributeRead);
	}
}

int VulkanRenderBackend::createVertexPositionBuffer(int vertexCount, int componentsPerVertex, int bytesPerComponent)
{
	return this->createVertexBuffer(this->vertexPositionBufferPool, VulkanBufferType::VertexPosition, vertexCount, componentsPerVertex,
		bytesPerComponent, "vertex position");
}

void VulkanRenderBackend::freeVertexPositionBuffer(int id)
{
	this->freeVertexBuffer(this->vertexPositionBufferPool, id);
}

LockedBuffer VulkanRenderBackend::lockVertexPositionBuffer(int id)
{
	return this->lockVertexBuffer(this->vertexPositionBufferPool, id, "lock vertex position buffer");
}

void VulkanRenderBackend::unlockVertexPositionBuffer(int id)
{
	this->unlockVertexBuffer(this->vertexPositionBufferPool, id, "unlock vertex position buffer");
}

int VulkanRenderBackend::createVertexAttributeBuffer(int vertexCount, int componentsPerVertex, int bytesPerComponent)
{
	return this->createVertexBuffer(this->vertexAttributeBufferPool, VulkanBufferType::VertexAttribute, vertexCount, componentsPerVertex,
		bytesPerComponent, "vertex attribute");
}

void VulkanRenderBackend::freeVertexAttributeBuffer(int id)
{
	this->freeVertexBuffer(this->vertexAttributeBufferPool, id);
}

LockedBuffer VulkanRenderBackend::lockVertexAttributeBuffer(int id)
{
	return this->lockVertexBuffer(this->vertexAttributeBufferPool, id, "lock vertex attribute buffer");
}

void VulkanRenderBackend::unlockVertexAttributeBuffer(int id)
{
	this->unlockVertexBuffer(this->vertexAttributeBufferPool, id, "unlock vertex attribute buffer");
}

int VulkanRenderBackend::createIndexBuffer(int indexCount, int bytesPerIndex)
{
	DebugAssert(indexCount > 0);
	DebugAssert((indexCount % 3) == 0);
	DebugAssert(bytesPerIndex == sizeof(int32_t));
	const int64_t byteCount = static_cast<int64_t>(indexCount) * bytesPerIndex;
	const int id = this->createBuffer(this->indexBufferPool, VulkanBufferType::Index, byteCount, vk::BufferUsageFlagBits::eIndexBuffer,
		this->indexBufferDeviceLocalHeapManager, this->indexBufferStagingHeapManager);
	if (id < 0)
	{
		DebugLogErrorFormat("Couldn't create index buffer (indices: %d).", indexCount);
		return -1;
	}

	VulkanBuffer &buffer = this->indexBufferPool.get(id);
	buffer.indexCount = indexCount;
	buffer.bytesPerIndex = bytesPerIndex;
	return id;
}

void VulkanRenderBackend::freeIndexBuffer(int id)
{
	this->queueFree(this->indexBufferPool, id, [this, id]()
	{
		this->releaseBuffer(this->indexBufferPool, id, this->indexBufferDeviceLocalHeapManager, this->indexBufferStagingHeapManager);
	});
}

LockedBuffer VulkanRenderBackend::lockIndexBuffer(int id)
{
	const VulkanBuffer *buffer = this->tryGetLiveBuffer(this->indexBufferPool, id, "lock index buffer");
	if (buffer == nullptr)
	{
		return LockedBuffer();
	}

	return LockedBuffer(buffer->stagingHostMappedBytes, buffer->indexCount, buffer->bytesPerIndex, buffer->bytesPerIndex);
}

void VulkanRenderBackend::unlockIndexBuffer(int id)
{
	const VulkanBuffer *buffer = this->tryGetLiveBuffer(this->indexBufferPool, id, "unlock index buffer");
	if (buffer != nullptr)
	{
		this->queueBufferTransfer(*buffer, 0, buffer->stagingHostMappedBytes.getCount(), vk::PipelineStageFlagBits::eVertexInput,
			vk::AccessFlagBits::eIndexRead);
	}
}

int VulkanRenderBackend::createUniformBuffer(int elementCount, int bytesPerElement, int alignmentOfElement)
{
	DebugAssert(elementCount > 0);
	DebugAssert(bytesPerElement > 0);
	DebugAssert(alignmentOfElement > 0);

	// The element alignment asked for is the host's; the device's offset alignment decides the layout.
	const int64_t minOffsetAlignment = static_cast<int64_t>(this->physicalDeviceProperties.limits.minUniformBufferOffsetAlignment);
	const int64_t bytesPerStride = VulkanMemoryUtils::GetUniformBufferStride(bytesPerElement, minOffsetAlignment);
	const int id = this->createBuffer(this->uniformBufferPool, VulkanBufferType::Uniform, bytesPerStride * elementCount,
		vk::BufferUsageFlagBits::eUniformBuffer, this->uniformBufferDeviceLocalHeapManager, this->uniformBufferStagingHeapManager);
	if (id < 0)
	{
		DebugLogErrorFormat("Couldn't create uniform buffer (elements: %d, sizeof: %d, alignment: %d).", elementCount, bytesPerElement,
			alignmentOfElement);
		return -1;
	}

	vk::DescriptorSet descriptorSet;
	if (!VulkanPipelineUtils::TryCreateDescriptorSet(this->device, this->transformDescriptorSetLayout, this->transformDescriptorPool,
		&descriptorSet))
	{
		DebugLogErrorFormat("Couldn't create descriptor set for uniform buffer (elements: %d, sizeof: %d, alignment: %d).", elementCount,
			bytesPerElement, alignmentOfElement);
		this->releaseBuffer(this->uniformBufferPool, id, this->uniformBufferDeviceLocalHeapManager, this->uniformBufferStagingHeapManager);
		return -1;
	}

	VulkanBuffer &buffer = this->uniformBufferPool.get(id);
	buffer.elementCount = elementCount;
	buffer.bytesPerElement = bytesPerElement;
	buffer.bytesPerStride = static_cast<int>(bytesPerStride);
	buffer.descriptorSet = descriptorSet;

	// Shaders see one element at a time, at the dynamic offset of the draw's element.
	const vk::DescriptorBufferInfo bufferInfo(buffer.deviceLocalBuffer, 0, static_cast<vk::DeviceSize>(bytesPerStride));
	const vk::WriteDescriptorSet write = makeVulkanBufferWrite(descriptorSet, 0, vk::DescriptorType::eUniformBufferDynamic, &bufferInfo);
	this->device.updateDescriptorSets(1, &write, 0, nullptr);
	return id;
}

void VulkanRenderBackend::freeUniformBuffer(int id)
{
	this->queueFree(this->uniformBufferPool, id, [this, id]()
	{
		this->releaseBuffer(this->uniformBufferPool, id, this->uniformBufferDeviceLocalHeapManager, this->uniformBufferStagingHeapManager);
	});
}

LockedBuffer VulkanRenderBackend::lockUniformBuffer(int id)
{
	const VulkanBuffer *buffer = this->tryGetLiveBuffer(this->uniformBufferPool, id, "lock uniform buffer");
	if (buffer == nullptr)
	{
		return LockedBuffer();
	}

	return LockedBuffer(buffer->stagingHostMappedBytes, buffer->elementCount, buffer->bytesPerElement, buffer->bytesPerStride);
}

LockedBuffer VulkanRenderBackend::lockUniformBufferIndex(int id, int index)
{
	const VulkanBuffer *buffer = this->tryGetLiveBuffer(this->uniformBufferPool, id, "lock uniform buffer");
	if (buffer == nullptr)
	{
		return LockedBuffer();
	}

	// A view past the last element would lie outside the buffer.
	if (!buffer->isValidUniformIndex(index))
	{
		DebugLogErrorFormat("Couldn't lock uniform buffer %d at index %d (elements: %d).", id, index, buffer->elementCount);
		return LockedBuffer();
	}

	return LockedBuffer(buffer->getUniformElementBytes(index), 1, buffer->bytesPerElement, buffer->bytesPerStride);
}

void VulkanRenderBackend::unlockUniformBuffer(int id)
{
	const VulkanBuffer *buffer = this->tryGetLiveBuffer(this->uniformBufferPool, id, "unlock uniform buffer");
	if (buffer != nullptr)
	{
		this->queueBufferTransfer(*buffer, 0, buffer->stagingHostMappedBytes.getCount(),
			vk::PipelineStageFlagBits::eVertexShader | vk::PipelineStageFlagBits::eComputeShader, vk::AccessFlagBits::eShaderRead);
	}
}

void VulkanRenderBackend::unlockUniformBufferIndex(int id, int index)
{
	const VulkanBuffer *buffer = this->tryGetLiveBuffer(this->uniformBufferPool, id, "unlock uniform buffer");
	if (buffer == nullptr)
	{
		return;
	}

	if (!buffer->isValidUniformIndex(index))
	{
		DebugLogErrorFormat("Couldn't unlock uniform buffer %d at index %d (elements: %d).", id, index, buffer->elementCount);
		return;
	}

	this->queueBufferTransfer(*buffer, buffer->getUniformElementOffset(index), buffer->bytesPerElement,
		vk::PipelineStageFlagBits::eVertexShader | vk::PipelineStageFlagBits::eComputeShader, vk::AccessFlagBits::eShaderRead);
}

int VulkanRenderBackend::createObjectTexture(int width, int height, int bytesPerTexel)
{
	DebugAssert(width > 0);
	DebugAssert(height > 0);
	DebugAssert(bytesPerTexel > 0);

	// Other sizes have no format here, and their staging bytes wouldn't fill an RGBA image.
	if ((bytesPerTexel != 1) && (bytesPerTexel != 4))
	{
		Debug::failMessageAssertion(__FILE__, __LINE__, "Not implemented: " + std::to_string(bytesPerTexel));
	}

	const vk::Format format = (bytesPerTexel == 1) ? OBJECT_TEXTURE_8_BIT_FORMAT : OBJECT_TEXTURE_32_BIT_FORMAT;
	return this->createTexture(this->objectTexturePool, width, height, bytesPerTexel, format, this->objectTextureDeviceLocalHeapManager,
		this->objectTextureStagingHeapManager, "Couldn't create buffer and map memory for object texture with dims %dx%d.");
}

void VulkanRenderBackend::freeObjectTexture(int id)
{
	this->queueFree(this->objectTexturePool, id, [this, id]()
	{
		this->releaseTexture(this->objectTexturePool, id, this->objectTextureDeviceLocalHeapManager, this->objectTextureStagingHeapManager);
	});
}

std::optional<Int2> VulkanRenderBackend::tryGetObjectTextureDims(int id) const
{
	const VulkanTexture *texture = this->objectTexturePool.tryGet(id);
	if (texture == nullptr)
	{
		return std::nullopt;
	}

	return Int2(texture->width, texture->height);
}

LockedTexture VulkanRenderBackend::lockObjectTexture(int id)
{
	const VulkanTexture *texture = this->tryGetLiveTexture(this->objectTexturePool, id, "lock object texture");
	if (texture == nullptr)
	{
		return LockedTexture();
	}

	return LockedTexture(texture->stagingHostMappedBytes, texture->width, texture->height, texture->bytesPerTexel);
}

void VulkanRenderBackend::unlockObjectTexture(int id)
{
	const VulkanTexture *texture = this->tryGetLiveTexture(this->objectTexturePool, id, "unlock object texture");
	if (texture != nullptr)
	{
		this->queueImageTransfer(*texture);
	}
}

int VulkanRenderBackend::createUiTexture(int width, int height)
{
	const int id = this->createTexture(this->uiTexturePool, width, height, BYTES_PER_UI_TEXEL, UI_TEXTURE_FORMAT,
		this->uiTextureDeviceLocalHeapManager, this->uiTextureStagingHeapManager,
		"Couldn't create buffer and bind memory for UI texture with dims %dx%d.");
	if (id < 0)
	{
		return -1;
	}

	vk::DescriptorSet descriptorSet;
	if (!VulkanPipelineUtils::TryCreateDescriptorSet(this->device, this->uiMaterialDescriptorSetLayout, this->materialDescriptorPool,
		&descriptorSet))
	{
		DebugLogErrorFormat("Couldn't create descriptor set for UI texture with dims %dx%d.", width, height);
		this->releaseTexture(this->uiTexturePool, id, this->uiTextureDeviceLocalHeapManager, this->uiTextureStagingHeapManager);
		return -1;
	}

	const vk::DescriptorImageInfo imageInfo(this->textureSampler, this->uiTexturePool.get(id).imageView,
		vk::ImageLayout::eShaderReadOnlyOptimal);
	const vk::WriteDescriptorSet write = makeVulkanImageWrite(descriptorSet, 0, &imageInfo);
	this->device.updateDescriptorSets(1, &write, 0, nullptr);

	const auto iter = std::lower_bound(this->uiTextureDescriptorSetIDs.begin(), this->uiTextureDescriptorSetIDs.end(), id);
	const auto index = iter - this->uiTextureDescriptorSetIDs.begin();
	if ((iter != this->uiTextureDescriptorSetIDs.end()) && (*iter == id))
	{
		this->uiTextureDescriptorSets[static_cast<size_t>(index)] = descriptorSet;
	}
	else
	{
		this->uiTextureDescriptorSetIDs.insert(iter, id);
		this->uiTextureDescriptorSets.insert(this->uiTextureDescriptorSets.begin() + index, descriptorSet);
	}

	return id;
}

void VulkanRenderBackend::freeUiTexture(int id)
{
	this->queueFree(this->uiTexturePool, id, [this, id]()
	{
		this->releaseTexture(this->uiTexturePool, id, this->uiTextureDeviceLocalHeapManager, this->uiTextureStagingHeapManager);
		const auto iter = std::lower_bound(this->uiTextureDescriptorSetIDs.begin(), this->uiTextureDescriptorSetIDs.end(), id);
		if ((iter != this->uiTextureDescriptorSetIDs.end()) && (*iter == id))
		{
			const auto setIter = this->uiTextureDescriptorSets.begin() + (iter - this->uiTextureDescriptorSetIDs.begin());
			static_cast<void>(this->device.freeDescriptorSets(this->materialDescriptorPool, 1, &*setIter));
			this->uiTextureDescriptorSets.erase(setIter);
			this->uiTextureDescriptorSetIDs.erase(iter);
		}
	});
}

std::optional<Int2> VulkanRenderBackend::tryGetUiTextureDims(int id) const
{
	const VulkanTexture *texture = this->uiTexturePool.tryGet(id);
	if (texture == nullptr)
	{
		return std::nullopt;
	}

	return Int2(texture->width, texture->height);
}

LockedTexture VulkanRenderBackend::lockUiTexture(int id)
{
	const VulkanTexture *texture = this->tryGetLiveTexture(this->uiTexturePool, id, "lock UI texture");
	if (texture == nullptr)
	{
		return LockedTexture();
	}

	return LockedTexture(texture->stagingHostMappedBytes, texture->width, texture->height, texture->bytesPerTexel);
}

void VulkanRenderBackend::unlockUiTexture(int id)
{
	const VulkanTexture *texture = this->tryGetLiveTexture(this->uiTexturePool, id, "unlock UI texture");
	if (texture != nullptr)
	{
		DebugAssert(texture->bytesPerTexel == BYTES_PER_UI_TEXEL);
		this->queueImageTransfer(*texture);
	}
}

bool VulkanRenderBackend::tryMakeMaterialBindings(const RenderMaterialKey &key, MaterialBindings *outBindings) const
{
	// A texture that failed to load gives its owner -1 and no material, not the end of the program.
	const int textureCount = (key.textureCount == RenderMaterialKey::MAX_TEXTURE_COUNT) ? RenderMaterialKey::MAX_TEXTURE_COUNT : 1;
	MaterialBindings bindings;
	bindings.textureViews.fill(this->dummyImageView);
	for (int i = 0; i < textureCount; i++)
	{
		const VulkanTexture *texture = this->objectTexturePool.tryGet(key.textureIDs[i]);
		if (texture == nullptr)
		{
			const MaterialKeyValues keyValues(key);
			DebugLogErrorFormat("Couldn't find object texture %d for material key (vertex shader %d, fragment shader %d, depth read %d, "
				"depth write %d, back-face culling %d).", key.textureIDs[i], keyValues.vertexShader, keyValues.fragmentShader,
				keyValues.depthRead, keyValues.depthWrite, keyValues.backFaceCulling);
			return false;
		}

		bindings.textureViews[static_cast<size_t>(i)] = texture->imageView;
	}

	const VulkanBuffer &lightModeBuffer = (key.lightingType == RenderLightingType::PerMesh) ? this->perMeshLightModeBuffer :
		this->perPixelLightModeBuffer;
	bindings.lightModeBuffer = lightModeBuffer.deviceLocalBuffer;
	*outBindings = bindings;
	return true;
}

int VulkanRenderBackend::createMaterial(RenderMaterialKey key)
{
	const MaterialKeyValues keyValues(key);
	VulkanPipelineInitInfo pipelineInitInfo;
	pipelineInitInfo.vertexShaderType = key.vertexShaderType;
	pipelineInitInfo.fragmentShaderType = key.fragmentShaderType;
	pipelineInitInfo.depthRead = key.enableDepthRead;
	pipelineInitInfo.depthWrite = key.enableDepthWrite;
	pipelineInitInfo.backFaceCulling = key.enableBackFaceCulling;
	pipelineInitInfo.alphaBlend = false; // The UI's pipeline is never a material's.

	const VulkanPipelineKey pipelineKey = VulkanPipelineUtils::MakePipelineKey(pipelineInitInfo);
	const int pipelineIndex = VulkanPipelineUtils::FindPipelineIndex(this->graphicsPipelines, pipelineKey);
	if (pipelineIndex < 0)
	{
		DebugLogErrorFormat("Couldn't find pipeline for material key (vertex shader %d, fragment shader %d, depth read %d, depth write %d, "
			"back-face culling %d).", keyValues.vertexShader, keyValues.fragmentShader, keyValues.depthRead, keyValues.depthWrite,
			keyValues.backFaceCulling);
		return -1;
	}

	MaterialBindings bindings;
	if (!this->tryMakeMaterialBindings(key, &bindings))
	{
		return -1;
	}

	vk::DescriptorSet descriptorSet;
	if (!VulkanPipelineUtils::TryCreateDescriptorSet(this->device, this->materialDescriptorSetLayout, this->materialDescriptorPool,
		&descriptorSet))
	{
		DebugLogErrorFormat("Couldn't create descriptor set for material key (vertex shader %d, fragment shader %d, depth read %d, "
			"depth write %d, back-face culling %d).", keyValues.vertexShader, keyValues.fragmentShader, keyValues.depthRead,
			keyValues.depthWrite, keyValues.backFaceCulling);
		return -1;
	}

	const vk::DescriptorImageInfo imageInfos[] =
	{
		vk::DescriptorImageInfo(this->textureSampler, bindings.textureViews[0], vk::ImageLayout::eShaderReadOnlyOptimal),
		vk::DescriptorImageInfo(this->textureSampler, bindings.textureViews[1], vk::ImageLayout::eShaderReadOnlyOptimal)
	};

	const vk::DescriptorBufferInfo lightModeBufferInfo(bindings.lightModeBuffer, 0, VK_WHOLE_SIZE);
	const vk::WriteDescriptorSet writes[] =
	{
		makeVulkanImageWrite(descriptorSet, 0, &imageInfos[0]),
		makeVulkanImageWrite(descriptorSet, 1, &imageInfos[1]),
		makeVulkanBufferWrite(descriptorSet, 2, vk::DescriptorType::eStorageBuffer, &lightModeBufferInfo)
	};

	this->device.updateDescriptorSets(static_cast<uint32_t>(std::size(writes)), writes, 0, nullptr);

	const int id = this->materialPool.alloc();
	VulkanMaterial &material = this->materialPool.get(id);
	material.pipeline = this->graphicsPipelines[pipelineIndex].pipeline;
	material.pipelineLayout = this->graphicsPipelineLayouts[pipelineIndex];
	material.descriptorSet = descriptorSet;
	const auto pushConstantTypes = VulkanPipelineUtils::GetMaterialPushConstantTypes(key.fragmentShaderType);
	std::copy(pushConstantTypes.begin(), pushConstantTypes.end(), std::begin(material.pushConstantTypes));
	return id;
}

void VulkanRenderBackend::freeMaterial(int id)
{
	this->queueFree(this->materialPool, id, [this, id]() { this->releaseMaterial(id); });
}

int VulkanRenderBackend::createMaterialInstance()
{
	return this->materialInstancePool.alloc();
}

void VulkanRenderBackend::freeMaterialInstance(int id)
{
	this->materialInstancePool.free(id);
}

void VulkanRenderBackend::setMaterialInstanceMeshLightPercent(int id, double value)
{
	VulkanMaterialInstance *materialInstance = this->materialInstancePool.tryGet(id);
	if (materialInstance == nullptr)
	{
		DebugLogErrorFormat("Missing material instance %d for updating mesh lighting percent to %.2f.", id, value);
		return;
	}

	materialInstance->meshLightPercent = static_cast<float>(value);
}

void VulkanRenderBackend::setMaterialInstanceTexCoordAnimPercent(int id, double value)
{
	VulkanMaterialInstance *materialInstance = this->materialInstancePool.tryGet(id);
	if (materialInstance == nullptr)
	{
		DebugLogErrorFormat("Missing material instance %d for updating tex coord anim percent to %.2f.", id, value);
		return;
	}

	materialInstance->texCoordAnimPercent = static_cast<float>(value);
}

namespace
{
	constexpr int MAX_FRAME_VISIBLE_LIGHTS = 256;
	constexpr int BYTES_PER_OPTIMIZED_LIGHT = 8 * sizeof(float);
	constexpr int FLOATS_PER_VISIBLE_LIGHT = 5; // x, y, z, start radius, end radius.
	constexpr int UI_PIPELINE_INDEX = 18;

	void writeVulkanFrameFloats(Span<std::byte> bytes, std::initializer_list<float> values)
	{
		DebugAssert(bytes.getCount() >= static_cast<int>(values.size() * sizeof(float)));
		std::memcpy(bytes.begin(), values.begin(), values.size() * sizeof(float));
	}

	void writeVulkanFrameVector(std::byte *dst, const Double3 &vector, float w)
	{
		const float values[] = { static_cast<float>(vector.x), static_cast<float>(vector.y), static_cast<float>(vector.z), w };
		std::memcpy(dst, values, sizeof(values));
	}

	void writeVulkanCameraBuffer(Span<std::byte> bytes, const RenderCamera &camera)
	{
		DebugAssert(bytes.getCount() >= 176);

		// Vulkan's clip-space y points down.
		Matrix4d projection = camera.projectionMatrix;
		projection.y.y = -projection.y.y;
		const Matrix4d viewProjection = projection * camera.viewMatrix;
		const Double4 *columns[] = { &viewProjection.x, &viewProjection.y, &viewProjection.z, &viewProjection.w };
		for (int i = 0; i < 4; i++)
		{
			const Double4 &column = *columns[i];
			const float values[] = { static_cast<float>(column.x), static_cast<float>(column.y), static_cast<float>(column.z),
				static_cast<float>(column.w) };
			std::memcpy(bytes.begin() + (i * sizeof(values)), values, sizeof(values));
		}

		std::byte *vectors = bytes.begin() + 64;
		writeVulkanFrameVector(vectors, camera.floatingWorldPoint, 1.0f);
		writeVulkanFrameVector(vectors + 16, camera.forward, 0.0f);
		writeVulkanFrameVector(vectors + 32, camera.forwardScaled, 0.0f);
		writeVulkanFrameVector(vectors + 48, camera.right, 0.0f);
		writeVulkanFrameVector(vectors + 64, camera.rightScaled, 0.0f);
		writeVulkanFrameVector(vectors + 80, camera.up, 0.0f);
		writeVulkanFrameVector(vectors + 96, camera.upScaledRecip, 0.0f);
	}

	vk::DescriptorBufferInfo makeVulkanWholeBufferInfo(vk::Buffer buffer)
	{
		return vk::DescriptorBufferInfo(buffer, 0, VK_WHOLE_SIZE);
	}

	vk::DescriptorImageInfo makeVulkanSampledImageInfo(vk::ImageView imageView, vk::Sampler sampler)
	{
		return vk::DescriptorImageInfo(sampler, imageView, vk::ImageLayout::eShaderReadOnlyOptimal);
	}

	// The intersection of a clip rectangle with the target; zero-sized when they don't meet.
	vk::Rect2D intersectVulkanScissor(const Rect &clipRect, const vk::Extent2D &extent)
	{
		const int64_t left = std::max<int64_t>(clipRect.x, 0);
		const int64_t top = std::max<int64_t>(clipRect.y, 0);
		const int64_t right = std::min<int64_t>(static_cast<int64_t>(clipRect.x) + clipRect.width, extent.width);
		const int64_t bottom = std::min<int64_t>(static_cast<int64_t>(clipRect.y) + clipRect.height, extent.height);
		if ((right <= left) || (bottom <= top))
		{
			return vk::Rect2D();
		}

		return vk::Rect2D(vk::Offset2D(static_cast<int32_t>(left), static_cast<int32_t>(top)),
			vk::Extent2D(static_cast<uint32_t>(right - left), static_cast<uint32_t>(bottom - top)));
	}

	bool isVulkanCopyingMultipassType(int multipassType)
	{
		return (multipassType >= 1) && (multipassType <= 3);
	}

	void PopulateLightGlobals(const VulkanBuffer &visibleLightsBuffer, int lightCount, VulkanBuffer &optimizedVisibleLightsBuffer,
		VulkanBuffer &lightBinsBuffer, VulkanBuffer &lightBinLightCountsBuffer)
	{
		for (VulkanBuffer *buffer : { &optimizedVisibleLightsBuffer, &lightBinsBuffer, &lightBinLightCountsBuffer })
		{
			if (buffer->stagingHostMappedBytes.isValid())
			{
				std::fill(buffer->stagingHostMappedBytes.begin(), buffer->stagingHostMappedBytes.end(), std::byte(0));
			}
		}

		DebugAssert(lightCount <= (optimizedVisibleLightsBuffer.stagingHostMappedBytes.getCount() / BYTES_PER_OPTIMIZED_LIGHT));
		for (int i = 0; i < lightCount; i++)
		{
			float light[FLOATS_PER_VISIBLE_LIGHT];
			std::memcpy(light, visibleLightsBuffer.getUniformElementBytes(i).begin(), sizeof(light));
			const float startRadius = light[3];
			const float endRadius = light[4];

			// A light whose radii meet has no falloff band; its reciprocal stays 0 rather than infinite.
			const float radiusDiff = endRadius - startRadius;
			const float radiusDiffRecip = (radiusDiff > 0.0f) ? (1.0f / radiusDiff) : 0.0f;
			const float record[] = { light[0], light[1], light[2], startRadius, startRadius * startRadius, endRadius, endRadius * endRadius,
				radiusDiffRecip };
			std::memcpy(optimizedVisibleLightsBuffer.stagingHostMappedBytes.begin() + (i * BYTES_PER_OPTIMIZED_LIGHT), record, sizeof(record));
		}
	}

	void UpdateLightDescriptorSet(vk::Device device, vk::DescriptorSet descriptorSet, vk::Buffer lights, vk::Buffer lightBins,
		vk::Buffer lightBinLightCounts, vk::Buffer lightBinDimensions, vk::ImageView ditherTexture, vk::Sampler sampler)
	{
		const vk::DescriptorBufferInfo lightsInfo = makeVulkanWholeBufferInfo(lights);
		const vk::DescriptorBufferInfo lightBinsInfo = makeVulkanWholeBufferInfo(lightBins);
		const vk::DescriptorBufferInfo lightBinLightCountsInfo = makeVulkanWholeBufferInfo(lightBinLightCounts);
		const vk::DescriptorImageInfo ditherInfo = makeVulkanSampledImageInfo(ditherTexture, sampler);
		const vk::DescriptorBufferInfo lightBinDimensionsInfo = makeVulkanWholeBufferInfo(lightBinDimensions);
		const vk::WriteDescriptorSet writes[] =
		{
			makeVulkanBufferWrite(descriptorSet, 0, vk::DescriptorType::eUniformBuffer, &lightsInfo),
			makeVulkanBufferWrite(descriptorSet, 1, vk::DescriptorType::eStorageBuffer, &lightBinsInfo),
			makeVulkanBufferWrite(descriptorSet, 2, vk::DescriptorType::eStorageBuffer, &lightBinLightCountsInfo),
			makeVulkanImageWrite(descriptorSet, 3, &ditherInfo),
			makeVulkanBufferWrite(descriptorSet, 4, vk::DescriptorType::eUniformBuffer, &lightBinDimensionsInfo)
		};

		device.updateDescriptorSets(static_cast<uint32_t>(std::size(writes)), writes, 0, nullptr);
	}

	void UpdateLightBinningDescriptorSet(vk::Device device, vk::DescriptorSet descriptorSet, vk::Buffer camera, vk::Buffer framebufferDimensions,
		vk::Buffer lights, vk::Buffer lightBins, vk::Buffer lightBinLightCounts, vk::Buffer lightBinDimensions)
	{
		const vk::DescriptorBufferInfo infos[] =
		{
			makeVulkanWholeBufferInfo(camera), makeVulkanWholeBufferInfo(framebufferDimensions), makeVulkanWholeBufferInfo(lights),
			makeVulkanWholeBufferInfo(lightBins), makeVulkanWholeBufferInfo(lightBinLightCounts), makeVulkanWholeBufferInfo(lightBinDimensions)
		};

		const vk::DescriptorType types[] =
		{
			vk::DescriptorType::eUniformBuffer, vk::DescriptorType::eUniformBuffer, vk::DescriptorType::eUniformBuffer,
			vk::DescriptorType::eStorageBuffer, vk::DescriptorType::eStorageBuffer, vk::DescriptorType::eUniformBuffer
		};

		vk::WriteDescriptorSet writes[std::size(infos)];
		for (size_t i = 0; i < std::size(infos); i++)
		{
			writes[i] = makeVulkanBufferWrite(descriptorSet, static_cast<uint32_t>(i), types[i], &infos[i]);
		}

		device.updateDescriptorSets(static_cast<uint32_t>(std::size(writes)), writes, 0, nullptr);
	}

	void UpdateConversionDescriptorSet(vk::Device device, vk::DescriptorSet descriptorSet, vk::ImageView colorBuffer,
		vk::Sampler colorBufferSampler, vk::ImageView palette, vk::Sampler paletteSampler)
	{
		const vk::DescriptorImageInfo colorBufferInfo = makeVulkanSampledImageInfo(colorBuffer, colorBufferSampler);
		const vk::DescriptorImageInfo paletteInfo = makeVulkanSampledImageInfo(palette, paletteSampler);
		const vk::WriteDescriptorSet writes[] =
		{
			makeVulkanImageWrite(descriptorSet, 0, &colorBufferInfo),
			makeVulkanImageWrite(descriptorSet, 1, &paletteInfo)
		};

		device.updateDescriptorSets(static_cast<uint32_t>(std::size(writes)), writes, 0, nullptr);
	}
}

bool VulkanRenderBackend::tryWriteSceneGlobals(const RenderCamera &camera, const RenderFrameSettings &frameSettings, int lightCount,
	const VulkanLightBinGeometry &lightBinGeometry, std::vector<VulkanBufferTransferCommand> &frameBufferTransfers)
{
	const VulkanTexture *paletteTexture = this->objectTexturePool.tryGet(frameSettings.paletteTextureID);
	const VulkanTexture *lightTableTexture = this->objectTexturePool.tryGet(frameSettings.lightTableTextureID);
	if ((paletteTexture == nullptr) || (lightTableTexture == nullptr))
	{
		DebugLogErrorFormat("Can't draw the scene without a palette (%d) and a light table (%d).", frameSettings.paletteTextureID,
			frameSettings.lightTableTextureID);
		return false;
	}

	// Without a sky or a dither texture the shaders read the dummy texel.
	auto tryGetOptionalView = [this](int textureID, const char *textureName, vk::ImageView *outView)
	{
		if (textureID < 0)
		{
			*outView = this->dummyImageView;
			return true;
		}

		const VulkanTexture *texture = this->objectTexturePool.tryGet(textureID);
		if (texture == nullptr)
		{
			DebugLogErrorFormat("Can't draw the scene with %s texture %d, which doesn't exist.", textureName, textureID);
			return false;
		}

		*outView = texture->imageView;
		return true;
	};

	vk::ImageView skyBgView, ditherView;
	if (!tryGetOptionalView(frameSettings.skyBgTextureID, "sky", &skyBgView) ||
		!tryGetOptionalView(frameSettings.ditherTextureID, "dither", &ditherView))
	{
		return false;
	}

	const VulkanBuffer *visibleLightsBuffer = nullptr;
	if (lightCount > 0)
	{
		visibleLightsBuffer = this->uniformBufferPool.tryGet(frameSettings.visibleLightsBufferID);
		if ((visibleLightsBuffer == nullptr) || (visibleLightsBuffer->bytesPerElement < static_cast<int>(FLOATS_PER_VISIBLE_LIGHT * sizeof(float))) ||
			(visibleLightsBuffer->elementCount < lightCount))
		{
			DebugLogErrorFormat("Can't read %d visible lights from uniform buffer %d: its elements aren't light records.", lightCount,
				frameSettings.visibleLightsBufferID);
			return false;
		}
	}

	const float internalWidth = static_cast<float>(this->internalExtent.width);
	const float internalHeight = static_cast<float>(this->internalExtent.height);
	writeVulkanCameraBuffer(this->cameraBuffer.stagingHostMappedBytes, camera);
	const uint32_t framebufferDimensions[] = { this->internalExtent.width, this->internalExtent.height };
	std::memcpy(this->framebufferDimensionsBuffer.stagingHostMappedBytes.begin(), framebufferDimensions, sizeof(framebufferDimensions));
	writeVulkanFrameFloats(Span<std::byte>(this->framebufferDimensionsBuffer.stagingHostMappedBytes.begin() + sizeof(framebufferDimensions),
		2 * sizeof(float)), { internalWidth, internalHeight });
	writeVulkanFrameFloats(this->ambientLightBuffer.stagingHostMappedBytes, { static_cast<float>(frameSettings.ambientPercent) });
	writeVulkanFrameFloats(this->screenSpaceAnimBuffer.stagingHostMappedBytes, { static_cast<float>(frameSettings.screenSpaceAnimPercent) });
	const float horizonX = static_cast<float>(((0.5 * camera.horizonNdcPoint.x) + 0.5) * internalWidth);
	const float horizonY = static_cast<float>(((0.5 * -camera.horizonNdcPoint.y) + 0.5) * internalHeight);
	writeVulkanFrameFloats(this->horizonMirrorBuffer.stagingHostMappedBytes, { horizonX, horizonY });

	for (int i = 0; i < COLOR_BUFFER_COUNT; i++)
	{
		const vk::DescriptorSet descriptorSet = this->globalDescriptorSets[i];
		const vk::DescriptorBufferInfo cameraInfo = makeVulkanWholeBufferInfo(this->cameraBuffer.stagingBuffer);
		const vk::DescriptorBufferInfo dimensionsInfo = makeVulkanWholeBufferInfo(this->framebufferDimensionsBuffer.stagingBuffer);
		const vk::DescriptorBufferInfo ambientInfo = makeVulkanWholeBufferInfo(this->ambientLightBuffer.stagingBuffer);
		const vk::DescriptorBufferInfo animInfo = makeVulkanWholeBufferInfo(this->screenSpaceAnimBuffer.stagingBuffer);
		const vk::DescriptorImageInfo colorBufferInfo = makeVulkanSampledImageInfo(this->colorBufferImageViews[i], this->colorBufferSampler);
		const vk::DescriptorImageInfo paletteInfo = makeVulkanSampledImageInfo(paletteTexture->imageView, this->textureSampler);
		const vk::DescriptorImageInfo lightTableInfo = makeVulkanSampledImageInfo(lightTableTexture->imageView, this->textureSampler);
		const vk::DescriptorImageInfo skyBgInfo = makeVulkanSampledImageInfo(skyBgView, this->textureSampler);
		const vk::DescriptorBufferInfo horizonInfo = makeVulkanWholeBufferInfo(this->horizonMirrorBuffer.stagingBuffer);
		const vk::WriteDescriptorSet writes[] =
		{
			makeVulkanBufferWrite(descriptorSet, 0, vk::DescriptorType::eUniformBuffer, &cameraInfo),
			makeVulkanBufferWrite(descriptorSet, 1, vk::DescriptorType::eUniformBuffer, &dimensionsInfo),
			makeVulkanBufferWrite(descriptorSet, 2, vk::DescriptorType::eUniformBuffer, &ambientInfo),
			makeVulkanBufferWrite(descriptorSet, 3, vk::DescriptorType::eUniformBuffer, &animInfo),
			makeVulkanImageWrite(descriptorSet, 4, &colorBufferInfo),
			makeVulkanImageWrite(descriptorSet, 5, &paletteInfo),
			makeVulkanImageWrite(descriptorSet, 6, &lightTableInfo),
			makeVulkanImageWrite(descriptorSet, 7, &skyBgInfo),
			makeVulkanBufferWrite(descriptorSet, 8, vk::DescriptorType::eUniformBuffer, &horizonInfo)
		};

		this->device.updateDescriptorSets(static_cast<uint32_t>(std::size(writes)), writes, 0, nullptr);
	}

	const VulkanBuffer noLights;
	PopulateLightGlobals((visibleLightsBuffer != nullptr) ? *visibleLightsBuffer : noLights, lightCount, this->optimizedVisibleLightsBuffer,
		this->lightBinsBuffer, this->lightBinLightCountsBuffer);
	UpdateLightDescriptorSet(this->device, this->lightDescriptorSet, this->optimizedVisibleLightsBuffer.deviceLocalBuffer,
		this->lightBinsBuffer.deviceLocalBuffer, this->lightBinLightCountsBuffer.deviceLocalBuffer, this->lightBinDimensionsBuffer.stagingBuffer,
		ditherView, this->textureSampler);
	UpdateLightBinningDescriptorSet(this->device, this->lightBinningDescriptorSet, this->cameraBuffer.stagingBuffer,
		this->framebufferDimensionsBuffer.stagingBuffer, this->optimizedVisibleLightsBuffer.deviceLocalBuffer,
		this->lightBinsBuffer.deviceLocalBuffer, this->lightBinLightCountsBuffer.deviceLocalBuffer, this->lightBinDimensionsBuffer.stagingBuffer);

	const Span<std::byte> dimensionBytes = this->lightBinDimensionsBuffer.stagingHostMappedBytes;
	DebugAssert(dimensionBytes.getCount() >= static_cast<int>(6 * sizeof(int)));
	const int lightBinDimensions[] = { lightBinGeometry.binWidth, lightBinGeometry.binHeight, lightBinGeometry.binCountX,
		lightBinGeometry.binCountY, lightCount, static_cast<int>(frameSettings.ditheringMode) };
	std::memcpy(dimensionBytes.begin(), lightBinDimensions, sizeof(lightBinDimensions));

	const vk::PipelineStageFlags lightStages = vk::PipelineStageFlagBits::eComputeShader | vk::PipelineStageFlagBits::eFragmentShader;
	const vk::AccessFlags binAccess = vk::AccessFlagBits::eShaderRead | vk::AccessFlagBits::eShaderWrite;
	struct LightCopy
	{
		const VulkanBuffer *buffer;
		vk::AccessFlags access;
	};

	const LightCopy lightCopies[] =
	{
		{ &this->optimizedVisibleLightsBuffer, vk::AccessFlagBits::eShaderRead },
		{ &this->lightBinsBuffer, binAccess },
		{ &this->lightBinLightCountsBuffer, binAccess }
	};

	for (const LightCopy &lightCopy : lightCopies)
	{
		VulkanBufferTransferCommand command;
		command.srcBuffer = lightCopy.buffer->stagingBuffer;
		command.dstBuffer = lightCopy.buffer->deviceLocalBuffer;
		command.dstStageFlags = lightStages;
		command.dstAccessFlags = lightCopy.access;
		command.byteOffset = 0;
		command.byteCount = lightCopy.buffer->stagingHostMappedBytes.getCount();
		frameBufferTransfers.emplace_back(command);
	}

	const vk::MemoryBarrier hostBarrier(vk::AccessFlagBits::eHostWrite, vk::AccessFlagBits::eUniformRead | vk::AccessFlagBits::eShaderRead);
	this->commandBuffer.pipelineBarrier(vk::PipelineStageFlagBits::eHost,
		vk::PipelineStageFlagBits::eVertexShader | vk::PipelineStageFlagBits::eFragmentShader | vk::PipelineStageFlagBits::eComputeShader,
		vk::DependencyFlags(), 1, &hostBarrier, 0, nullptr, 0, nullptr);
	return true;
}

void VulkanRenderBackend::recordTargetClears()
{
	const vk::ImageSubresourceRange colorRange(vk::ImageAspectFlagBits::eColor, 0, 1, 0, 1);
	const vk::ClearColorValue clearColor(std::array<uint32_t, 4>{ 0, 0, 0, 0 });
	for (vk::Image image : this->colorBufferImages)
	{
		VulkanCommandUtils::ApplyColorImageLayoutTransition(image, vk::ImageLayout::eUndefined, vk::ImageLayout::eTransferDstOptimal,
			vk::PipelineStageFlagBits::eTopOfPipe, vk::PipelineStageFlagBits::eTransfer, vk::AccessFlags(), vk::AccessFlagBits::eTransferWrite,
			this->commandBuffer);
		this->commandBuffer.clearColorImage(image, vk::ImageLayout::eTransferDstOptimal, &clearColor, 1, &colorRange);
		VulkanCommandUtils::ApplyColorImageLayoutTransition(image, vk::ImageLayout::eTransferDstOptimal,
			vk::ImageLayout::eColorAttachmentOptimal, vk::PipelineStageFlagBits::eTransfer, vk::PipelineStageFlagBits::eColorAttachmentOutput,
			vk::AccessFlagBits::eTransferWrite, vk::AccessFlagBits::eColorAttachmentWrite, this->commandBuffer);
	}

	const vk::ImageSubresourceRange depthRange(vk::ImageAspectFlagBits::eDepth, 0, 1, 0, 1);
	const vk::ClearDepthStencilValue clearDepth(1.0f, 0);
	VulkanCommandUtils::ApplyDepthImageLayoutTransition(this->depthBufferImage, vk::ImageLayout::eUndefined,
		vk::ImageLayout::eTransferDstOptimal, vk::PipelineStageFlagBits::eTopOfPipe, vk::PipelineStageFlagBits::eTransfer, vk::AccessFlags(),
		vk::AccessFlagBits::eTransferWrite, this->commandBuffer);
	this->commandBuffer.clearDepthStencilImage(this->depthBufferImage, vk::ImageLayout::eTransferDstOptimal, &clearDepth, 1, &depthRange);
	VulkanCommandUtils::ApplyDepthImageLayoutTransition(this->depthBufferImage, vk::ImageLayout::eTransferDstOptimal,
		vk::ImageLayout::eDepthStencilAttachmentOptimal, vk::PipelineStageFlagBits::eTransfer, vk::PipelineStageFlagBits::eEarlyFragmentTests,
		vk::AccessFlagBits::eTransferWrite, vk::AccessFlagBits::eDepthStencilAttachmentWrite, this->commandBuffer);
}

void VulkanRenderBackend::recordScenePasses(const RenderDrawCommandList &drawCommandList, int *outDrawCallCount, int *outTriangleCount)
{
	VulkanFrameRecord &record = this->lastFrameRecord;
	const vk::CommandBuffer commands = this->commandBuffer;
	const vk::Viewport viewport(0.0f, 0.0f, static_cast<float>(this->internalExtent.width), static_cast<float>(this->internalExtent.height),
		0.0f, 1.0f);
	const vk::Rect2D internalRect(vk::Offset2D(0, 0), this->internalExtent);
	commands.setViewport(0, 1, &viewport);
	commands.setScissor(0, 1, &internalRect);

	int targetIndex = 0;
	int sampledIndex = 1;
	VulkanCommandUtils::ApplyColorImageLayoutTransition(this->colorBufferImages[sampledIndex], vk::ImageLayout::eColorAttachmentOptimal,
		vk::ImageLayout::eShaderReadOnlyOptimal, vk::PipelineStageFlagBits::eColorAttachmentOutput, vk::PipelineStageFlagBits::eFragmentShader,
		vk::AccessFlagBits::eColorAttachmentWrite, vk::AccessFlagBits::eShaderRead, commands);

	vk::Pipeline boundPipeline;
	int boundMultipassType = 0;
	int boundPositionBufferID = -1;
	int boundAttributeBufferID = -1;
	int boundIndexBufferID = -1;
	int boundIndexCount = 0;
	int drawCallCount = 0;
	int triangleCount = 0;

	// Entering a copying type draws on a copy of the scene so far, while its shaders read the scene as it was.
	auto copyTargetIntoSampled = [&]()
	{
		const vk::Image target = this->colorBufferImages[targetIndex];
		const vk::Image sampled = this->colorBufferImages[sampledIndex];
		VulkanCommandUtils::ApplyColorImageLayoutTransition(target, vk::ImageLayout::eColorAttachmentOptimal, vk::ImageLayout::eTransferSrcOptimal,
			vk::PipelineStageFlagBits::eColorAttachmentOutput, vk::PipelineStageFlagBits::eTransfer, vk::AccessFlagBits::eColorAttachmentWrite,
			vk::AccessFlagBits::eTransferRead, commands);
		VulkanCommandUtils::ApplyColorImageLayoutTransition(sampled, vk::ImageLayout::eShaderReadOnlyOptimal, vk::ImageLayout::eTransferDstOptimal,
			vk::PipelineStageFlagBits::eFragmentShader, vk::PipelineStageFlagBits::eTransfer, vk::AccessFlagBits::eShaderRead,
			vk::AccessFlagBits::eTransferWrite, commands);

		const vk::ImageSubresourceLayers layers(vk::ImageAspectFlagBits::eColor, 0, 0, 1);
		const vk::ImageCopy region(layers, vk::Offset3D(0, 0, 0), layers, vk::Offset3D(0, 0, 0),
			vk::Extent3D(this->internalExtent.width, this->internalExtent.height, 1));
		commands.copyImage(target, vk::ImageLayout::eTransferSrcOptimal, sampled, vk::ImageLayout::eTransferDstOptimal, 1, &region);

		VulkanCommandUtils::ApplyColorImageLayoutTransition(target, vk::ImageLayout::eTransferSrcOptimal, vk::ImageLayout::eShaderReadOnlyOptimal,
			vk::PipelineStageFlagBits::eTransfer, vk::PipelineStageFlagBits::eFragmentShader, vk::AccessFlagBits::eTransferRead,
			vk::AccessFlagBits::eShaderRead, commands);
		VulkanCommandUtils::ApplyColorImageLayoutTransition(sampled, vk::ImageLayout::eTransferDstOptimal,
			vk::ImageLayout::eColorAttachmentOptimal, vk::PipelineStageFlagBits::eTransfer, vk::PipelineStageFlagBits::eColorAttachmentOutput,
			vk::AccessFlagBits::eTransferWrite, vk::AccessFlagBits::eColorAttachmentWrite, commands);
		std::swap(targetIndex, sampledIndex);
		record.colorBufferCopyCount++;
	};

	for (int entryIndex = 0; entryIndex < drawCommandList.entryCount; entryIndex++)
	{
		const Span<const RenderDrawCall> drawCalls = drawCommandList.entries[entryIndex];
		drawCallCount += drawCalls.getCount();
		if (!drawCalls.isValid())
		{
			continue;
		}

		for (const RenderDrawCall &drawCall : drawCalls)
		{
			const VulkanMaterial *material = this->materialPool.tryGet(drawCall.materialID);
			const VulkanBuffer *positionBuffer = this->vertexPositionBufferPool.tryGet(drawCall.positionBufferID);
			const VulkanBuffer *attributeBuffer = this->vertexAttributeBufferPool.tryGet(drawCall.texCoordBufferID);
			const VulkanBuffer *indexBuffer = this->indexBufferPool.tryGet(drawCall.indexBufferID);
			const VulkanBuffer *transformBuffer = this->uniformBufferPool.tryGet(drawCall.transformBufferID);
			const VulkanMaterialInstance *materialInstance = (drawCall.materialInstanceID >= 0) ?
				this->materialInstancePool.tryGet(drawCall.materialInstanceID) : nullptr;
			if ((material == nullptr) || (positionBuffer == nullptr) || (attributeBuffer == nullptr) || (indexBuffer == nullptr) ||
				(transformBuffer == nullptr) || !transformBuffer->isValidUniformIndex(drawCall.transformIndex) ||
				((drawCall.materialInstanceID >= 0) && (materialInstance == nullptr)))
			{
				DebugLogErrorFormat("Draw call with transform %d/%d, positions %d, texture coordinates %d, indices %d, material %d and instance %d names a resource that doesn't exist.",
					drawCall.transformBufferID, drawCall.transformIndex, drawCall.positionBufferID, drawCall.texCoordBufferID,
					drawCall.indexBufferID, drawCall.materialID, drawCall.materialInstanceID);
				continue;
			}

			if (material->pipeline != boundPipeline)
			{
				const bool restart = !boundPipeline || ((drawCall.multipassType != boundMultipassType) &&
					(isVulkanCopyingMultipassType(drawCall.multipassType) || isVulkanCopyingMultipassType(boundMultipassType)));
				if (restart)
				{
					if (boundPipeline)
					{
						commands.endRenderPass();
					}

					if (isVulkanCopyingMultipassType(drawCall.multipassType) && (drawCall.multipassType != boundMultipassType))
					{
						copyTargetIntoSampled();
					}

					const vk::RenderPassBeginInfo beginInfo(this->sceneRenderPass, this->sceneFramebuffers[targetIndex], internalRect, 0, nullptr);
					commands.beginRenderPass(&beginInfo, vk::SubpassContents::eInline);
					record.scenePassCount++;
				}

				commands.bindPipeline(vk::PipelineBindPoint::eGraphics, material->pipeline);
				const vk::DescriptorSet frameSets[] = { this->globalDescriptorSets[sampledIndex], this->lightDescriptorSet };
				commands.bindDescriptorSets(vk::PipelineBindPoint::eGraphics, material->pipelineLayout, 0, 2, frameSets, 0, nullptr);
				boundPipeline = material->pipeline;
				boundMultipassType = drawCall.multipassType;
				record.pipelineBindCount++;
			}

			const vk::DeviceSize zeroOffset = 0;
			if (drawCall.positionBufferID != boundPositionBufferID)
			{
				commands.bindVertexBuffers(0, 1, &positionBuffer->deviceLocalBuffer, &zeroOffset);
				boundPositionBufferID = drawCall.positionBufferID;
			}

			if (drawCall.texCoordBufferID != boundAttributeBufferID)
			{
				commands.bindVertexBuffers(1, 1, &attributeBuffer->deviceLocalBuffer, &zeroOffset);
				boundAttributeBufferID = drawCall.texCoordBufferID;
			}

			if (drawCall.indexBufferID != boundIndexBufferID)
			{
				commands.bindIndexBuffer(indexBuffer->deviceLocalBuffer, 0, vk::IndexType::eUint32);
				boundIndexBufferID = drawCall.indexBufferID;
				boundIndexCount = indexBuffer->indexCount;
				record.indexBufferBindCount++;
			}

			const uint32_t transformOffset = static_cast<uint32_t>(transformBuffer->getUniformElementOffset(drawCall.transformIndex));
			commands.bindDescriptorSets(vk::PipelineBindPoint::eGraphics, material->pipelineLayout, 2, 1, &transformBuffer->descriptorSet, 1,
				&transformOffset);
			commands.bindDescriptorSets(vk::PipelineBindPoint::eGraphics, material->pipelineLayout, 3, 1, &material->descriptorSet, 0, nullptr);

			const VulkanMaterial::PushConstants pushConstants = material->makePushConstants(materialInstance);
			if (pushConstants.count > 0)
			{
				commands.pushConstants(material->pipelineLayout, vk::ShaderStageFlagBits::eFragment, 0,
					static_cast<uint32_t>(pushConstants.count * sizeof(float)), pushConstants.values);
			}

			std::copy(std::begin(pushConstants.values), std::end(pushConstants.values), std::begin(record.lastPushConstants));
			record.lastPushConstantCount = pushConstants.count;

			commands.drawIndexed(static_cast<uint32_t>(boundIndexCount), 1, 0, 0, 0);
			triangleCount += boundIndexCount / 3;
			record.drawnCallCount++;
		}
	}

	if (boundPipeline)
	{
		commands.endRenderPass();
	}

	VulkanCommandUtils::ApplyColorImageLayoutTransition(this->colorBufferImages[targetIndex], vk::ImageLayout::eColorAttachmentOptimal,
		vk::ImageLayout::eShaderReadOnlyOptimal, vk::PipelineStageFlagBits::eColorAttachmentOutput, vk::PipelineStageFlagBits::eFragmentShader,
		vk::AccessFlagBits::eColorAttachmentWrite, vk::AccessFlagBits::eShaderRead, commands);
	record.finalColorBufferIndex = targetIndex;
	*outDrawCallCount = drawCallCount;
	*outTriangleCount = triangleCount;
}

void VulkanRenderBackend::recordUiPass(vk::CommandBuffer commands, vk::RenderPass renderPass, vk::Framebuffer framebuffer,
	const UiDrawCommandList &uiCommandList, const FinalPass &finalPass, VulkanFrameRecord &record) const
{
	const bool drawScene = finalPass.drawScene;
	const vk::Rect2D swapchainRect(vk::Offset2D(0, 0), this->swapchainExtent);
	const vk::RenderPassBeginInfo beginInfo(renderPass, framebuffer, swapchainRect, 0, nullptr);
	commands.beginRenderPass(&beginInfo, vk::SubpassContents::eInline);

	const uint32_t sceneViewHeight = static_cast<uint32_t>(std::max(this->sceneViewExtent.y, 0));
	vk::Rect2D clearRect;
	if (!drawScene)
	{
		clearRect = swapchainRect;
	}
	else if (this->swapchainExtent.height > sceneViewHeight)
	{
		clearRect = vk::Rect2D(vk::Offset2D(0, static_cast<int32_t>(sceneViewHeight)),
			vk::Extent2D(this->swapchainExtent.width, this->swapchainExtent.height - sceneViewHeight));
	}

	record.uiClearRect = clearRect;
	if ((clearRect.extent.width > 0) && (clearRect.extent.height > 0))
	{
		const Color &color = finalPass.clearColor;
		const vk::ClearColorValue clearColor(std::array<float, 4>{ color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f });
		const vk::ClearAttachment attachment(vk::ImageAspectFlagBits::eColor, 0, vk::ClearValue(clearColor));
		const vk::ClearRect rect(clearRect, 0, 1);
		commands.clearAttachments(1, &attachment, 1, &rect);
	}

	const VulkanBuffer &quadPositions = this->vertexPositionBufferPool.get(this->conversionVertexPositionBufferID);
	const VulkanBuffer &quadAttributes = this->vertexAttributeBufferPool.get(this->conversionVertexAttributeBufferID);
	const vk::DeviceSize zeroOffset = 0;
	commands.bindVertexBuffers(0, 1, &quadPositions.deviceLocalBuffer, &zeroOffset);
	commands.bindVertexBuffers(1, 1, &quadAttributes.deviceLocalBuffer, &zeroOffset);
	const uint32_t quadVertexCount = static_cast<uint32_t>(quadPositions.vertexCount);
	const vk::PipelineLayout uiPipelineLayout = this->graphicsPipelineLayouts[UI_PIPELINE_INDEX];

	if (drawScene)
	{
		const float sceneViewWidth = static_cast<float>(this->sceneViewExtent.x);
		const float sceneViewHeightReal = static_cast<float>(this->sceneViewExtent.y);
		const vk::Viewport viewport(0.0f, 0.0f, sceneViewWidth, sceneViewHeightReal, 0.0f, 1.0f);
		const vk::Rect2D sceneViewRect(vk::Offset2D(0, 0), vk::Extent2D(static_cast<uint32_t>(std::max(this->sceneViewExtent.x, 0)),
			sceneViewHeight));
		commands.setViewport(0, 1, &viewport);
		commands.setScissor(0, 1, &sceneViewRect);
		commands.bindPipeline(vk::PipelineBindPoint::eGraphics, this->conversionPipeline);

		const VulkanTexture &paletteTexture = this->objectTexturePool.get(finalPass.paletteTextureID);
		UpdateConversionDescriptorSet(this->device, this->conversionDescriptorSet, this->colorBufferImageViews[finalPass.colorBufferIndex],
			this->colorBufferSampler, paletteTexture.imageView, this->textureSampler);
		commands.bindDescriptorSets(vk::PipelineBindPoint::eGraphics, uiPipelineLayout, 0, 1, &this->conversionDescriptorSet, 0, nullptr);
		const float quadConstants[] = { 0.0f, 0.0f, sceneViewWidth, sceneViewHeightReal, sceneViewWidth, sceneViewHeightReal };
		commands.pushConstants(uiPipelineLayout, vk::ShaderStageFlagBits::eVertex, 0, sizeof(quadConstants), quadConstants);
		commands.draw(quadVertexCount, 1, 0, 0);
	}

	if (uiCommandList.entryCount > 0)
	{
		const float swapchainWidth = static_cast<float>(this->swapchainExtent.width);
		const float swapchainHeight = static_cast<float>(this->swapchainExtent.height);
		const vk::Viewport viewport(0.0f, 0.0f, swapchainWidth, swapchainHeight, 0.0f, 1.0f);
		commands.setViewport(0, 1, &viewport);
		commands.setScissor(0, 1, &swapchainRect);
		commands.bindPipeline(vk::PipelineBindPoint::eGraphics, this->graphicsPipelines[UI_PIPELINE_INDEX].pipeline);

		for (int entryIndex = 0; entryIndex < uiCommandList.entryCount; entryIndex++)
		{
			const Span<const RenderElement2D> elements = uiCommandList.entries[entryIndex];
			if (!elements.isValid())
			{
				continue;
			}

			for (const RenderElement2D &element : elements)
			{
				const Rect &clipRect = element.clipRect;
				const bool isClipped = (clipRect.width != 0) && (clipRect.height != 0);
				if (isClipped)
				{
					// A scissor must lie inside the target; a clip outside it leaves nothing to draw.
					const vk::Rect2D scissor = intersectVulkanScissor(clipRect, this->swapchainExtent);
					if ((scissor.extent.width == 0) || (scissor.extent.height == 0))
					{
						continue;
					}

					commands.setScissor(0, 1, &scissor);
				}

				const vk::DescriptorSet descriptorSet = this->tryGetUiTextureDescriptorSet(element.id);
				if (descriptorSet)
				{
					commands.bindDescriptorSets(vk::PipelineBindPoint::eGraphics, uiPipelineLayout, 1, 1, &descriptorSet, 0, nullptr);
					const Rect &rect = element.rect;
					const float rectConstants[] = { static_cast<float>(rect.x), static_cast<float>(rect.y), static_cast<float>(rect.width),
						static_cast<float>(rect.height), swapchainWidth, swapchainHeight };
					commands.pushConstants(uiPipelineLayout, vk::ShaderStageFlagBits::eVertex, 0, sizeof(rectConstants), rectConstants);
					commands.draw(quadVertexCount, 1, 0, 0);
					record.drawnUiElementCount++;
				}
				else
				{
					DebugLogErrorFormat("Couldn't find descriptor set for UI texture %d.", element.id);
				}

				if (isClipped)
				{
					commands.setScissor(0, 1, &swapchainRect);
				}
			}
		}
	}

	commands.endRenderPass();
}

void VulkanRenderBackend::refreshProfilerData(int drawCallCount, int triangleCount, int lightCount)
{
	auto sumTextureBytes = [](const KeyValuePool<int, VulkanTexture> &pool, int *outCount)
	{
		int64_t byteCount = 0;
		for (int i = 0; i < pool.getCount(); i++)
		{
			byteCount += pool.get(pool.getKey(i)).getByteCount();
		}

		*outCount = pool.getCount();
		return byteCount;
	};

	this->profilerData2D.uiTextureByteCount = sumTextureBytes(this->uiTexturePool, &this->profilerData2D.uiTextureCount);

	RendererProfilerData3D &data3D = this->profilerData3D;
	data3D.width = static_cast<int>(this->internalExtent.width);
	data3D.height = static_cast<int>(this->internalExtent.height);
	data3D.threadCount = 1;
	data3D.drawCallCount = drawCallCount;
	data3D.presentedTriangleCount = triangleCount;
	data3D.objectTextureByteCount = sumTextureBytes(this->objectTexturePool, &data3D.objectTextureCount);
	data3D.materialCount = this->materialPool.getCount();
	data3D.visibleLightCount = lightCount;
	data3D.coverageTestCount = 0;
	data3D.depthTestCount = 0;
	data3D.colorWriteCount = 0;
}

void VulkanRenderBackend::submitFrame(const RenderDrawCommandList &drawCommandList, const UiDrawCommandList &uiCommandList,
	const RenderCamera &camera, const RenderFrameSettings &frameSettings)
{
	vk::SurfaceCapabilitiesKHR surfaceCapabilities;
	if (!VulkanSetupUtils::TryGetSurfaceCapabilities(this->physicalDevice, this->surface, &surfaceCapabilities))
	{
		DebugLogError("Couldn't get surface capabilities for checking window.");
		return;
	}

	if ((surfaceCapabilities.currentExtent.width == 0) || (surfaceCapabilities.currentExtent.height == 0))
	{
		return;
	}

	if (this->needsRebuild)
	{
		int drawableWidth = 0;
		int drawableHeight = 0;
		SDL_Vulkan_GetDrawableSize(this->window->window, &drawableWidth, &drawableHeight);
		const std::array<int, 6> sizes = { drawableWidth, drawableHeight, this->sceneViewExtent.x, this->sceneViewExtent.y,
			static_cast<int>(this->requestedInternalExtent.width), static_cast<int>(this->requestedInternalExtent.height) };
		// A lasting fault costs a rebuild every retry interval rather than every frame.
		const bool isRetryDue =
		    (this->failedResizeSizes != sizes) || ((this->getNanoseconds() - this->lastResizeNanoseconds) >= REBUILD_RETRY_NANOSECONDS);
		if (isRetryDue)
		{
			this->resize(sizes[0], sizes[1], sizes[2], sizes[3], sizes[4], sizes[5]);
		}

		if (this->needsRebuild)
		{
			return;
		}
	}

	// A suboptimal swapchain still presents; it is rebuilt before a later frame. Any other failure acquired
	// no image, so the semaphore stays unsignalled.
	uint32_t imageIndex = 0;
	const vk::Result acquireResult = this->device.acquireNextImageKHR(this->swapchain, UINT64_MAX, this->imageIsAvailableSemaphore,
		vk::Fence(), &imageIndex);
	const bool isSwapchainStale = (acquireResult == vk::Result::eSuboptimalKHR) || (acquireResult == vk::Result::eErrorOutOfDateKHR);
	this->needsRebuild = isSwapchainStale;
	this->staleSwapchainCount += isSwapchainStale ? 1 : 0;
	if ((acquireResult != vk::Result::eSuccess) && (acquireResult != vk::Result::eSuboptimalKHR))
	{
		DebugLogErrorFormat("Couldn't acquire next swapchain image (%d).", static_cast<int>(acquireResult));
		return;
	}

	// The acquired image's semaphore is signalled from here on, so a frame that ends before submitting must
	// leave it unsignalled again for the next acquire.
	auto abandonAcquiredImage = [this]()
	{
		static_cast<void>(this->device.waitIdle());
		destroySemaphore(this->device, this->imageIsAvailableSemaphore);
		if (!VulkanSetupUtils::TryCreateSemaphore(this->device, &this->imageIsAvailableSemaphore))
		{
			DebugLogError("Couldn't create image-is-available semaphore.");
		}
	};

	const vk::Result resetResult = this->commandBuffer.reset(vk::CommandBufferResetFlags());
	if (resetResult != vk::Result::eSuccess)
	{
		DebugLogErrorFormat("Couldn't reset command buffer (%d).", static_cast<int>(resetResult));
		abandonAcquiredImage();
		return;
	}

	const vk::CommandBufferBeginInfo beginInfo;
	const vk::Result beginResult = this->commandBuffer.begin(&beginInfo);
	if (beginResult != vk::Result::eSuccess)
	{
		DebugLogErrorFormat("Couldn't begin command buffer (%d).", static_cast<int>(beginResult));
		abandonAcquiredImage();
		return;
	}

	this->lastFrameRecord = VulkanFrameRecord();
	const VulkanLightBinGeometry lightBinGeometry = VulkanLightBinGeometry::make(static_cast<int>(this->internalExtent.width),
		static_cast<int>(this->internalExtent.height));
	const int lightCount = std::clamp(frameSettings.visibleLightCount, 0, MAX_FRAME_VISIBLE_LIGHTS);

	// The frame's uploads stay queued until its submit succeeds, so that a failed frame loses none.
	std::vector<VulkanBufferTransferCommand> frameBufferTransfers = this->bufferTransferCommands;
	const bool drawScene = (drawCommandList.entryCount > 0) &&
		this->tryWriteSceneGlobals(camera, frameSettings, lightCount, lightBinGeometry, frameBufferTransfers);

	VulkanCommandUtils::RecordBufferTransfers(this->commandBuffer, makeSpan(frameBufferTransfers));
	VulkanCommandUtils::RecordImageTransfers(this->commandBuffer, makeSpan(this->imageTransferCommands));

	if (drawScene)
	{
		this->commandBuffer.bindPipeline(vk::PipelineBindPoint::eCompute, this->lightBinningPipeline);
		this->commandBuffer.bindDescriptorSets(vk::PipelineBindPoint::eCompute, this->lightBinningPipelineLayout, 0, 1,
			&this->lightBinningDescriptorSet, 0, nullptr);
		this->commandBuffer.dispatch(static_cast<uint32_t>(lightBinGeometry.binCountX), static_cast<uint32_t>(lightBinGeometry.binCountY), 1);
		const vk::MemoryBarrier binBarrier(vk::AccessFlagBits::eShaderWrite, vk::AccessFlagBits::eShaderRead);
		this->commandBuffer.pipelineBarrier(vk::PipelineStageFlagBits::eComputeShader, vk::PipelineStageFlagBits::eFragmentShader,
			vk::DependencyFlags(), 1, &binBarrier, 0, nullptr, 0, nullptr);
	}

	this->recordTargetClears();

	int drawCallCount = 0;
	int triangleCount = 0;
	if (drawScene)
	{
		this->recordScenePasses(drawCommandList, &drawCallCount, &triangleCount);
	}

	this->lastFrameRecord.drewScene = drawScene;
	FinalPass finalPass;
	finalPass.clearColor = frameSettings.clearColor;
	finalPass.paletteTextureID = frameSettings.paletteTextureID;
	finalPass.drawScene = drawScene;
	finalPass.colorBufferIndex = this->lastFrameRecord.finalColorBufferIndex;
	this->recordUiPass(this->commandBuffer, this->uiRenderPass, this->uiFramebuffers[static_cast<int>(imageIndex)], uiCommandList,
		finalPass, this->lastFrameRecord);

	const vk::Result endResult = this->commandBuffer.end();
	if (endResult != vk::Result::eSuccess)
	{
		DebugLogErrorFormat("Couldn't end command buffer (%d).", static_cast<int>(endResult));
		abandonAcquiredImage();
		return;
	}

	const vk::PipelineStageFlags waitStage = vk::PipelineStageFlagBits::eColorAttachmentOutput;
	const vk::SubmitInfo submitInfo(1, &this->imageIsAvailableSemaphore, &waitStage, 1, &this->commandBuffer, 1,
		&this->renderIsFinishedSemaphore);
	const vk::Result submitResult = this->graphicsQueue.submit(1, &submitInfo, vk::Fence());
	if (submitResult != vk::Result::eSuccess)
	{
		DebugLogErrorFormat("Couldn't submit graphics queue (%d).", static_cast<int>(submitResult));
		abandonAcquiredImage();
		return;
	}

	this->bufferTransferCommands.clear();
	this->imageTransferCommands.clear();

	const vk::PresentInfoKHR presentInfo(1, &this->renderIsFinishedSemaphore, 1, &this->swapchain, &imageIndex);
	const vk::Result presentResult = this->presentQueue.presentKHR(&presentInfo);
	const bool presented = (presentResult == vk::Result::eSuccess) || (presentResult == vk::Result::eSuboptimalKHR);
	if ((presentResult == vk::Result::eSuboptimalKHR) || (presentResult == vk::Result::eErrorOutOfDateKHR))
	{
		this->needsRebuild = true;
		this->staleSwapchainCount++;
	}

	if (!presented)
	{
		DebugLogErrorFormat("Couldn't execute present queue (%d).", static_cast<int>(presentResult));
	}

	// The submitted work must be complete before the next frame resets the command buffer, presented or not.
	const vk::Result waitResult = this->presentQueue.waitIdle();
	if (waitResult != vk::Result::eSuccess)
	{
		DebugLogErrorFormat("Couldn't wait idle for frame completion (%d).", static_cast<int>(waitResult));
		return;
	}

	if (!presented)
	{
		// A rejected present may leave the render-finished semaphore signalled, and the next submit signals it again.
		destroySemaphore(this->device, this->renderIsFinishedSemaphore);
		if (!VulkanSetupUtils::TryCreateSemaphore(this->device, &this->renderIsFinishedSemaphore))
		{
			DebugLogError("Couldn't create render-is-finished semaphore.");
		}

		return;
	}

	// The UI textures this frame drew are live until the next frame completes, and so is the palette, unless
	// freed before this frame: a screenshot skips what is gone by then.
	this->presentedFinalPass = finalPass;
	this->presentedUiElements.clear();
	for (int i = 0; i < uiCommandList.entryCount; i++)
	{
		const Span<const RenderElement2D> elements = uiCommandList.entries[i];
		if (elements.isValid())
		{
			this->presentedUiElements.insert(this->presentedUiElements.end(), elements.begin(), elements.end());
		}
	}

	this->runFreeCommands();
	this->acquiredSwapchainImageIndex = imageIndex;
	this->refreshProfilerData(drawCallCount, triangleCount, lightCount);
}

void VulkanRenderBackend::recordUploads(vk::CommandBuffer commandBuffer)
{
	VulkanCommandUtils::RecordBufferTransfers(commandBuffer, makeSpan(this->bufferTransferCommands));
	this->bufferTransferCommands.clear();
	VulkanCommandUtils::RecordImageTransfers(commandBuffer, makeSpan(this->imageTransferCommands));
	this->imageTransferCommands.clear();
}

void VulkanRenderBackend::runFreeCommands()
{
	// A release never queues another; moved out so that the list is empty whatever a release does.
	std::vector<std::function<void()>> commands = std::move(this->freeCommands);
	this->freeCommands.clear();
	for (const std::function<void()> &command : commands)
	{
		command();
	}
}

const VulkanBuffer *VulkanRenderBackend::tryGetVertexPositionBuffer(int id) const
{
	return this->vertexPositionBufferPool.tryGet(id);
}

const VulkanBuffer *VulkanRenderBackend::tryGetVertexAttributeBuffer(int id) const
{
	return this->vertexAttributeBufferPool.tryGet(id);
}

const VulkanBuffer *VulkanRenderBackend::tryGetIndexBuffer(int id) const
{
	return this->indexBufferPool.tryGet(id);
}

const VulkanBuffer *VulkanRenderBackend::tryGetUniformBuffer(int id) const
{
	return this->uniformBufferPool.tryGet(id);
}

const VulkanTexture *VulkanRenderBackend::tryGetObjectTexture(int id) const
{
	return this->objectTexturePool.tryGet(id);
}

const VulkanTexture *VulkanRenderBackend::tryGetUiTexture(int id) const
{
	return this->uiTexturePool.tryGet(id);
}

const VulkanMaterial *VulkanRenderBackend::tryGetMaterial(int id) const
{
	return this->materialPool.tryGet(id);
}

const VulkanMaterialInstance *VulkanRenderBackend::tryGetMaterialInstance(int id) const
{
	return this->materialInstancePool.tryGet(id);
}

vk::DescriptorSet VulkanRenderBackend::tryGetUiTextureDescriptorSet(int id) const
{
	const auto iter = std::lower_bound(this->uiTextureDescriptorSetIDs.begin(), this->uiTextureDescriptorSetIDs.end(), id);
	if ((iter == this->uiTextureDescriptorSetIDs.end()) || (*iter != id))
	{
		return nullptr;
	}

	return this->uiTextureDescriptorSets[static_cast<size_t>(iter - this->uiTextureDescriptorSetIDs.begin())];
}

int VulkanRenderBackend::getValidationMessageCount() const
{
	return this->validationMessageCount;
}

const VulkanFrameRecord &VulkanRenderBackend::getLastFrameRecord() const
{
	return this->lastFrameRecord;
}

std::vector<uint8_t> VulkanRenderBackend::readColorBuffer(int index)
{
	// A frame without the scene leaves the colour buffers as attachments, their contents cleared.
	if (!this->lastFrameRecord.drewScene || (index < 0) || (index >= COLOR_BUFFER_COUNT))
	{
		return {};
	}

	const int width = static_cast<int>(this->internalExtent.width);
	const int height = static_cast<int>(this->internalExtent.height);
	const int byteCount = width * height;
	vk::Buffer buffer;
	vk::DeviceMemory memory;
	Span<std::byte> bytes;
	std::vector<uint8_t> paletteIndices;
	const bool hasMemory = this->tryCreateReadbackBuffer(byteCount, &buffer, &memory, &bytes);
	const vk::Image image = this->colorBufferImages[index];
	const bool isCopied = hasMemory && (this->commandBuffer.reset(vk::CommandBufferResetFlags()) == vk::Result::eSuccess) &&
		this->trySubmitAndWait([&](vk::CommandBuffer commands)
	{
		VulkanCommandUtils::ApplyColorImageLayoutTransition(image, vk::ImageLayout::eShaderReadOnlyOptimal,
			vk::ImageLayout::eTransferSrcOptimal, vk::PipelineStageFlagBits::eFragmentShader, vk::PipelineStageFlagBits::eTransfer,
			vk::AccessFlagBits::eShaderRead, vk::AccessFlagBits::eTransferRead, commands);
		const vk::BufferImageCopy region(0, 0, 0, vk::ImageSubresourceLayers(vk::ImageAspectFlagBits::eColor, 0, 0, 1), vk::Offset3D(0, 0, 0),
			vk::Extent3D(this->internalExtent, 1));
		commands.copyImageToBuffer(image, vk::ImageLayout::eTransferSrcOptimal, buffer, 1, &region);
		VulkanCommandUtils::ApplyColorImageLayoutTransition(image, vk::ImageLayout::eTransferSrcOptimal,
			vk::ImageLayout::eShaderReadOnlyOptimal, vk::PipelineStageFlagBits::eTransfer, vk::PipelineStageFlagBits::eFragmentShader,
			vk::AccessFlagBits::eTransferRead, vk::AccessFlagBits::eShaderRead, commands);
		const vk::MemoryBarrier hostBarrier(vk::AccessFlagBits::eTransferWrite, vk::AccessFlagBits::eHostRead);
		commands.pipelineBarrier(vk::PipelineStageFlagBits::eTransfer, vk::PipelineStageFlagBits::eHost, vk::DependencyFlags(), 1,
			&hostBarrier, 0, nullptr, 0, nullptr);
	});

	if (isCopied)
	{
		const uint8_t *begin = reinterpret_cast<const uint8_t*>(bytes.begin());
		paletteIndices.assign(begin, begin + byteCount);
	}
	else
	{
		DebugLogError("Couldn't read back color buffer.");
	}

	this->destroyReadbackBuffer(buffer, memory, bytes);
	return paletteIndices;
}

uint32_t VulkanRenderBackend::getAcquiredSwapchainImageIndex() const
{
	return this->acquiredSwapchainImageIndex;
}

void VulkanRenderBackend::setClock(std::function<int64_t()> getNanoseconds)
{
	if (!getNanoseconds)
	{
		getNanoseconds = []()
		{
			return static_cast<int64_t>(
			    std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count());
		};
	}

	this->getNanoseconds = std::move(getNanoseconds);
}

int VulkanRenderBackend::getStaleSwapchainCount() const
{
	return this->staleSwapchainCount;
}

vk::Device VulkanRenderBackend::getDevice() const
{
	return this->device;
}

vk::PhysicalDevice VulkanRenderBackend::getPhysicalDevice() const
{
	return this->physicalDevice;
}

uint32_t VulkanRenderBackend::getGraphicsQueueFamilyIndex() const
{
	return this->graphicsQueueFamilyIndex;
}

vk::Extent2D VulkanRenderBackend::getSwapchainExtent() const
{
	return this->swapchainExtent;
}

int VulkanRenderBackend::getSwapchainImageCount() const
{
	return static_cast<int>(this->swapchainImages.size());
}

const vk::PhysicalDeviceProperties &VulkanRenderBackend::getPhysicalDeviceProperties() const
{
	return this->physicalDeviceProperties;
}

const std::vector<VulkanBufferTransferCommand> &VulkanRenderBackend::getBufferTransferCommands() const
{
	return this->bufferTransferCommands;
}

const std::vector<VulkanImageTransferCommand> &VulkanRenderBackend::getImageTransferCommands() const
{
	return this->imageTransferCommands;
}

int VulkanRenderBackend::getFreeCommandCount() const
{
	return static_cast<int>(this->freeCommands.size());
}

Span<const VulkanPipeline> VulkanRenderBackend::getGraphicsPipelines() const
{
	return this->graphicsPipelines;
}

Span<const vk::Framebuffer> VulkanRenderBackend::getUiFramebuffers() const
{
	return this->uiFramebuffers;
}

int VulkanRenderBackend::getConversionVertexPositionBufferID() const
{
	return this->conversionVertexPositionBufferID;
}

int VulkanRenderBackend::getConversionVertexAttributeBufferID() const
{
	return this->conversionVertexAttributeBufferID;
}

vk::Image VulkanRenderBackend::getDummyImage() const
{
	return this->dummyImage;
}

vk::ImageView VulkanRenderBackend::getDummyImageView() const
{
	return this->dummyImageView;
}

std::array<const VulkanHeapManager*, VulkanRenderBackend::HEAP_MANAGER_COUNT> VulkanRenderBackend::getHeapManagers() const
{
	return makeHeapManagerList(*this);
}

std::array<const VulkanBuffer*, VulkanRenderBackend::PER_FRAME_BUFFER_COUNT> VulkanRenderBackend::getPerFrameBuffers() const
{
	return makePerFrameBufferList(*this);
}
