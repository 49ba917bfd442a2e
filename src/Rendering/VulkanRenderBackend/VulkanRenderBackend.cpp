#include <algorithm>
#include <cstring>

#include "SDL_vulkan.h"

#include "VulkanLightBinGeometry.h"
#include "VulkanMemoryUtils.h"
#include "VulkanRenderBackend.h"
#include "VulkanSetupUtils.h"
#include "Rendering/RenderContextSettings.h"
#include "Rendering/RenderInitSettings.h"
#include "Rendering/Window.h"

#include "debug/Debug.h"

namespace
{
	constexpr vk::Format COLOR_BUFFER_FORMAT = vk::Format::eR8Uint; // A palette index per pixel.
	constexpr vk::Format DEPTH_BUFFER_FORMAT = vk::Format::eD32Sfloat;

	// Per bin of the light-bin buffers: 32 light indices, and the count of those in use.
	constexpr int BYTES_PER_LIGHT_BIN = 32 * sizeof(int32_t);
	constexpr int BYTES_PER_LIGHT_BIN_LIGHT_COUNT = sizeof(int32_t);

	void logNotBuilt(const char *operationName)
	{
		DebugLogErrorFormat("%s isn't built yet.", operationName);
	}

	// The stage messages of one render target.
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
		vk::DeviceMemory *memory, vk::Image *image, vk::ImageView *imageView)
	{
		const int width = static_cast<int>(extent.width);
		const int height = static_cast<int>(extent.height);

		// No memory type gives a size of 0, which can't be allocated.
		const vk::MemoryAllocateInfo allocateInfo = VulkanMemoryUtils::CreateImageMemoryAllocateInfo(device, width, height, format, usage,
			physicalDevice);
		if ((allocateInfo.allocationSize == 0) || !VulkanMemoryUtils::TryAllocateMemory(device, allocateInfo, memory))
		{
			DebugLogError(messages.allocate);
			return false;
		}

		if (!VulkanMemoryUtils::TryCreateImage(device, width, height, format, usage, queueFamilyIndex, image))
		{
			DebugLogError(messages.create);
			return false;
		}

		if (!VulkanMemoryUtils::TryBindImageToMemory(device, *image, *memory, 0))
		{
			DebugLogError(messages.bind);
			return false;
		}

		if (!VulkanSetupUtils::TryCreateImageView(device, format, aspectFlags, *image, imageView))
		{
			DebugLogError(messages.view);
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
	vk::SurfaceFormatKHR surfaceFormat;
	if (!VulkanSetupUtils::TryGetSurfaceFormat(this->physicalDevice, this->surface, &surfaceFormat))
	{
		DebugLogError("Couldn't get surface format for swapchain.");
		return false;
	}

	const vk::PresentModeKHR presentMode = VulkanSetupUtils::GetBestSwapchainPresentMode(this->physicalDevice, this->surface);

	vk::SurfaceCapabilitiesKHR capabilities;
	if (!VulkanSetupUtils::TryGetSurfaceCapabilities(this->physicalDevice, this->surface, &capabilities))
	{
		DebugLogError("Couldn't get surface capabilities for swapchain.");
		return false;
	}

	int drawableWidth = 0;
	int drawableHeight = 0;
	SDL_Vulkan_GetDrawableSize(settings.window->window, &drawableWidth, &drawableHeight);
	this->swapchainExtent = VulkanSetupUtils::MakeSwapchainExtent(capabilities, drawableWidth, drawableHeight);
	this->sceneViewExtent = settings.window->getSceneViewDimensions();

	if (!VulkanSetupUtils::TryCreateSwapchain(this->device, this->surface, surfaceFormat, presentMode, capabilities, this->swapchainExtent,
		this->graphicsQueueFamilyIndex, this->presentQueueFamilyIndex, &this->swapchain))
	{
		DebugLogError("Couldn't create swapchain.");
		return false;
	}

	// Nothing could ever be presented without an image.
	this->swapchainImages = VulkanSetupUtils::GetSwapchainImages(this->device, this->swapchain);
	if (this->swapchainImages.empty())
	{
		DebugLogError("Couldn't get swapchain images.");
		return false;
	}

	if (!VulkanSetupUtils::TryCreateSwapchainImageViews(this->device, makeSpan(this->swapchainImages), surfaceFormat,
		&this->swapchainImageViews))
	{
		DebugLogError("Couldn't create swapchain image views.");
		return false;
	}

	return true;
}

bool VulkanRenderBackend::initRenderTargets(const RenderInitSettings &settings)
{
	this->internalExtent = vk::Extent2D(static_cast<uint32_t>(settings.internalWidth), static_cast<uint32_t>(settings.internalHeight));

	constexpr RenderTargetMessages colorBufferMessages =
	{
		"Couldn't allocate color buffer image memory.",
		"Couldn't create color buffer image.",
		"Couldn't bind color buffer image to memory.",
		"Couldn't create color buffer image view."
	};

	const vk::ImageUsageFlags colorBufferUsage = vk::ImageUsageFlagBits::eTransferSrc | vk::ImageUsageFlagBits::eTransferDst |
		vk::ImageUsageFlagBits::eSampled | vk::ImageUsageFlagBits::eColorAttachment;
	for (int i = 0; i < COLOR_BUFFER_COUNT; i++)
	{
		if (!tryCreateRenderTarget(this->device, this->physicalDevice, this->graphicsQueueFamilyIndex, this->internalExtent,
			COLOR_BUFFER_FORMAT, colorBufferUsage, vk::ImageAspectFlagBits::eColor, colorBufferMessages, &this->colorBufferMemories[i],
			&this->colorBufferImages[i], &this->colorBufferImageViews[i]))
		{
			return false;
		}
	}

	if (!VulkanSetupUtils::TryCreateSampler(this->device, &this->colorBufferSampler))
	{
		DebugLogError("Couldn't create color buffer sampler.");
		return false;
	}

	constexpr RenderTargetMessages depthBufferMessages =
	{
		"Couldn't allocate depth buffer image memory.",
		"Couldn't create depth buffer image.",
		"Couldn't bind depth buffer image to memory.",
		"Couldn't create depth buffer image view."
	};

	const vk::ImageUsageFlags depthBufferUsage = vk::ImageUsageFlagBits::eTransferDst | vk::ImageUsageFlagBits::eDepthStencilAttachment;
	return tryCreateRenderTarget(this->device, this->physicalDevice, this->graphicsQueueFamilyIndex, this->internalExtent,
		DEPTH_BUFFER_FORMAT, depthBufferUsage, vk::ImageAspectFlagBits::eDepth, depthBufferMessages, &this->depthBufferMemory,
		&this->depthBufferImage, &this->depthBufferImageView);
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
	const vk::BufferUsageFlags vertexUsage = vk::BufferUsageFlagBits::eVertexBuffer | vk::BufferUsageFlagBits::eTransferDst;
	const vk::BufferUsageFlags indexUsage = vk::BufferUsageFlagBits::eIndexBuffer | vk::BufferUsageFlagBits::eTransferDst;
	const vk::BufferUsageFlags uniformUsage = vk::BufferUsageFlagBits::eUniformBuffer | vk::BufferUsageFlagBits::eTransferDst;
	const vk::BufferUsageFlags storageUsage = vk::BufferUsageFlagBits::eStorageBuffer | vk::BufferUsageFlagBits::eTransferDst;
	const vk::ImageUsageFlags textureUsage = vk::ImageUsageFlagBits::eTransferDst | vk::ImageUsageFlagBits::eSampled;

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
	const VulkanLightBinGeometry lightBinGeometry = VulkanLightBinGeometry::make(static_cast<int>(this->internalExtent.width),
		static_cast<int>(this->internalExtent.height));
	const int lightBinCount = lightBinGeometry.getBinCount();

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
		{ &this->lightBinsBuffer, lightBinCount * BYTES_PER_LIGHT_BIN, Placement::Storage, "Couldn't create light bins buffer." },
		{ &this->lightBinLightCountsBuffer, lightBinCount * BYTES_PER_LIGHT_BIN_LIGHT_COUNT, Placement::Storage,
			"Couldn't create light bin light counts buffer." },
		{ &this->lightBinDimensionsBuffer, 24, Placement::HostCoherent, "Couldn't create light bin dimensions buffer." },
		{ &this->perPixelLightModeBuffer, 4, Placement::Uniform, "Couldn't create per-pixel light mode buffer." },
		{ &this->perMeshLightModeBuffer, 4, Placement::Uniform, "Couldn't create per-mesh light mode buffer." }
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
				vk::BufferUsageFlagBits::eUniformBuffer, this->graphicsQueueFamilyIndex, this->uniformBufferDeviceLocalHeapManager,
				this->uniformBufferStagingHeapManager);
			break;
		case Placement::Storage:
			success = VulkanMemoryUtils::TryCreateBufferStagingAndDevice(this->device, *entry.buffer, entry.byteCount,
				vk::BufferUsageFlagBits::eStorageBuffer, this->graphicsQueueFamilyIndex, this->storageBufferDeviceLocalHeapManager,
				this->storageBufferStagingHeapManager);
			break;
		}

		if (!success)
		{
			DebugLogError(entry.errorMessage);
			return false;
		}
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

