#include "SDL_render.h"

#include "MemoryUiRenderBackend.h"
#include "Rendering/RenderContextSettings.h"
#include "Rendering/Window.h"

#include "debug/Debug.h"

MemoryUiRenderBackend::MemoryUiRenderBackend()
{
	this->sdlRenderer = nullptr;
}

MemoryUiRenderBackend::~MemoryUiRenderBackend()
{
	this->shutdown();
}

const MemoryUiRenderBackend::Texture *MemoryUiRenderBackend::tryGetUiTexture(int id) const
{
	return this->uiTextures.tryGet(id);
}

bool MemoryUiRenderBackend::initContext(const RenderContextSettings &settings)
{
	if ((settings.window != nullptr) && (settings.window->window != nullptr))
	{
		this->sdlRenderer = SDL_CreateRenderer(settings.window->window, -1, SDL_RENDERER_SOFTWARE);
		if (this->sdlRenderer == nullptr)
		{
			DebugLogErrorFormat("Couldn't create SDL_Renderer (%s).", SDL_GetError());
			return false;
		}
	}

	return true;
}

bool MemoryUiRenderBackend::initRendering(const RenderInitSettings&)
{
	return true;
}

void MemoryUiRenderBackend::shutdown()
{
	this->uiTextures.clear();
	this->uniformBufferRenderer.shutdown();
	if (this->sdlRenderer != nullptr)
	{
		SDL_DestroyRenderer(this->sdlRenderer);
		this->sdlRenderer = nullptr;
	}
}

void MemoryUiRenderBackend::resize(int, int, int, int, int, int) { }
void MemoryUiRenderBackend::handleRenderTargetsReset(int, int, int, int, int, int) { }
RendererProfilerData2D MemoryUiRenderBackend::getProfilerData2D() const { return RendererProfilerData2D(); }
RendererProfilerData3D MemoryUiRenderBackend::getProfilerData3D() const { return RendererProfilerData3D(); }
Surface MemoryUiRenderBackend::getScreenshot() const { return Surface(); }
int MemoryUiRenderBackend::getBytesPerFloat() const { return 8; }

// Nothing but UI textures and uniform buffers: every other create is refused and nothing else is ever locked.
int MemoryUiRenderBackend::createVertexPositionBuffer(int, int, int) { return -1; }
void MemoryUiRenderBackend::freeVertexPositionBuffer(int) { }
LockedBuffer MemoryUiRenderBackend::lockVertexPositionBuffer(int) { return LockedBuffer(); }
void MemoryUiRenderBackend::unlockVertexPositionBuffer(int) { }
int MemoryUiRenderBackend::createVertexAttributeBuffer(int, int, int) { return -1; }
void MemoryUiRenderBackend::freeVertexAttributeBuffer(int) { }
LockedBuffer MemoryUiRenderBackend::lockVertexAttributeBuffer(int) { return LockedBuffer(); }
void MemoryUiRenderBackend::unlockVertexAttributeBuffer(int) { }
int MemoryUiRenderBackend::createIndexBuffer(int, int) { return -1; }
void MemoryUiRenderBackend::freeIndexBuffer(int) { }
LockedBuffer MemoryUiRenderBackend::lockIndexBuffer(int) { return LockedBuffer(); }
void MemoryUiRenderBackend::unlockIndexBuffer(int) { }
int MemoryUiRenderBackend::createObjectTexture(int, int, int) { return -1; }
void MemoryUiRenderBackend::freeObjectTexture(int) { }
std::optional<Int2> MemoryUiRenderBackend::tryGetObjectTextureDims(int) const { return std::nullopt; }
LockedTexture MemoryUiRenderBackend::lockObjectTexture(int) { return LockedTexture(); }
void MemoryUiRenderBackend::unlockObjectTexture(int) { }

// The software renderer's own uniform buffers, in memory.
int MemoryUiRenderBackend::createUniformBuffer(int elementCount, int bytesPerElement, int alignmentOfElement)
{
	return this->uniformBufferRenderer.createUniformBuffer(elementCount, bytesPerElement, alignmentOfElement);
}

void MemoryUiRenderBackend::freeUniformBuffer(int id)
{
	this->uniformBufferRenderer.freeUniformBuffer(id);
}

LockedBuffer MemoryUiRenderBackend::lockUniformBuffer(int id)
{
	return this->uniformBufferRenderer.lockUniformBuffer(id);
}

LockedBuffer MemoryUiRenderBackend::lockUniformBufferIndex(int id, int index)
{
	return this->uniformBufferRenderer.lockUniformBufferIndex(id, index);
}

void MemoryUiRenderBackend::unlockUniformBuffer(int) {}
void MemoryUiRenderBackend::unlockUniformBufferIndex(int, int) {}

int MemoryUiRenderBackend::createUiTexture(int width, int height)
{
	DebugAssert(width > 0);
	DebugAssert(height > 0);
	const int id = this->uiTextures.alloc();
	Texture &texture = this->uiTextures.get(id);
	texture.width = width;
	texture.height = height;
	texture.texels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
	return id;
}

void MemoryUiRenderBackend::freeUiTexture(int id)
{
	this->uiTextures.free(id);
}

std::optional<Int2> MemoryUiRenderBackend::tryGetUiTextureDims(int id) const
{
	const Texture *texture = this->uiTextures.tryGet(id);
	return (texture != nullptr) ? std::optional<Int2>(Int2(texture->width, texture->height)) : std::nullopt;
}

LockedTexture MemoryUiRenderBackend::lockUiTexture(int id)
{
	Texture *texture = this->uiTextures.tryGet(id);
	if (texture == nullptr)
	{
		DebugLogErrorFormat("Invalid UI texture %d to lock.", id);
		return LockedTexture();
	}

	const int byteCount = static_cast<int>(texture->texels.size() * sizeof(uint32_t));
	return LockedTexture(Span<std::byte>(reinterpret_cast<std::byte*>(texture->texels.data()), byteCount), texture->width, texture->height, 4);
}

void MemoryUiRenderBackend::unlockUiTexture(int) { }

int MemoryUiRenderBackend::createMaterial(RenderMaterialKey) { return -1; }
void MemoryUiRenderBackend::freeMaterial(int) { }
int MemoryUiRenderBackend::createMaterialInstance() { return -1; }
void MemoryUiRenderBackend::freeMaterialInstance(int) { }
void MemoryUiRenderBackend::setMaterialInstanceMeshLightPercent(int, double) { }
void MemoryUiRenderBackend::setMaterialInstanceTexCoordAnimPercent(int, double) { }
void MemoryUiRenderBackend::submitFrame(const RenderDrawCommandList&, const UiDrawCommandList&, const RenderCamera&,
	const RenderFrameSettings&) { }
