#include <algorithm>

#include "SDL_render.h"

#include "RecordingRenderBackend.h"
#include "Rendering/RenderCamera.h"
#include "Rendering/RenderDrawCommandList.h"
#include "Rendering/Renderer.h"
#include "Rendering/Window.h"
#include "UI/UiDrawCommandList.h"

#include "debug/Debug.h"

namespace TestKit
{
	namespace
	{
		int kindIndex(RecordingRenderBackend::ResourceKind kind)
		{
			return static_cast<int>(kind);
		}

		template <typename T> void freeFromPool(KeyValuePool<int, T> &pool, int id)
		{
			// The pool reports "Invalid key %d to free." itself.
			pool.free(id);
		}
	} // namespace

	RecordingRenderBackend::RecordingRenderBackend(int bytesPerFloat, int uniformAlignment, bool makeSdlRenderer)
	{
		DebugAssert((bytesPerFloat == 4) || (bytesPerFloat == 8));
		DebugAssert(uniformAlignment > 0);
		this->bytesPerFloat = bytesPerFloat;
		this->uniformAlignment = uniformAlignment;
		this->makeSdlRenderer = makeSdlRenderer;
		this->sdlRenderer = nullptr;
		this->calls = std::make_shared<std::vector<std::string>>();
	}

	RecordingRenderBackend::~RecordingRenderBackend()
	{
		this->record("destroyed");
		if (this->sdlRenderer != nullptr)
		{
			SDL_DestroyRenderer(this->sdlRenderer);
			this->sdlRenderer = nullptr;
		}
	}

	void RecordingRenderBackend::record(const std::string &call)
	{
		this->calls->push_back(call);
	}

	const std::vector<std::string> &RecordingRenderBackend::getCalls() const
	{
		return *this->calls;
	}

	std::shared_ptr<const std::vector<std::string>> RecordingRenderBackend::getSharedCalls() const
	{
		return this->calls;
	}

	void RecordingRenderBackend::clearCalls()
	{
		this->calls->clear();
	}

	int RecordingRenderBackend::getCount(ResourceKind kind) const
	{
		switch (kind)
		{
		case ResourceKind::VertexPositionBuffer:
			return this->vertexPositionBuffers.getCount();
		case ResourceKind::VertexAttributeBuffer:
			return this->vertexAttributeBuffers.getCount();
		case ResourceKind::IndexBuffer:
			return this->indexBuffers.getCount();
		case ResourceKind::UniformBuffer:
			return this->uniformBuffers.getCount();
		case ResourceKind::ObjectTexture:
			return this->objectTextures.getCount();
		case ResourceKind::UiTexture:
			return this->uiTextures.getCount();
		case ResourceKind::Material:
			return this->materials.getCount();
		case ResourceKind::MaterialInstance:
			return this->materialInstances.getCount();
		}

		return 0;
	}

	const RecordingRenderBackend::BufferRecord *RecordingRenderBackend::tryGetVertexPositionBuffer(int id) const
	{
		return this->vertexPositionBuffers.tryGet(id);
	}

	const RecordingRenderBackend::BufferRecord *RecordingRenderBackend::tryGetVertexAttributeBuffer(int id) const
	{
		return this->vertexAttributeBuffers.tryGet(id);
	}

	const RecordingRenderBackend::BufferRecord *RecordingRenderBackend::tryGetIndexBuffer(int id) const
	{
		return this->indexBuffers.tryGet(id);
	}

	const RecordingRenderBackend::BufferRecord *RecordingRenderBackend::tryGetUniformBuffer(int id) const
	{
		return this->uniformBuffers.tryGet(id);
	}

	const RecordingRenderBackend::TextureRecord *RecordingRenderBackend::tryGetObjectTexture(int id) const
	{
		return this->objectTextures.tryGet(id);
	}

	const RecordingRenderBackend::TextureRecord *RecordingRenderBackend::tryGetUiTexture(int id) const
	{
		return this->uiTextures.tryGet(id);
	}

	const RenderMaterialKey *RecordingRenderBackend::tryGetMaterial(int id) const
	{
		return this->materials.tryGet(id);
	}

	const RecordingRenderBackend::MaterialInstanceRecord *RecordingRenderBackend::tryGetMaterialInstance(int id) const
	{
		return this->materialInstances.tryGet(id);
	}

