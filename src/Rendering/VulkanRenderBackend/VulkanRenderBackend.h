#ifndef VULKAN_RENDER_BACKEND_H
#define VULKAN_RENDER_BACKEND_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "VulkanApi.h"
#include "VulkanBuffer.h"
#include "VulkanBufferTransferCommand.h"
#include "VulkanFragmentShader.h"
#include "VulkanFrameRecord.h"
#include "VulkanHeapManager.h"
#include "VulkanImageTransferCommand.h"
#include "VulkanLightBinGeometry.h"
#include "VulkanMaterial.h"
#include "VulkanMaterialInstance.h"
#include "VulkanPipeline.h"
#include "VulkanTexture.h"
#include "VulkanVertexShader.h"
#include "Rendering/RenderBackend.h"
#include "Rendering/RenderMaterialKey.h"
#include "Rendering/RendererProfilerData2D.h"
#include "Rendering/RendererProfilerData3D.h"
#include "Math/Color.h"
#include "Math/Vector2i.h"
#include "UI/RenderElement2D.h"

#include "utilities/Buffer.h"
#include "utilities/KeyValuePool.h"
#include "utilities/Span.h"

class Window;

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

	// How long frames wait before trying a failed rebuild again at the same sizes: a fault that passes (a
	// driver short of memory for a moment) is soon drawn over, and one that stays costs a rebuild a second.
	static constexpr int64_t REBUILD_RETRY_NANOSECONDS = 1000000000;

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
	vk::Extent2D requestedInternalExtent; // The last asked for, kept while a rebuild is pending.
	const Window *window; // Its drawable size is the swapchain's after the surface changed.
	bool needsRebuild; // The swapchain no longer fits the surface, or a resize stopped early.
	// The sizes of the last resize that stopped after error lines (window, scene view, internal) and its lines.
	// Frames try them again every retry interval, and new sizes at once; a retry that fails in the same words
	// writes nothing.
	std::optional<std::array<int, 6>> failedResizeSizes;
	std::string failedResizeLines;
	int64_t lastResizeNanoseconds; // When the last resize began, by getNanoseconds.
	int staleSwapchainCount; // Acquires and presents that found the swapchain suboptimal or out of date.
	std::function<int64_t()> getNanoseconds; // A steady clock; tests drive their own.
	vk::SwapchainKHR swapchain;
	vk::Format swapchainImageFormat;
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

	// Passes and framebuffers: scene framebuffer i draws into colour buffer i, UI framebuffer j into swapchain image j.
	vk::RenderPass sceneRenderPass, uiRenderPass;
	vk::Framebuffer sceneFramebuffers[COLOR_BUFFER_COUNT];
	Buffer<vk::Framebuffer> uiFramebuffers;

	// Commands.
	vk::CommandPool commandPool;
	vk::CommandBuffer commandBuffer;

	// Uploads recorded by the next frame, and releases run once a frame has completed.
	std::vector<VulkanBufferTransferCommand> bufferTransferCommands;
	std::vector<VulkanImageTransferCommand> imageTransferCommands;
	std::vector<std::function<void()>> freeCommands;

	// Shaders and descriptors. Global set i samples colour buffer i.
	Buffer<VulkanVertexShader> vertexShaders;
	Buffer<VulkanFragmentShader> fragmentShaders;
	vk::ShaderModule lightBinningComputeShaderModule, conversionFragmentShaderModule;
	vk::DescriptorPool generalDescriptorPool, transformDescriptorPool, materialDescriptorPool;
	vk::DescriptorSetLayout globalDescriptorSetLayout, lightDescriptorSetLayout, transformDescriptorSetLayout, materialDescriptorSetLayout,
		lightBinningDescriptorSetLayout, conversionDescriptorSetLayout, uiMaterialDescriptorSetLayout;
	vk::DescriptorSet globalDescriptorSets[COLOR_BUFFER_COUNT];
	vk::DescriptorSet lightDescriptorSet, lightBinningDescriptorSet, conversionDescriptorSet;

	// Each live UI texture's descriptor set, by ID kept in ascending order.
	std::vector<int> uiTextureDescriptorSetIDs;
	std::vector<vk::DescriptorSet> uiTextureDescriptorSets;

	// Pipelines, entry i of the graphics ones made for required pipeline i.
	Buffer<vk::PipelineLayout> graphicsPipelineLayouts;
	vk::PipelineLayout lightBinningPipelineLayout;
	Buffer<VulkanPipeline> graphicsPipelines;
	vk::Pipeline lightBinningPipeline, conversionPipeline;
	vk::Sampler textureSampler;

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

	// Resources by ID.
	KeyValuePool<int, VulkanBuffer> vertexPositionBufferPool, vertexAttributeBufferPool, indexBufferPool, uniformBufferPool;
	KeyValuePool<int, VulkanTexture> objectTexturePool, uiTexturePool;
	KeyValuePool<int, VulkanMaterial> materialPool;
	KeyValuePool<int, VulkanMaterialInstance> materialInstancePool;

	// The full-screen quad of the conversion and of every UI element.
	int conversionVertexPositionBufferID, conversionVertexAttributeBufferID;

	// Stands in for the second texture of a material with one.
	vk::Image dummyImage;
	vk::ImageView dummyImageView;

	// What the final pass of a frame draws over the swapchain image: the converted scene, then the UI.
	struct FinalPass
	{
		Color clearColor;
		int paletteTextureID = -1;
		bool drawScene = false;
		int colorBufferIndex = 0; // The colour buffer the conversion reads.
	};

	// The final pass of the last presented frame, with its own copy of the UI elements, drawn again by a
	// screenshot into an image of its own: a presented image belongs to the presentation engine, and copying
	// every frame out to host memory would cost a window-sized copy per frame. Black, with nothing on it,
	// until the first frame after a start or a rebuild.
	FinalPass presentedFinalPass;
	std::vector<RenderElement2D> presentedUiElements;

	// Results of the last completed frame.
	RendererProfilerData2D profilerData2D;
	RendererProfilerData3D profilerData3D;
	uint32_t acquiredSwapchainImageIndex;
	VulkanFrameRecord lastFrameRecord;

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
	// The resize suffix (" for resize to WxH") ends the error lines of a rebuild; start-up passes none.
	bool initRenderTargets(const std::string &resizeSuffix = std::string());
	bool initRenderPasses();
	bool initFramebuffers(const std::string &resizeSuffix = std::string());
	bool initCommands();
	bool initShaders(const RenderInitSettings &settings);
	bool initDescriptorPools();
	bool initDescriptorSetLayouts();
	bool initDescriptorSets();
	bool initPipelines();
	bool initTextureSampler();
	bool initSemaphores();
	bool initHeapManagers();
	bool initPerFrameBuffers();
	bool initConversionQuad();
	bool initDummyImage();

	// The body of resize: everything sized by the window or the internal size, made again for these sizes.
	void rebuildSizedObjects(int windowWidth, int windowHeight, int sceneViewWidth, int sceneViewHeight, int internalWidth,
	                         int internalHeight);

	// The swapchain, its images and views for a window size held within the surface's limits.
	bool tryCreateSwapchain(int windowWidth, int windowHeight, const std::string &resizeSuffix);

	// The light-bin buffers for the internal size, and their release back to the storage heaps.
	bool tryCreateLightBinBuffers(const std::string &resizeSuffix);
	void releaseLightBinBuffers();

	// Everything whose size follows the window or the internal size, except the light-bin buffers. What a
	// screenshot draws goes back to an empty black frame.
	void destroySizedObjects();

	// A host-visible, coherent buffer for copies from the device, mapped; false after an error line with nothing left made.
	bool tryCreateReadbackBuffer(int byteCount, vk::Buffer *outBuffer, vk::DeviceMemory *outMemory, Span<std::byte> *outBytes) const;
	void destroyReadbackBuffer(vk::Buffer &buffer, vk::DeviceMemory &memory, Span<std::byte> &bytes) const;

	// A host-coherent uniform buffer in the uniform staging heaps.
	bool tryCreateHostCoherentBuffer(VulkanBuffer &buffer, int byteCount);

	// Records and submits one-time commands on the graphics queue and waits for them; false after an error line.
	bool trySubmitAndWait(const std::function<void(vk::CommandBuffer)> &recordCommands) const;

	// A staging buffer and device-local buffer pair in the kind's heaps, filled in for a new ID of the pool.
	int createBuffer(KeyValuePool<int, VulkanBuffer> &pool, VulkanBufferType type, int64_t byteCount, vk::BufferUsageFlags usage,
		VulkanHeapManager &deviceLocalHeapManager, VulkanHeapManager &stagingHeapManager);

	// The two kinds of vertex buffer differ only in their pools and names.
	int createVertexBuffer(KeyValuePool<int, VulkanBuffer> &pool, VulkanBufferType type, int vertexCount, int componentsPerVertex,
		int bytesPerComponent, const char *kindName);
	void freeVertexBuffer(KeyValuePool<int, VulkanBuffer> &pool, int id);
	LockedBuffer lockVertexBuffer(KeyValuePool<int, VulkanBuffer> &pool, int id, const char *operationName);
	void unlockVertexBuffer(KeyValuePool<int, VulkanBuffer> &pool, int id, const char *operationName);

	// A device-local image with its view and a staging buffer of its texels in the kind's heaps, for a new ID of
	// the pool; -1 after error lines, the last naming the step that failed.
	int createTexture(KeyValuePool<int, VulkanTexture> &pool, int width, int height, int bytesPerTexel, vk::Format format,
		VulkanHeapManager &deviceLocalHeapManager, VulkanHeapManager &stagingHeapManager, const char *stagingErrorFormat);

	// The buffer of a live ID; null after an error line naming the operation otherwise.
	VulkanBuffer *tryGetLiveBuffer(KeyValuePool<int, VulkanBuffer> &pool, int id, const char *operationName);
	VulkanTexture *tryGetLiveTexture(KeyValuePool<int, VulkanTexture> &pool, int id, const char *operationName);

	// The whole staging contents go to the device-local buffer in the next frame.
	void queueBufferTransfer(const VulkanBuffer &buffer, int byteOffset, int byteCount, vk::PipelineStageFlags dstStages,
		vk::AccessFlags dstAccess);
	void queueImageTransfer(const VulkanTexture &texture);

	// Queues the release of a live ID's resources for the end of the next completed frame; a dead ID is refused
	// with the pool's error line, and so is one that the release finds freed in the meantime.
	template<typename ValueT>
	void queueFree(KeyValuePool<int, ValueT> &pool, int id, std::function<void()> &&release);
	void releaseBuffer(KeyValuePool<int, VulkanBuffer> &pool, int id, VulkanHeapManager &deviceLocalHeapManager,
		VulkanHeapManager &stagingHeapManager);
	void releaseTexture(KeyValuePool<int, VulkanTexture> &pool, int id, VulkanHeapManager &deviceLocalHeapManager,
		VulkanHeapManager &stagingHeapManager);
	void releaseMaterial(int id);

	// What a material of the key binds at set 3: texture 0, texture 1 (the dummy view when the key has one
	// texture) and the light-mode buffer of its lighting type. False after an error line when a texture it
	// names isn't live.
	struct MaterialBindings
	{
		std::array<vk::ImageView, RenderMaterialKey::MAX_TEXTURE_COUNT> textureViews;
		vk::Buffer lightModeBuffer;
	};

	bool tryMakeMaterialBindings(const RenderMaterialKey &key, MaterialBindings *outBindings) const;

	// Steps of submitFrame. The scene's per-frame data and descriptor sets, with the light copies appended to
	// the frame's transfers; false after an error line when a frame-settings resource isn't live, which
	// leaves the scene out.
	bool tryWriteSceneGlobals(const RenderCamera &camera, const RenderFrameSettings &frameSettings, int lightCount,
		const VulkanLightBinGeometry &lightBinGeometry, std::vector<VulkanBufferTransferCommand> &frameBufferTransfers);
	void recordTargetClears();
	void recordScenePasses(const RenderDrawCommandList &drawCommandList, int *outDrawCallCount, int *outTriangleCount);
	// The final pass into a framebuffer of a render pass compatible with the UI pass, noted in the record.
	void recordUiPass(vk::CommandBuffer commands, vk::RenderPass renderPass, vk::Framebuffer framebuffer,
		const UiDrawCommandList &uiCommandList, const FinalPass &finalPass, VulkanFrameRecord &record) const;
	void refreshProfilerData(int drawCallCount, int triangleCount, int lightCount);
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

	// Steps of a frame, recorded and run by submitFrame; tests drive them with a command buffer of their own.
	// Records the uploads queued since the last frame and empties the queues.
	void recordUploads(vk::CommandBuffer commandBuffer);
	// Runs the releases queued by frees, once the frame that may use the resources has completed.
	void runFreeCommands();

	// Look-ups: null for an ID that isn't live.
	const VulkanBuffer *tryGetVertexPositionBuffer(int id) const;
	const VulkanBuffer *tryGetVertexAttributeBuffer(int id) const;
	const VulkanBuffer *tryGetIndexBuffer(int id) const;
	const VulkanBuffer *tryGetUniformBuffer(int id) const;
	const VulkanTexture *tryGetObjectTexture(int id) const;
	const VulkanTexture *tryGetUiTexture(int id) const;
	const VulkanMaterial *tryGetMaterial(int id) const;
	const VulkanMaterialInstance *tryGetMaterialInstance(int id) const;
	// A UI texture's descriptor set, found by binary search; null for an ID without one.
	vk::DescriptorSet tryGetUiTextureDescriptorSet(int id) const;

	// Replaces the steady clock that paces rebuild retries; an empty function restores it.
	void setClock(std::function<int64_t()> getNanoseconds);

	// Inspection, for tests and tools.
	int getValidationMessageCount() const;
	const VulkanFrameRecord &getLastFrameRecord() const;
	// The palette indices of a colour buffer after a frame that drew the scene, rows from the top, copied out
	// through host-visible memory; empty after an error line, or when the last frame drew no scene.
	std::vector<uint8_t> readColorBuffer(int index);
	uint32_t getAcquiredSwapchainImageIndex() const;
	int getStaleSwapchainCount() const;
	vk::Device getDevice() const;
	vk::PhysicalDevice getPhysicalDevice() const;
	uint32_t getGraphicsQueueFamilyIndex() const;
	int getSwapchainImageCount() const;
	vk::Extent2D getSwapchainExtent() const;
	const vk::PhysicalDeviceProperties &getPhysicalDeviceProperties() const;
	const std::vector<VulkanBufferTransferCommand> &getBufferTransferCommands() const;
	const std::vector<VulkanImageTransferCommand> &getImageTransferCommands() const;
	int getFreeCommandCount() const;
	Span<const VulkanPipeline> getGraphicsPipelines() const;
	Span<const vk::Framebuffer> getUiFramebuffers() const;
	int getConversionVertexPositionBufferID() const;
	int getConversionVertexAttributeBufferID() const;
	vk::Image getDummyImage() const;
	vk::ImageView getDummyImageView() const;
	// In member order: device-local then staging for vertex, index, uniform and storage buffers, object and UI textures.
	std::array<const VulkanHeapManager*, HEAP_MANAGER_COUNT> getHeapManagers() const;
	// In member order, camera first, per-mesh light mode last.
	std::array<const VulkanBuffer*, PER_FRAME_BUFFER_COUNT> getPerFrameBuffers() const;
};

#endif
