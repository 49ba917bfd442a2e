#ifndef VULKAN_RENDER_BACKEND_H
#define VULKAN_RENDER_BACKEND_H

#include <array>
#include <cstdint>
#include <vector>

#include "VulkanApi.h"
#include "VulkanBuffer.h"
#include "VulkanBufferTransferCommand.h"
#include "VulkanHeapManager.h"
#include "VulkanImageTransferCommand.h"
#include "Rendering/RenderBackend.h"
#include "Math/Vector2i.h"

#include "utilities/Buffer.h"

// The backend that draws through Vulkan on the game window. The 3D scene goes at the internal size into one
// of two palette-index colour buffers with a shared depth buffer; a final pass converts it into the
// swapchain image under the UI. Buffers and textures live in device-memory heaps filled through staging
// memory, and exactly one frame is in flight. Nothing here throws, and no Vulkan or SDL failure ends the
// program: set-up fails with error lines and the owner calls shutdown.
class VulkanRenderBackend final : public RenderBackend
{
public:
	static constexpr int COLOR_BUFFER_COUNT = 2;
	static constexpr int HEAP_MANAGER_COUNT = 12;
	static constexpr int PER_FRAME_BUFFER_COUNT = 11;
private:
	// Context.
	vk::Instance instance;
	vk::DebugUtilsMessengerEXT debugMessenger; // With validation only.
	int validationMessageCount; // Validation messages over the backend's life.
	vk::SurfaceKHR surface;
	vk::PhysicalDevice physicalDevice;
	vk::PhysicalDeviceProperties physicalDeviceProperties;
	uint32_t graphicsQueueFamilyIndex, presentQueueFamilyIndex;
	vk::Device device;
	vk::Queue graphicsQueue, presentQueue;
	vk::Extent2D swapchainExtent;
	Int2 sceneViewExtent;
	vk::Extent2D internalExtent;
	vk::SwapchainKHR swapchain;
	std::vector<vk::Image> swapchainImages; // Owned by the swapchain.
	Buffer<vk::ImageView> swapchainImageViews;

	// Render targets: palette-index colour buffers and the depth buffer, each in its own allocation.
	vk::DeviceMemory colorBufferMemories[COLOR_BUFFER_COUNT];
	vk::Image colorBufferImages[COLOR_BUFFER_COUNT];
	vk::ImageView colorBufferImageViews[COLOR_BUFFER_COUNT];
	vk::Sampler colorBufferSampler;
	vk::DeviceMemory depthBufferMemory;
	vk::Image depthBufferImage;
	vk::ImageView depthBufferImageView;

	// Commands.
	vk::CommandPool commandPool;
	vk::CommandBuffer commandBuffer;

	// Uploads recorded by the next frame.
	std::vector<VulkanBufferTransferCommand> bufferTransferCommands;
	std::vector<VulkanImageTransferCommand> imageTransferCommands;

	// Frame semaphores.
	vk::Semaphore imageIsAvailableSemaphore, renderIsFinishedSemaphore;

	// Memory heaps, a device-local and a staging manager per kind.
	VulkanHeapManager vertexBufferDeviceLocalHeapManager, vertexBufferStagingHeapManager;
	VulkanHeapManager indexBufferDeviceLocalHeapManager, indexBufferStagingHeapManager;
	VulkanHeapManager uniformBufferDeviceLocalHeapManager, uniformBufferStagingHeapManager;
	VulkanHeapManager storageBufferDeviceLocalHeapManager, storageBufferStagingHeapManager;
	VulkanHeapManager objectTextureDeviceLocalHeapManager, objectTextureStagingHeapManager;
	VulkanHeapManager uiTextureDeviceLocalHeapManager, uiTextureStagingHeapManager;

	// Per-frame shader data. The host-coherent ones (camera, framebuffer dimensions, ambient light, screen-space
	// animation, horizon mirror, light bin dimensions) have no device-local twin.
	VulkanBuffer cameraBuffer;
	VulkanBuffer framebufferDimensionsBuffer;
	VulkanBuffer ambientLightBuffer;
	VulkanBuffer screenSpaceAnimBuffer;
	VulkanBuffer horizonMirrorBuffer;
	VulkanBuffer optimizedVisibleLightsBuffer;
	VulkanBuffer lightBinsBuffer;
	VulkanBuffer lightBinLightCountsBuffer;
	VulkanBuffer lightBinDimensionsBuffer;
	VulkanBuffer perPixelLightModeBuffer;
	VulkanBuffer perMeshLightModeBuffer;