	bool RecordingRenderBackend::initContext(const RenderContextSettings &settings)
	{
		this->contextSettings = settings;
		if (this->failures.initContext)
		{
			this->record("initContext -> false");
			return false;
		}

		if (this->makeSdlRenderer && (settings.window != nullptr) && (settings.window->window != nullptr))
		{
			this->sdlRenderer = SDL_CreateRenderer(settings.window->window, -1, SDL_RENDERER_SOFTWARE);
			if (this->sdlRenderer == nullptr)
			{
				DebugLogErrorFormat("Couldn't create SDL_Renderer for recording backend (%s).", SDL_GetError());
				this->record("initContext -> false");
				return false;
			}
		}

		this->record("initContext -> true");
		return true;
	}

	bool RecordingRenderBackend::initRendering(const RenderInitSettings &settings)
	{
		this->initSettings = settings;
		const bool success = !this->failures.initRendering;
		this->record(
		    Debug::stringFormat("initRendering %dx%d -> %s", settings.internalWidth, settings.internalHeight, success ? "true" : "false"));
		return success;
	}

	void RecordingRenderBackend::shutdown()
	{
		this->record("shutdown");
		this->shutdownCount++;
		this->vertexPositionBuffers.clear();
		this->vertexAttributeBuffers.clear();
		this->indexBuffers.clear();
		this->uniformBuffers.clear();
		this->objectTextures.clear();
		this->uiTextures.clear();
		this->materials.clear();
		this->materialInstances.clear();
		if (this->sdlRenderer != nullptr)
		{
			SDL_DestroyRenderer(this->sdlRenderer);
			this->sdlRenderer = nullptr;
		}
	}

	void RecordingRenderBackend::resize(int windowWidth, int windowHeight, int sceneViewWidth, int sceneViewHeight, int internalWidth,
	                                    int internalHeight)
	{
		const int args[6] = { windowWidth, windowHeight, sceneViewWidth, sceneViewHeight, internalWidth, internalHeight };
		std::copy(std::begin(args), std::end(args), this->lastResizeArgs);
		this->record(Debug::stringFormat("resize %d %d %d %d %d %d", windowWidth, windowHeight, sceneViewWidth, sceneViewHeight,
		                                 internalWidth, internalHeight));
	}

	void RecordingRenderBackend::handleRenderTargetsReset(int windowWidth, int windowHeight, int sceneViewWidth, int sceneViewHeight,
	                                                      int internalWidth, int internalHeight)
	{
		const int args[6] = { windowWidth, windowHeight, sceneViewWidth, sceneViewHeight, internalWidth, internalHeight };
		std::copy(std::begin(args), std::end(args), this->lastResetArgs);
		this->record(Debug::stringFormat("handleRenderTargetsReset %d %d %d %d %d %d", windowWidth, windowHeight, sceneViewWidth,
		                                 sceneViewHeight, internalWidth, internalHeight));
	}

	RendererProfilerData2D RecordingRenderBackend::getProfilerData2D() const
	{
		return this->profilerData2D;
	}

	RendererProfilerData3D RecordingRenderBackend::getProfilerData3D() const
	{
		return this->profilerData3D;
	}

	Surface RecordingRenderBackend::getScreenshot() const
	{
		if (this->failures.screenshot)
		{
			return Surface();
		}

		int width = 0;
		int height = 0;
		if ((this->contextSettings.window != nullptr) && (this->sdlRenderer != nullptr))
		{
			SDL_GetRendererOutputSize(this->sdlRenderer, &width, &height);
		}

		return Surface::createWithFormat(std::max(width, 1), std::max(height, 1));
	}

	int RecordingRenderBackend::getBytesPerFloat() const
	{
		return this->bytesPerFloat;
	}

