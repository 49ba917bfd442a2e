#ifndef RECORDING_RENDER_BACKEND_H
#define RECORDING_RENDER_BACKEND_H

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "Rendering/RenderBackend.h"
#include "Rendering/RenderBackendType.h"
#include "Rendering/RenderContextSettings.h"
#include "Rendering/RenderFrameSettings.h"
#include "Rendering/RenderInitSettings.h"
#include "Rendering/RenderMaterialKey.h"

#include "utilities/KeyValuePool.h"

class Renderer;
class Window;

struct SDL_Renderer;

namespace TestKit
{
	// A render backend that keeps every resource in memory and records every call, for tests of the
	// renderer facade and of everything that draws through it. It keeps the whole backend contract
	// (handles from one key-value pool per kind, the create assertions, -1 for a failed create, refused
	// locks of unknown handles) and can be told to fail.
	class RecordingRenderBackend final : public RenderBackend
	{
	public:
		enum class ResourceKind
		{
			VertexPositionBuffer,
			VertexAttributeBuffer,
			IndexBuffer,
			UniformBuffer,
			ObjectTexture,
			UiTexture,
			Material,
			MaterialInstance
		};

		static constexpr int RESOURCE_KIND_COUNT = 8;

		struct BufferRecord
		{
			int elementCount = 0; // Floats of a vertex buffer, indices, or uniform elements.
			int bytesPerElement = 0;
			int bytesPerStride = 0;
			int componentsPerVertex = 0; // Vertex buffers only.
			std::vector<std::byte> bytes;
			bool isLocked = false;
			int unlockCount = 0;
		};

		struct TextureRecord
		{
			int width = 0;
			int height = 0;
			int bytesPerTexel = 0;
			std::vector<std::byte> texels;
			bool isLocked = false;
			int unlockCount = 0;
		};

		struct MaterialInstanceRecord
		{
			double meshLightPercent = 0.0;
			double texCoordAnimPercent = 0.0;
		};

		struct FrameRecord
		{
			int drawCommandEntryCount = 0;
			int drawCallCount = 0;
			int uiElementCount = 0;
			double cameraFovY = 0.0; // 0 for a camera that was never set up.
			RenderFrameSettings frameSettings;
		};

		// What the backend was told to do wrong.
		struct Failures
		{
			bool initContext = false;
			bool initRendering = false;
			bool creates[RESOURCE_KIND_COUNT] = {}; // Per kind: creates return -1.
			bool locks[RESOURCE_KIND_COUNT] = {};   // Per kind: locks of known handles return an invalid view.
			bool screenshot = false;                // getScreenshot gives an empty surface.
		};

	private:
		int bytesPerFloat;
		int uniformAlignment; // Device alignment of uniform elements; the stride is a multiple of it.
		bool makeSdlRenderer; // Gives the window an SDL renderer in initContext, as the software backend does.
		SDL_Renderer *sdlRenderer;

		KeyValuePool<int, BufferRecord> vertexPositionBuffers, vertexAttributeBuffers, indexBuffers, uniformBuffers;
		KeyValuePool<int, TextureRecord> objectTextures, uiTextures;
		KeyValuePool<int, RenderMaterialKey> materials;
		KeyValuePool<int, MaterialInstanceRecord> materialInstances;

		std::shared_ptr<std::vector<std::string>> calls; // Shared so that it outlives the backend.

		void record(const std::string &call);
		int createBuffer(ResourceKind kind, KeyValuePool<int, BufferRecord> &pool, const char *name, int elementCount, int bytesPerElement,
		                 int bytesPerStride, int componentsPerVertex);
		void freeResource(ResourceKind kind, const char *name, int id);
		LockedBuffer lockBuffer(ResourceKind kind, KeyValuePool<int, BufferRecord> &pool, const char *name, int id);
		void unlockBuffer(KeyValuePool<int, BufferRecord> &pool, const char *name, int id);
		void unlockBuffer(KeyValuePool<int, BufferRecord> &pool, const char *name, int id, const std::string &callText);
		int createTexture(ResourceKind kind, KeyValuePool<int, TextureRecord> &pool, const char *name, int width, int height,
		                  int bytesPerTexel);
		LockedTexture lockTexture(ResourceKind kind, KeyValuePool<int, TextureRecord> &pool, const char *name, int id);
		void unlockTexture(KeyValuePool<int, TextureRecord> &pool, const char *name, int id);