bool VulkanRenderBackend::initRendering(const RenderInitSettings &settings)
{
	DebugAssert(this->instance);
	DebugAssert(settings.window != nullptr);

	// Each stage runs only when all before it succeeded; shutdown releases what a failure leaves.
	return this->initSurface(settings) && this->initPhysicalDevice() && this->initDevice() && this->initSwapchain(settings) &&
		this->initRenderTargets(settings) && this->initCommands() && this->initSemaphores() && this->initHeapManagers() &&
		this->initPerFrameBuffers();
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

		auto perFrameBuffers = makePerFrameBufferList(*this);
		for (auto iter = perFrameBuffers.rbegin(); iter != perFrameBuffers.rend(); ++iter)
		{
			VulkanBuffer &buffer = **iter;
			destroyBuffer(this->device, buffer.deviceLocalBuffer);
			destroyBuffer(this->device, buffer.stagingBuffer);
			buffer.stagingHostMappedBytes = Span<std::byte>();
		}

		auto heapManagers = makeHeapManagerList(*this);
		for (auto iter = heapManagers.rbegin(); iter != heapManagers.rend(); ++iter)
		{
			(*iter)->freeAllocations();
		}

		destroySemaphore(this->device, this->renderIsFinishedSemaphore);
		destroySemaphore(this->device, this->imageIsAvailableSemaphore);

		this->imageTransferCommands.clear();
		this->bufferTransferCommands.clear();

		if (this->commandBuffer)
		{
			this->device.freeCommandBuffers(this->commandPool, this->commandBuffer);
			this->commandBuffer = nullptr;
		}

		if (this->commandPool)
		{
			this->device.destroyCommandPool(this->commandPool);
			this->commandPool = nullptr;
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

		this->internalExtent = vk::Extent2D();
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

void VulkanRenderBackend::resize(int, int, int, int, int, int)
{
	logNotBuilt("resize");
}

void VulkanRenderBackend::handleRenderTargetsReset(int, int, int, int, int, int)
{
	logNotBuilt("handleRenderTargetsReset");
}

RendererProfilerData2D VulkanRenderBackend::getProfilerData2D() const
{
	logNotBuilt("getProfilerData2D");
	return RendererProfilerData2D();
}

RendererProfilerData3D VulkanRenderBackend::getProfilerData3D() const
{
	logNotBuilt("getProfilerData3D");
	return RendererProfilerData3D();
}

Surface VulkanRenderBackend::getScreenshot() const
{
	logNotBuilt("getScreenshot");
	return Surface();
}

int VulkanRenderBackend::getBytesPerFloat() const
{
	// Shaders read 32-bit floats; the renderer narrows its doubles.
	return static_cast<int>(sizeof(float));
}

int VulkanRenderBackend::createVertexPositionBuffer(int, int, int)
{
	logNotBuilt("createVertexPositionBuffer");
	return -1;
}

void VulkanRenderBackend::freeVertexPositionBuffer(int)
{
	logNotBuilt("freeVertexPositionBuffer");
}

LockedBuffer VulkanRenderBackend::lockVertexPositionBuffer(int)
{
	logNotBuilt("lockVertexPositionBuffer");
	return LockedBuffer();
}

void VulkanRenderBackend::unlockVertexPositionBuffer(int)
{
	logNotBuilt("unlockVertexPositionBuffer");
}

int VulkanRenderBackend::createVertexAttributeBuffer(int, int, int)
{
	logNotBuilt("createVertexAttributeBuffer");
	return -1;
}

void VulkanRenderBackend::freeVertexAttributeBuffer(int)
{
	logNotBuilt("freeVertexAttributeBuffer");
}

LockedBuffer VulkanRenderBackend::lockVertexAttributeBuffer(int)
{
	logNotBuilt("lockVertexAttributeBuffer");
	return LockedBuffer();
}

void VulkanRenderBackend::unlockVertexAttributeBuffer(int)
{
	logNotBuilt("unlockVertexAttributeBuffer");
}

int VulkanRenderBackend::createIndexBuffer(int, int)
{
	logNotBuilt("createIndexBuffer");
	return -1;
}

void VulkanRenderBackend::freeIndexBuffer(int)
{
	logNotBuilt("freeIndexBuffer");
}

LockedBuffer VulkanRenderBackend::lockIndexBuffer(int)
{
	logNotBuilt("lockIndexBuffer");
	return LockedBuffer();
}

void VulkanRenderBackend::unlockIndexBuffer(int)
{
	logNotBuilt("unlockIndexBuffer");
}

int VulkanRenderBackend::createUniformBuffer(int, int, int)
{
	logNotBuilt("createUniformBuffer");
	return -1;
}

void VulkanRenderBackend::freeUniformBuffer(int)
{
	logNotBuilt("freeUniformBuffer");
}

LockedBuffer VulkanRenderBackend::lockUniformBuffer(int)
{
	logNotBuilt("lockUniformBuffer");
	return LockedBuffer();
}

LockedBuffer VulkanRenderBackend::lockUniformBufferIndex(int, int)
{
	logNotBuilt("lockUniformBufferIndex");
	return LockedBuffer();
}

void VulkanRenderBackend::unlockUniformBuffer(int)
{
	logNotBuilt("unlockUniformBuffer");
}

void VulkanRenderBackend::unlockUniformBufferIndex(int, int)
{
	logNotBuilt("unlockUniformBufferIndex");
}

int VulkanRenderBackend::createObjectTexture(int, int, int)
{
	logNotBuilt("createObjectTexture");
	return -1;
}

void VulkanRenderBackend::freeObjectTexture(int)
{
	logNotBuilt("freeObjectTexture");
}

std::optional<Int2> VulkanRenderBackend::tryGetObjectTextureDims(int) const
{
	logNotBuilt("tryGetObjectTextureDims");
	return std::nullopt;
}

LockedTexture VulkanRenderBackend::lockObjectTexture(int)
{
	logNotBuilt("lockObjectTexture");
	return LockedTexture();
}

void VulkanRenderBackend::unlockObjectTexture(int)
{
	logNotBuilt("unlockObjectTexture");
}

int VulkanRenderBackend::createUiTexture(int, int)
{
	logNotBuilt("createUiTexture");
	return -1;
}

void VulkanRenderBackend::freeUiTexture(int)
{
	logNotBuilt("freeUiTexture");
}

std::optional<Int2> VulkanRenderBackend::tryGetUiTextureDims(int) const
{
	logNotBuilt("tryGetUiTextureDims");
	return std::nullopt;
}

LockedTexture VulkanRenderBackend::lockUiTexture(int)
{
	logNotBuilt("lockUiTexture");
	return LockedTexture();
}

void VulkanRenderBackend::unlockUiTexture(int)
{
	logNotBuilt("unlockUiTexture");
}

int VulkanRenderBackend::createMaterial(RenderMaterialKey)
{
	logNotBuilt("createMaterial");
	return -1;
}

void VulkanRenderBackend::freeMaterial(int)
{
	logNotBuilt("freeMaterial");
}

int VulkanRenderBackend::createMaterialInstance()
{
	logNotBuilt("createMaterialInstance");
	return -1;
}

void VulkanRenderBackend::freeMaterialInstance(int)
{
	logNotBuilt("freeMaterialInstance");
}

void VulkanRenderBackend::setMaterialInstanceMeshLightPercent(int, double)
{
	logNotBuilt("setMaterialInstanceMeshLightPercent");
}

void VulkanRenderBackend::setMaterialInstanceTexCoordAnimPercent(int, double)
{
	logNotBuilt("setMaterialInstanceTexCoordAnimPercent");
}

void VulkanRenderBackend::submitFrame(const RenderDrawCommandList&, const UiDrawCommandList&, const RenderCamera&,
	const RenderFrameSettings&)
{
	logNotBuilt("submitFrame");
}

int VulkanRenderBackend::getValidationMessageCount() const
{
	return this->validationMessageCount;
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

int VulkanRenderBackend::getSwapchainImageCount() const
{
	return static_cast<int>(this->swapchainImages.size());
}

const std::vector<VulkanBufferTransferCommand> &VulkanRenderBackend::getBufferTransferCommands() const
{
	return this->bufferTransferCommands;
}

std::array<const VulkanHeapManager*, VulkanRenderBackend::HEAP_MANAGER_COUNT> VulkanRenderBackend::getHeapManagers() const
{
	return makeHeapManagerList(*this);
}

std::array<const VulkanBuffer*, VulkanRenderBackend::PER_FRAME_BUFFER_COUNT> VulkanRenderBackend::getPerFrameBuffers() const
{
	return makePerFrameBufferList(*this);
}