	int RecordingRenderBackend::createBuffer(ResourceKind kind, KeyValuePool<int, BufferRecord> &pool, const char *name, int elementCount,
	                                         int bytesPerElement, int bytesPerStride, int componentsPerVertex)
	{
		if (this->failures.creates[kindIndex(kind)])
		{
			DebugLogErrorFormat("Couldn't create %s.", name);
			this->record(Debug::stringFormat("create%s %d -> -1", name, elementCount));
			return -1;
		}

		const int id = pool.alloc();
		BufferRecord &buffer = pool.get(id);
		buffer.elementCount = elementCount;
		buffer.bytesPerElement = bytesPerElement;
		buffer.bytesPerStride = bytesPerStride;
		buffer.componentsPerVertex = componentsPerVertex;
		const int64_t byteCount = (elementCount > 0) ? ((static_cast<int64_t>(elementCount) - 1) * bytesPerStride) + bytesPerElement : 0;
		buffer.bytes.assign(static_cast<size_t>(byteCount), std::byte { 0 });
		this->record(Debug::stringFormat("create%s %d -> %d", name, elementCount, id));
		return id;
	}

	LockedBuffer RecordingRenderBackend::lockBuffer(ResourceKind kind, KeyValuePool<int, BufferRecord> &pool, const char *name, int id)
	{
		BufferRecord *buffer = pool.tryGet(id);
		if (buffer == nullptr)
		{
			DebugLogErrorFormat("Invalid %s %d to lock.", name, id);
			this->record(Debug::stringFormat("lock%s %d -> invalid", name, id));
			return LockedBuffer();
		}

		if (this->failures.locks[kindIndex(kind)])
		{
			this->record(Debug::stringFormat("lock%s %d -> invalid", name, id));
			return LockedBuffer();
		}

		buffer->isLocked = true;
		this->record(Debug::stringFormat("lock%s %d", name, id));
		return LockedBuffer(Span<std::byte>(buffer->bytes.data(), static_cast<int>(buffer->bytes.size())), buffer->elementCount,
		                    buffer->bytesPerElement, buffer->bytesPerStride);
	}

	void RecordingRenderBackend::unlockBuffer(KeyValuePool<int, BufferRecord> &pool, const char *name, int id)
	{
		this->unlockBuffer(pool, name, id, Debug::stringFormat("unlock%s %d", name, id));
	}

	void RecordingRenderBackend::unlockBuffer(KeyValuePool<int, BufferRecord> &pool, const char *name, int id, const std::string &callText)
	{
		BufferRecord *buffer = pool.tryGet(id);
		if ((buffer == nullptr) || !buffer->isLocked)
		{
			DebugLogErrorFormat("Invalid %s %d to unlock.", name, id);
			this->record(callText + " -> invalid");
			return;
		}

		buffer->isLocked = false;
		buffer->unlockCount++;
		this->record(callText);
	}