	public:
		Failures failures;

		// The settings of the last init calls, the arguments of the last resize and reset.
		RenderContextSettings contextSettings;
		RenderInitSettings initSettings;
		int lastResizeArgs[6] = { -1, -1, -1, -1, -1, -1 };
		int lastResetArgs[6] = { -1, -1, -1, -1, -1, -1 };
		std::vector<FrameRecord> frames;
		int shutdownCount = 0;

		// Figures returned by the profiler operations.
		RendererProfilerData2D profilerData2D;
		RendererProfilerData3D profilerData3D;

		// bytesPerFloat is 8 (as the software backend) or 4 (as the Vulkan backend).
		explicit RecordingRenderBackend(int bytesPerFloat = 8, int uniformAlignment = 1, bool makeSdlRenderer = true);
		~RecordingRenderBackend() override;

		// Every call so far, one line each, e.g. "createObjectTexture 2x2x1 -> 0", "lockObjectTexture 0 -> invalid".
		// The destructor adds "destroyed"; the shared log can be read after the owner destroyed the backend.
		const std::vector<std::string> &getCalls() const;
		std::shared_ptr<const std::vector<std::string>> getSharedCalls() const;
		void clearCalls();

		// Number of live resources of a kind.
		int getCount(ResourceKind kind) const;

		// Null for a handle that isn't allocated.
		const BufferRecord *tryGetVertexPositionBuffer(int id) const;
		const BufferRecord *tryGetVertexAttributeBuffer(int id) const;
		const BufferRecord *tryGetIndexBuffer(int id) const;
		const BufferRecord *tryGetUniformBuffer(int id) const;
		const TextureRecord *tryGetObjectTexture(int id) const;
		const TextureRecord *tryGetUiTexture(int id) const;
		const RenderMaterialKey *tryGetMaterial(int id) const;
		const MaterialInstanceRecord *tryGetMaterialInstance(int id) const;

		bool initContext(const RenderContextSettings &settings) override;
		bool initRendering(const RenderInitSettings &settings) override;
		void shutdown() override;
		void resize(int windowWidth, int windowHeight, int sceneViewWidth, int sceneViewHeight, int internalWidth,
		            int internalHeight) override;
		void handleRenderTargetsReset(int windowWidth, int windowHeight, int sceneViewWidth, int sceneViewHeight, int internalWidth,
		                              int internalHeight) override;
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
		void submitFrame(const RenderDrawCommandList &drawCommandList, const UiDrawCommandList &uiCommandList, const RenderCamera &camera,
		                 const RenderFrameSettings &frameSettings) override;
	};

	// A window on the test video driver (320 x 200 unless given) and a renderer over a recording backend in it, as UI
	// and scene tests draw with; `backend` is pointed at the renderer's backend. False when either fails.
	bool initRecordingRenderer(Window &window, std::unique_ptr<Renderer> &renderer, RecordingRenderBackend *&backend, int windowWidth = 320,
	                           int windowHeight = 200);

	// A renderer's backend factory making a default recording backend; `backend` is pointed at each one it makes
	// (the renderer owns them).
	inline auto makeRecordingBackendFactory(RecordingRenderBackend *&backend)
	{
		return [&backend](RenderBackendType)
		{
			auto recordingBackend = std::make_unique<RecordingRenderBackend>();
			backend = recordingBackend.get();
			return recordingBackend;
		};
	}
} // namespace TestKit

#endif