	// The heap managers and per-frame buffers in member order, for this backend or a const one.
	template<typename BackendT>
	static auto makeHeapManagerList(BackendT &backend);
	template<typename BackendT>
	static auto makePerFrameBufferList(BackendT &backend);

	// The set-up stages of initRendering, in order; each logs its own error lines.
	bool initSurface(const RenderInitSettings &settings);
	bool initPhysicalDevice();
	bool initDevice();
	bool initSwapchain(const RenderInitSettings &settings);
	bool initRenderTargets(const RenderInitSettings &settings);
	bool initCommands();
	bool initSemaphores();
	bool initHeapManagers();
	bool initPerFrameBuffers();

	// A host-coherent uniform buffer in the uniform staging heaps.
	bool tryCreateHostCoherentBuffer(VulkanBuffer &buffer, int byteCount);
public:
	VulkanRenderBackend();
	VulkanRenderBackend(const VulkanRenderBackend&) = delete;
	~VulkanRenderBackend() override;

	VulkanRenderBackend &operator=(const VulkanRenderBackend&) = delete;

	bool initContext(const RenderContextSettings &settings) override;
	bool initRendering(const RenderInitSettings &settings) override;
	void shutdown() override;

	void resize(int windowWidth, int windowHeight, int sceneViewWidth, int sceneViewHeight, int internalWidth, int internalHeight) override;
	void handleRenderTargetsReset(int windowWidth, int windowHeight, int sceneViewWidth, int sceneViewHeight,
		int internalWidth, int internalHeight) override;

	RendererProfilerData2D getProfilerData2D() const override;
	RendererProfilerData3D getProfilerData3D() const override;
	Surface getScreenshot() const override;
	int getBytesPerFloat() const override;

	int createVertexPositionBuffer(int vertexCount, int componentsPerVertex, int bytesPerComponent) override;
	void freeVertexPositionBuffer(int id) override;
	LockedBuffer lockVertexPositionBuffer(int id) override;
	void unlockVertexPositionBuffer(int id) override;

	int createVertexAttributeBuffer(int vertexCount, int componentsPerVertex, int bytesPerComponent) override;
	void freeVertexAttributeBuffer(int id) override;
	LockedBuffer lockVertexAttributeBuffer(int id) override;
	void unlockVertexAttributeBuffer(int id) override;

	int createIndexBuffer(int indexCount, int bytesPerIndex) override;
	void freeIndexBuffer(int id) override;
	LockedBuffer lockIndexBuffer(int id) override;
	void unlockIndexBuffer(int id) override;

	int createUniformBuffer(int elementCount, int bytesPerElement, int alignmentOfElement) override;
	void freeUniformBuffer(int id) override;
	LockedBuffer lockUniformBuffer(int id) override;
	LockedBuffer lockUniformBufferIndex(int id, int index) override;
	void unlockUniformBuffer(int id) override;
	void unlockUniformBufferIndex(int id, int index) override;

	int createObjectTexture(int width, int height, int bytesPerTexel) override;
	void freeObjectTexture(int id) override;
	std::optional<Int2> tryGetObjectTextureDims(int id) const override;
	LockedTexture lockObjectTexture(int id) override;
	void unlockObjectTexture(int id) override;

	int createUiTexture(int width, int height) override;
	void freeUiTexture(int id) override;
	std::optional<Int2> tryGetUiTextureDims(int id) const override;
	LockedTexture lockUiTexture(int id) override;
	void unlockUiTexture(int id) override;

	int createMaterial(RenderMaterialKey key) override;
	void freeMaterial(int id) override;

	int createMaterialInstance() override;
	void freeMaterialInstance(int id) override;
	void setMaterialInstanceMeshLightPercent(int id, double value) override;
	void setMaterialInstanceTexCoordAnimPercent(int id, double value) override;

	void submitFrame(const RenderDrawCommandList &drawCommandList, const UiDrawCommandList &uiCommandList,
		const RenderCamera &camera, const RenderFrameSettings &frameSettings) override;

	// Inspection, for tests and tools.
	int getValidationMessageCount() const;
	vk::Device getDevice() const;
	vk::PhysicalDevice getPhysicalDevice() const;
	uint32_t getGraphicsQueueFamilyIndex() const;
	int getSwapchainImageCount() const;
	const std::vector<VulkanBufferTransferCommand> &getBufferTransferCommands() const;
	// In member order: device-local then staging for vertex, index, uniform and storage buffers, object and UI textures.
	std::array<const VulkanHeapManager*, HEAP_MANAGER_COUNT> getHeapManagers() const;
	// In member order, camera first, per-mesh light mode last.
	std::array<const VulkanBuffer*, PER_FRAME_BUFFER_COUNT> getPerFrameBuffers() const;
};

#endif