	int RecordingRenderBackend::createTexture(ResourceKind kind, KeyValuePool<int, TextureRecord> &pool, const char *name, int width,
	                                          int height, int bytesPerTexel)
	{
		if (this->failures.creates[kindIndex(kind)])
		{
			DebugLogErrorFormat("Couldn't create %s.", name);
			this->record(Debug::stringFormat("create%s %dx%dx%d -> -1", name, width, height, bytesPerTexel));
			return -1;
		}

		const int id = pool.alloc();
		TextureRecord &texture = pool.get(id);
		texture.width = width;
		texture.height = height;
		texture.bytesPerTexel = bytesPerTexel;
		texture.texels.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * static_cast<size_t>(bytesPerTexel),
		                      std::byte { 0 });
		this->record(Debug::stringFormat("create%s %dx%dx%d -> %d", name, width, height, bytesPerTexel, id));
		return id;
	}

	LockedTexture RecordingRenderBackend::lockTexture(ResourceKind kind, KeyValuePool<int, TextureRecord> &pool, const char *name, int id)
	{
		TextureRecord *texture = pool.tryGet(id);
		if (texture == nullptr)
		{
			DebugLogErrorFormat("Invalid %s %d to lock.", name, id);
			this->record(Debug::stringFormat("lock%s %d -> invalid", name, id));
			return LockedTexture();
		}

		if (this->failures.locks[kindIndex(kind)])
		{
			this->record(Debug::stringFormat("lock%s %d -> invalid", name, id));
			return LockedTexture();
		}

		texture->isLocked = true;
		this->record(Debug::stringFormat("lock%s %d", name, id));
		return LockedTexture(Span<std::byte>(texture->texels.data(), static_cast<int>(texture->texels.size())), texture->width,
		                     texture->height, texture->bytesPerTexel);
	}

	void RecordingRenderBackend::unlockTexture(KeyValuePool<int, TextureRecord> &pool, const char *name, int id)
	{
		TextureRecord *texture = pool.tryGet(id);
		if ((texture == nullptr) || !texture->isLocked)
		{
			DebugLogErrorFormat("Invalid %s %d to unlock.", name, id);
			this->record(Debug::stringFormat("unlock%s %d -> invalid", name, id));
			return;
		}

		texture->isLocked = false;
		texture->unlockCount++;
		this->record(Debug::stringFormat("unlock%s %d", name, id));
	}

	int RecordingRenderBackend::createVertexPositionBuffer(int vertexCount, int componentsPerVertex, int bytesPerComponent)
	{
		DebugAssert(vertexCount > 0);
		DebugAssert(componentsPerVertex >= 2);
		DebugAssert(bytesPerComponent == this->bytesPerFloat);
		return this->createBuffer(ResourceKind::VertexPositionBuffer, this->vertexPositionBuffers, "VertexPositionBuffer",
		                          vertexCount * componentsPerVertex, bytesPerComponent, bytesPerComponent, componentsPerVertex);
	}

	void RecordingRenderBackend::freeVertexPositionBuffer(int id)
	{
		this->record(Debug::stringFormat("freeVertexPositionBuffer %d", id));
		freeFromPool(this->vertexPositionBuffers, id);
	}

	LockedBuffer RecordingRenderBackend::lockVertexPositionBuffer(int id)
	{
		return this->lockBuffer(ResourceKind::VertexPositionBuffer, this->vertexPositionBuffers, "VertexPositionBuffer", id);
	}

	void RecordingRenderBackend::unlockVertexPositionBuffer(int id)
	{
		this->unlockBuffer(this->vertexPositionBuffers, "VertexPositionBuffer", id);
	}

	int RecordingRenderBackend::createVertexAttributeBuffer(int vertexCount, int componentsPerVertex, int bytesPerComponent)
	{
		DebugAssert(vertexCount > 0);
		DebugAssert(componentsPerVertex >= 2);
		DebugAssert(bytesPerComponent == this->bytesPerFloat);
		return this->createBuffer(ResourceKind::VertexAttributeBuffer, this->vertexAttributeBuffers, "VertexAttributeBuffer",
		                          vertexCount * componentsPerVertex, bytesPerComponent, bytesPerComponent, componentsPerVertex);
	}

	void RecordingRenderBackend::freeVertexAttributeBuffer(int id)
	{
		this->record(Debug::stringFormat("freeVertexAttributeBuffer %d", id));
		freeFromPool(this->vertexAttributeBuffers, id);
	}

	LockedBuffer RecordingRenderBackend::lockVertexAttributeBuffer(int id)
	{
		return this->lockBuffer(ResourceKind::VertexAttributeBuffer, this->vertexAttributeBuffers, "VertexAttributeBuffer", id);
	}

	void RecordingRenderBackend::unlockVertexAttributeBuffer(int id)
	{
		this->unlockBuffer(this->vertexAttributeBuffers, "VertexAttributeBuffer", id);
	}

	int RecordingRenderBackend::createIndexBuffer(int indexCount, int bytesPerIndex)
	{
		DebugAssert(indexCount > 0);
		DebugAssert((indexCount % 3) == 0);
		DebugAssert(bytesPerIndex == sizeof(int32_t));
		return this->createBuffer(ResourceKind::IndexBuffer, this->indexBuffers, "IndexBuffer", indexCount, bytesPerIndex, bytesPerIndex,
		                          0);
	}

	void RecordingRenderBackend::freeIndexBuffer(int id)
	{
		this->record(Debug::stringFormat("freeIndexBuffer %d", id));
		freeFromPool(this->indexBuffers, id);
	}

	LockedBuffer RecordingRenderBackend::lockIndexBuffer(int id)
	{
		return this->lockBuffer(ResourceKind::IndexBuffer, this->indexBuffers, "IndexBuffer", id);
	}

	void RecordingRenderBackend::unlockIndexBuffer(int id)
	{
		this->unlockBuffer(this->indexBuffers, "IndexBuffer", id);
	}

	int RecordingRenderBackend::createUniformBuffer(int elementCount, int bytesPerElement, int alignmentOfElement)
	{
		DebugAssert(elementCount > 0);
		DebugAssert(bytesPerElement > 0);
		DebugAssert(alignmentOfElement > 0);
		const int alignment = std::max(alignmentOfElement, this->uniformAlignment);
		const int stride = ((bytesPerElement + alignment - 1) / alignment) * alignment;
		return this->createBuffer(ResourceKind::UniformBuffer, this->uniformBuffers, "UniformBuffer", elementCount, bytesPerElement, stride,
		                          0);
	}

	void RecordingRenderBackend::freeUniformBuffer(int id)
	{
		this->record(Debug::stringFormat("freeUniformBuffer %d", id));
		freeFromPool(this->uniformBuffers, id);
	}

	LockedBuffer RecordingRenderBackend::lockUniformBuffer(int id)
	{
		return this->lockBuffer(ResourceKind::UniformBuffer, this->uniformBuffers, "UniformBuffer", id);
	}

	LockedBuffer RecordingRenderBackend::lockUniformBufferIndex(int id, int index)
	{
		BufferRecord *buffer = this->uniformBuffers.tryGet(id);
		if ((buffer == nullptr) || (index < 0) || (index >= buffer->elementCount))
		{
			DebugLogErrorFormat("Invalid UniformBuffer %d index %d to lock.", id, index);
			this->record(Debug::stringFormat("lockUniformBufferIndex %d %d -> invalid", id, index));
			return LockedBuffer();
		}

		if (this->failures.locks[kindIndex(ResourceKind::UniformBuffer)])
		{
			this->record(Debug::stringFormat("lockUniformBufferIndex %d %d -> invalid", id, index));
			return LockedBuffer();
		}

		buffer->isLocked = true;
		this->record(Debug::stringFormat("lockUniformBufferIndex %d %d", id, index));
		std::byte *elementBytes = buffer->bytes.data() + (static_cast<size_t>(index) * static_cast<size_t>(buffer->bytesPerStride));
		return LockedBuffer(Span<std::byte>(elementBytes, buffer->bytesPerElement), 1, buffer->bytesPerElement, buffer->bytesPerStride);
	}

	void RecordingRenderBackend::unlockUniformBuffer(int id)
	{
		this->unlockBuffer(this->uniformBuffers, "UniformBuffer", id);
	}

	void RecordingRenderBackend::unlockUniformBufferIndex(int id, int index)
	{
		this->unlockBuffer(this->uniformBuffers, "UniformBuffer", id, Debug::stringFormat("unlockUniformBufferIndex %d %d", id, index));
	}

	int RecordingRenderBackend::createObjectTexture(int width, int height, int bytesPerTexel)
	{
		DebugAssert(width > 0);
		DebugAssert(height > 0);
		DebugAssert(bytesPerTexel > 0);
		return this->createTexture(ResourceKind::ObjectTexture, this->objectTextures, "ObjectTexture", width, height, bytesPerTexel);
	}

	void RecordingRenderBackend::freeObjectTexture(int id)
	{
		this->record(Debug::stringFormat("freeObjectTexture %d", id));
		freeFromPool(this->objectTextures, id);
	}

	std::optional<Int2> RecordingRenderBackend::tryGetObjectTextureDims(int id) const
	{
		const TextureRecord *texture = this->objectTextures.tryGet(id);
		return (texture != nullptr) ? std::optional<Int2>(Int2(texture->width, texture->height)) : std::nullopt;
	}

	LockedTexture RecordingRenderBackend::lockObjectTexture(int id)
	{
		return this->lockTexture(ResourceKind::ObjectTexture, this->objectTextures, "ObjectTexture", id);
	}

	void RecordingRenderBackend::unlockObjectTexture(int id)
	{
		this->unlockTexture(this->objectTextures, "ObjectTexture", id);
	}

	int RecordingRenderBackend::createUiTexture(int width, int height)
	{
		DebugAssert(width > 0);
		DebugAssert(height > 0);
		return this->createTexture(ResourceKind::UiTexture, this->uiTextures, "UiTexture", width, height, 4);
	}

	void RecordingRenderBackend::freeUiTexture(int id)
	{
		this->record(Debug::stringFormat("freeUiTexture %d", id));
		freeFromPool(this->uiTextures, id);
	}

	std::optional<Int2> RecordingRenderBackend::tryGetUiTextureDims(int id) const
	{
		const TextureRecord *texture = this->uiTextures.tryGet(id);
		return (texture != nullptr) ? std::optional<Int2>(Int2(texture->width, texture->height)) : std::nullopt;
	}

	LockedTexture RecordingRenderBackend::lockUiTexture(int id)
	{
		return this->lockTexture(ResourceKind::UiTexture, this->uiTextures, "UiTexture", id);
	}

	void RecordingRenderBackend::unlockUiTexture(int id)
	{
		this->unlockTexture(this->uiTextures, "UiTexture", id);
	}

	int RecordingRenderBackend::createMaterial(RenderMaterialKey key)
	{
		if (this->failures.creates[kindIndex(ResourceKind::Material)])
		{
			DebugLogError("Couldn't create Material.");
			this->record("createMaterial -> -1");
			return -1;
		}

		const int id = this->materials.alloc();
		this->materials.get(id) = key;
		this->record(Debug::stringFormat("createMaterial -> %d", id));
		return id;
	}

	void RecordingRenderBackend::freeMaterial(int id)
	{
		this->record(Debug::stringFormat("freeMaterial %d", id));
		freeFromPool(this->materials, id);
	}

	int RecordingRenderBackend::createMaterialInstance()
	{
		if (this->failures.creates[kindIndex(ResourceKind::MaterialInstance)])
		{
			DebugLogError("Couldn't create MaterialInstance.");
			this->record("createMaterialInstance -> -1");
			return -1;
		}

		const int id = this->materialInstances.alloc();
		this->record(Debug::stringFormat("createMaterialInstance -> %d", id));
		return id;
	}

	void RecordingRenderBackend::freeMaterialInstance(int id)
	{
		this->record(Debug::stringFormat("freeMaterialInstance %d", id));
		freeFromPool(this->materialInstances, id);
	}

	void RecordingRenderBackend::setMaterialInstanceMeshLightPercent(int id, double value)
	{
		this->record(Debug::stringFormat("setMaterialInstanceMeshLightPercent %d %.2f", id, value));
		MaterialInstanceRecord *instance = this->materialInstances.tryGet(id);
		if (instance == nullptr)
		{
			DebugLogErrorFormat("Missing material instance %d for updating mesh lighting percent to %.2f.", id, value);
			return;
		}

		instance->meshLightPercent = value;
	}

	void RecordingRenderBackend::setMaterialInstanceTexCoordAnimPercent(int id, double value)
	{
		this->record(Debug::stringFormat("setMaterialInstanceTexCoordAnimPercent %d %.2f", id, value));
		MaterialInstanceRecord *instance = this->materialInstances.tryGet(id);
		if (instance == nullptr)
		{
			DebugLogErrorFormat("Missing material instance %d for updating tex coord anim percent to %.2f.", id, value);
			return;
		}

		instance->texCoordAnimPercent = value;
	}

	void RecordingRenderBackend::submitFrame(const RenderDrawCommandList &drawCommandList, const UiDrawCommandList &uiCommandList,
	                                         const RenderCamera &camera, const RenderFrameSettings &frameSettings)
	{
		FrameRecord frame;
		frame.drawCommandEntryCount = drawCommandList.entryCount;
		frame.drawCallCount = drawCommandList.getTotalDrawCallCount();
		frame.uiElementCount = uiCommandList.getTotalElementCount();
		frame.cameraFovY = camera.fovY;
		frame.frameSettings = frameSettings;
		this->frames.push_back(frame);
		this->record(Debug::stringFormat("submitFrame %d %d", frame.drawCallCount, frame.uiElementCount));
	}

	bool initRecordingRenderer(Window &window, std::unique_ptr<Renderer> &renderer, RecordingRenderBackend *&backend, int windowWidth,
	                           int windowHeight)
	{
		if (!window.init(windowWidth, windowHeight, 0, 0, false, RenderBackendType::Sdl2DSoft3D))
		{
			return false;
		}

		renderer = std::make_unique<Renderer>(makeRecordingBackendFactory(backend));
		return renderer->init(
		    &window, RenderBackendType::Sdl2DSoft3D, []() { return 1.0; }, 0, DitheringMode::None, false, "data/");
	}
} // namespace TestKit
