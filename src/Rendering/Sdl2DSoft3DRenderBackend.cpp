#include <algorithm>
#include <cstdint>

#include "RenderContextSettings.h"
#include "RenderDrawCommandList.h"
#include "RenderFrameSettings.h"
#include "RenderInitSettings.h"
#include "Sdl2DSoft3DRenderBackend.h"
#include "Window.h"
#include "UI/UiDrawCommandList.h"

#include "debug/Debug.h"

namespace
{
	constexpr uint32_t TEXTURE_FORMAT = SDL_PIXELFORMAT_ABGR8888;

	// The renderer's drawable size when it is positive in both directions.
	bool hasPositiveOutputSize(SDL_Renderer *renderer)
	{
		int width = 0;
		int height = 0;
		return (SDL_GetRendererOutputSize(renderer, &width, &height) == 0) && (width > 0) && (height > 0);
	}

	// False after an error line when SDL can't describe the renderer.
	bool logRendererInfo(SDL_Renderer *renderer)
	{
		SDL_RendererInfo info;
		if (SDL_GetRendererInfo(renderer, &info) < 0)
		{
			DebugLogErrorFormat("Couldn't get SDL_RendererInfo (%s).", SDL_GetError());
			return false;
		}

		DebugLogFormat("Created SDL_Renderer with \"%s\" (flags: 0x%X).", info.name, info.flags);
		return true;
	}

	// Every texture made after this samples its nearest texel when stretched.
	void setNearestScaling()
	{
		if (SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest") != SDL_TRUE)
		{
			DebugLogWarningFormat("Couldn't set SDL rendering interpolation hint (%s).", SDL_GetError());
		}
	}
}

Sdl2DSoft3DRenderBackend::Sdl2DSoft3DRenderBackend()
	: Sdl2DSoft3DRenderBackend(SdlTextureApi::makeSystem()) { }

Sdl2DSoft3DRenderBackend::Sdl2DSoft3DRenderBackend(const SdlTextureApi &api)
	: uiRenderer(api), api(api)
{
	this->window = nullptr;
	this->renderer = nullptr;
	this->nativeTexture = nullptr;
	this->gameWorldTexture = nullptr;
	this->gameWorldWidth = 0;
	this->gameWorldHeight = 0;
}

Sdl2DSoft3DRenderBackend::~Sdl2DSoft3DRenderBackend()
{
	DebugAssert(this->window == nullptr);
	DebugAssert(this->renderer == nullptr);
	DebugAssert(this->nativeTexture == nullptr);
	DebugAssert(this->gameWorldTexture == nullptr);
}

bool Sdl2DSoft3DRenderBackend::initContext(const RenderContextSettings &settings)
{
	DebugAssert(settings.window != nullptr);
	this->window = settings.window;
	SDL_Window *sdlWindow = this->window->window;

	// Without a GPU (or with SDL's dummy video driver) there is no accelerated renderer at all; SDL's own
	// software renderer draws everything this backend needs.
	SDL_Renderer *accelerated = SDL_CreateRenderer(sdlWindow, -1, SDL_RENDERER_ACCELERATED);
	if (accelerated != nullptr)
	{
		if (!logRendererInfo(accelerated))
		{
			SDL_DestroyRenderer(accelerated);
			this->renderer = nullptr;
			DebugLogErrorFormat("Couldn't create SDL_Renderer (%s).", SDL_GetError());
			return false;
		}

		if (hasPositiveOutputSize(accelerated))
		{
			setNearestScaling();
			this->renderer = accelerated;
			return true;
		}

		DebugLogWarningFormat("Failed to init accelerated SDL_Renderer, trying software fallback (%s).", SDL_GetError());
		SDL_DestroyRenderer(accelerated);
	}
	else
	{
		DebugLogWarningFormat("Failed to init accelerated SDL_Renderer, trying software fallback (%s).", SDL_GetError());
	}

	SDL_Renderer *software = SDL_CreateRenderer(sdlWindow, -1, SDL_RENDERER_SOFTWARE);
	if (software == nullptr)
	{
		DebugLogErrorFormat("Couldn't create software fallback SDL_Renderer (%s).", SDL_GetError());
	}
	else if (!hasPositiveOutputSize(software))
	{
		DebugLogErrorFormat("Couldn't get software fallback SDL_Window dimensions (%s).", SDL_GetError());
		SDL_DestroyRenderer(software);
	}
	else
	{
		static_cast<void>(logRendererInfo(software));
		setNearestScaling();
		this->renderer = software;
		return true;
	}

	this->renderer = nullptr;
	DebugLogErrorFormat("Couldn't create SDL_Renderer (%s).", SDL_GetError());
	return false;
}

bool Sdl2DSoft3DRenderBackend::initRendering(const RenderInitSettings &settings)
{
	const Int2 pixelDims = this->window->getPixelDimensions();
	this->nativeTexture = this->api.createTexture(this->renderer, TEXTURE_FORMAT, SDL_TEXTUREACCESS_TARGET, pixelDims.x, pixelDims.y);
	if (this->nativeTexture == nullptr)
	{
		DebugLogErrorFormat("Couldn't create SDL_Texture frame buffer (%s).", SDL_GetError());
		return false;
	}

	// The composed frame replaces the window's pixels outright, whatever its alpha.
	if (this->api.setBlendMode(this->nativeTexture, SDL_BLENDMODE_NONE) != 0)
	{
		DebugLogWarningFormat("Couldn't set frame buffer blend mode (%s).", SDL_GetError());
	}

	// Without it no frame with a scene could ever be drawn or presented.
	this->gameWorldTexture = this->api.createTexture(this->renderer, TEXTURE_FORMAT, SDL_TEXTUREACCESS_STREAMING,
		settings.internalWidth, settings.internalHeight);
	if (this->gameWorldTexture == nullptr)
	{
		DebugLogErrorFormat("Couldn't create game world texture with dimensions %dx%d (%s).",
			settings.internalWidth, settings.internalHeight, SDL_GetError());
		return false;
	}

	this->gameWorldWidth = settings.internalWidth;
	this->gameWorldHeight = settings.internalHeight;

	SDL_Renderer *windowRenderer = SDL_GetRenderer(this->window->window);
	if (windowRenderer == nullptr)
	{
		DebugLogError("Couldn't get SDL_Renderer from window.");
	}

	this->uiRenderer.init(windowRenderer);
	if (!this->softwareRenderer.init(settings.internalWidth, settings.internalHeight, settings.renderThreadsMode))
	{
		DebugLogError("Couldn't start the software renderer's threads.");
		return false;
	}

	return true;
}

void Sdl2DSoft3DRenderBackend::shutdown()
{
	this->uiRenderer.shutdown();
	this->softwareRenderer.shutdown();
	this->gameWorldLock.unlock(this->api);

	if (this->renderer != nullptr)
	{
		SDL_DestroyRenderer(this->renderer);
		this->renderer = nullptr;
		this->nativeTexture = nullptr;
		this->gameWorldTexture = nullptr;
	}

	this->gameWorldWidth = 0;
	this->gameWorldHeight = 0;
	this->window = nullptr;
}

bool Sdl2DSoft3DRenderBackend::recreateTargets(int windowWidth, int windowHeight, int internalWidth, int internalHeight,
	const char *nativeError, const char *gameWorldError)
{
	bool success = true;
	if (this->nativeTexture != nullptr)
	{
		this->api.destroyTexture(this->nativeTexture);
	}

	this->nativeTexture = this->api.createTexture(this->renderer, TEXTURE_FORMAT, SDL_TEXTUREACCESS_TARGET, windowWidth, windowHeight);
	if (this->nativeTexture == nullptr)
	{
		Debug::logError(__FILE__, __LINE__, Debug::stringFormat(nativeError, windowWidth, windowHeight, SDL_GetError()));
		success = false;
	}
	else if (this->api.setBlendMode(this->nativeTexture, SDL_BLENDMODE_NONE) != 0)
	{
		DebugLogWarningFormat("Couldn't set frame buffer blend mode (%s).", SDL_GetError());
	}

	if (this->gameWorldTexture != nullptr)
	{
		this->api.destroyTexture(this->gameWorldTexture);
	}

	this->gameWorldTexture = this->api.createTexture(this->renderer, TEXTURE_FORMAT, SDL_TEXTUREACCESS_STREAMING, internalWidth, internalHeight);
	if (this->gameWorldTexture == nullptr)
	{
		Debug::logError(__FILE__, __LINE__, Debug::stringFormat(gameWorldError, internalWidth, internalHeight, SDL_GetError()));
		this->gameWorldWidth = 0;
		this->gameWorldHeight = 0;
		success = false;
	}
	else
	{
		this->gameWorldWidth = internalWidth;
		this->gameWorldHeight = internalHeight;
	}

	this->softwareRenderer.resize(internalWidth, internalHeight);
	return success;
}

void Sdl2DSoft3DRenderBackend::resize(int windowWidth, int windowHeight, int sceneViewWidth, int sceneViewHeight,
	int internalWidth, int internalHeight)
{
	static_cast<void>(sceneViewWidth);
	static_cast<void>(sceneViewHeight);
	SDL_RenderSetLogicalSize(this->renderer, windowWidth, windowHeight);
	this->recreateTargets(windowWidth, windowHeight, internalWidth, internalHeight,
		"Couldn't recreate native frame buffer for window resize to %dx%d (%s).",
		"Couldn't recreate game world texture for internal resize to %dx%d (%s).");
}

void Sdl2DSoft3DRenderBackend::handleRenderTargetsReset(int windowWidth, int windowHeight, int sceneViewWidth, int sceneViewHeight,
	int internalWidth, int internalHeight)
{
	static_cast<void>(sceneViewWidth);
	static_cast<void>(sceneViewHeight);
	if (this->renderer == nullptr)
	{
		DebugLogError("Missing SDL_Renderer for render targets reset.");
		return;
	}

	this->recreateTargets(windowWidth, windowHeight, internalWidth, internalHeight,
		"Couldn't recreate native frame buffer for render targets reset to %dx%d (%s).",
		"Couldn't recreate game world texture for render targets reset to %dx%d (%s).");
}

RendererProfilerData2D Sdl2DSoft3DRenderBackend::getProfilerData2D() const
{
	return this->uiRenderer.getProfilerData();
}

RendererProfilerData3D Sdl2DSoft3DRenderBackend::getProfilerData3D() const
{
	RendererProfilerData3D data;
	data.width = this->softwareRenderer.paletteIndexBuffer.getWidth();
	data.height = this->softwareRenderer.paletteIndexBuffer.getHeight();
	const RasterizerFrame &frame = this->softwareRenderer.rasterizerFrame;
	data.threadCount = this->softwareRenderer.workerPool.getWorkerCount();
	data.drawCallCount = frame.totalDrawCallCount;
	data.presentedTriangleCount = frame.totalPresentedTriangleCount.load();
	data.objectTextureCount = this->softwareRenderer.getObjectTextureCount();
	data.objectTextureByteCount = this->softwareRenderer.getObjectTextureByteCount();
	data.materialCount = this->softwareRenderer.getMaterialCount();
	data.visibleLightCount = frame.visibleLightCount;
	data.coverageTestCount = frame.totalCoverageTests.load();
	data.depthTestCount = frame.totalDepthTests.load();
	data.colorWriteCount = frame.totalColorWrites.load();
	return data;
}

Surface Sdl2DSoft3DRenderBackend::getScreenshot() const
{
	if ((this->window == nullptr) || (this->renderer == nullptr))
	{
		DebugLogError("Couldn't take screenshot without an SDL_Renderer.");
		return Surface();
	}

	const Int2 pixelDims = this->window->getPixelDimensions();
	Surface surface = Surface::createWithFormat(pixelDims.x, pixelDims.y);
	if (!surface.isValid())
	{
		DebugLogErrorFormat("Couldn't create screenshot surface with dims %dx%d (%s).", pixelDims.x, pixelDims.y, SDL_GetError());
		return Surface();
	}

	// The window's own pixels are undefined once presented, so the frame is read from the native frame buffer,
	// which holds exactly what was copied to the window.
	SDL_Texture *previousTarget = SDL_GetRenderTarget(this->renderer);
	if (this->nativeTexture != nullptr)
	{
		SDL_SetRenderTarget(this->renderer, this->nativeTexture);
	}

	SDL_Surface *sdlSurface = surface.getSurface();
	const SDL_Rect rect = { 0, 0, pixelDims.x, pixelDims.y }; // Never more than the surface holds.
	if (SDL_RenderReadPixels(this->renderer, &rect, TEXTURE_FORMAT, sdlSurface->pixels, sdlSurface->pitch) != 0)
	{
		DebugLogErrorFormat("Couldn't apply SDL_RenderReadPixels() to screenshot (%s).", SDL_GetError());
	}

	SDL_SetRenderTarget(this->renderer, previousTarget);

	// The frame buffer keeps the palette's alpha (colour 0 is see-through), but the window shows every pixel opaque.
	for (int y = 0; y < pixelDims.y; y++)
	{
		uint32_t *row = reinterpret_cast<uint32_t *>(static_cast<uint8_t *>(sdlSurface->pixels) + (y * sdlSurface->pitch));
		std::for_each(row, row + pixelDims.x, [](uint32_t &pixel) { pixel |= 0xFF000000u; });
	}

	return surface;
}

int Sdl2DSoft3DRenderBackend::getBytesPerFloat() const
{
	return static_cast<int>(sizeof(double));
}

int Sdl2DSoft3DRenderBackend::createVertexPositionBuffer(int vertexCount, int componentsPerVertex, int bytesPerComponent)
{
	return this->softwareRenderer.createVertexPositionBuffer(vertexCount, componentsPerVertex, bytesPerComponent);
}

void Sdl2DSoft3DRenderBackend::freeVertexPositionBuffer(int id)
{
	this->softwareRenderer.freeVertexPositionBuffer(id);
}

LockedBuffer Sdl2DSoft3DRenderBackend::lockVertexPositionBuffer(int id)
{
	return this->softwareRenderer.lockVertexPositionBuffer(id);
}

void Sdl2DSoft3DRenderBackend::unlockVertexPositionBuffer(int id)
{
	// A locked view is the buffer's own memory.
	static_cast<void>(id);
}

int Sdl2DSoft3DRenderBackend::createVertexAttributeBuffer(int vertexCount, int componentsPerVertex, int bytesPerComponent)
{
	return this->softwareRenderer.createVertexAttributeBuffer(vertexCount, componentsPerVertex, bytesPerComponent);
}

void Sdl2DSoft3DRenderBackend::freeVertexAttributeBuffer(int id)
{
	this->softwareRenderer.freeVertexAttributeBuffer(id);
}

LockedBuffer Sdl2DSoft3DRenderBackend::lockVertexAttributeBuffer(int id)
{
	return this->softwareRenderer.lockVertexAttributeBuffer(id);
}

void Sdl2DSoft3DRenderBackend::unlockVertexAttributeBuffer(int id)
{
	static_cast<void>(id);
}

int Sdl2DSoft3DRenderBackend::createIndexBuffer(int indexCount, int bytesPerIndex)
{
	return this->softwareRenderer.createIndexBuffer(indexCount, bytesPerIndex);
}

void Sdl2DSoft3DRenderBackend::freeIndexBuffer(int id)
{
	this->softwareRenderer.freeIndexBuffer(id);
}

LockedBuffer Sdl2DSoft3DRenderBackend::lockIndexBuffer(int id)
{
	return this->softwareRenderer.lockIndexBuffer(id);
}

void Sdl2DSoft3DRenderBackend::unlockIndexBuffer(int id)
{
	static_cast<void>(id);
}

int Sdl2DSoft3DRenderBackend::createUniformBuffer(int elementCount, int bytesPerElement, int alignmentOfElement)
{
	return this->softwareRenderer.createUniformBuffer(elementCount, bytesPerElement, alignmentOfElement);
}

void Sdl2DSoft3DRenderBackend::freeUniformBuffer(int id)
{
	this->softwareRenderer.freeUniformBuffer(id);
}

LockedBuffer Sdl2DSoft3DRenderBackend::lockUniformBuffer(int id)
{
	return this->softwareRenderer.lockUniformBuffer(id);
}

LockedBuffer Sdl2DSoft3DRenderBackend::lockUniformBufferIndex(int id, int index)
{
	return this->softwareRenderer.lockUniformBufferIndex(id, index);
}

void Sdl2DSoft3DRenderBackend::unlockUniformBuffer(int id)
{
	static_cast<void>(id);
}

void Sdl2DSoft3DRenderBackend::unlockUniformBufferIndex(int id, int index)
{
	static_cast<void>(id);
	static_cast<void>(index);
}

int Sdl2DSoft3DRenderBackend::createObjectTexture(int width, int height, int bytesPerTexel)
{
	return this->softwareRenderer.createObjectTexture(width, height, bytesPerTexel);
}

void Sdl2DSoft3DRenderBackend::freeObjectTexture(int id)
{
	this->softwareRenderer.freeObjectTexture(id);
}

std::optional<Int2> Sdl2DSoft3DRenderBackend::tryGetObjectTextureDims(int id) const
{
	return this->softwareRenderer.tryGetObjectTextureDims(id);
}

LockedTexture Sdl2DSoft3DRenderBackend::lockObjectTexture(int id)
{
	return this->softwareRenderer.lockObjectTexture(id);
}

void Sdl2DSoft3DRenderBackend::unlockObjectTexture(int id)
{
	static_cast<void>(id);
}

int Sdl2DSoft3DRenderBackend::createUiTexture(int width, int height)
{
	return this->uiRenderer.createTexture(width, height);
}

void Sdl2DSoft3DRenderBackend::freeUiTexture(int id)
{
	this->uiRenderer.freeTexture(id);
}

std::optional<Int2> Sdl2DSoft3DRenderBackend::tryGetUiTextureDims(int id) const
{
	return this->uiRenderer.tryGetTextureDims(id);
}

LockedTexture Sdl2DSoft3DRenderBackend::lockUiTexture(int id)
{
	return this->uiRenderer.lockTexture(id);
}

void Sdl2DSoft3DRenderBackend::unlockUiTexture(int id)
{
	this->uiRenderer.unlockTexture(id);
}

int Sdl2DSoft3DRenderBackend::createMaterial(RenderMaterialKey key)
{
	return this->softwareRenderer.createMaterial(key);
}

void Sdl2DSoft3DRenderBackend::freeMaterial(int id)
{
	this->softwareRenderer.freeMaterial(id);
}

int Sdl2DSoft3DRenderBackend::createMaterialInstance()
{
	return this->softwareRenderer.createMaterialInstance();
}

void Sdl2DSoft3DRenderBackend::freeMaterialInstance(int id)
{
	this->softwareRenderer.freeMaterialInstance(id);
}

void Sdl2DSoft3DRenderBackend::setMaterialInstanceMeshLightPercent(int id, double value)
{
	this->softwareRenderer.setMaterialInstanceMeshLightPercent(id, value);
}

void Sdl2DSoft3DRenderBackend::setMaterialInstanceTexCoordAnimPercent(int id, double value)
{
	this->softwareRenderer.setMaterialInstanceTexCoordAnimPercent(id, value);
}

void Sdl2DSoft3DRenderBackend::submitFrame(const RenderDrawCommandList &drawCommandList, const UiDrawCommandList &uiCommandList,
	const RenderCamera &camera, const RenderFrameSettings &frameSettings)
{
	SDL_SetRenderTarget(this->renderer, this->nativeTexture);
	const Color &clearColor = frameSettings.clearColor;
	SDL_SetRenderDrawColor(this->renderer, clearColor.r, clearColor.g, clearColor.b, clearColor.a);
	SDL_RenderClear(this->renderer);

	const Int2 pixelDims = this->window->getPixelDimensions();
	if (drawCommandList.entryCount > 0)
	{
		const bool isLocked = (this->gameWorldTexture != nullptr) &&
			this->gameWorldLock.lock(this->api, this->gameWorldTexture, this->gameWorldWidth, this->gameWorldHeight);
		if (!isLocked)
		{
			DebugLogErrorFormat("Couldn't lock game world texture for scene rendering (%s).",
				(this->gameWorldTexture != nullptr) ? SDL_GetError() : "no texture");

			// Nothing is presented; the window target is restored so that a resize between frames applies to it.
			SDL_SetRenderTarget(this->renderer, nullptr);
			return;
		}

		uint32_t *colorBuffer = reinterpret_cast<uint32_t*>(this->gameWorldLock.getTexels().get());
		this->softwareRenderer.submitFrame(drawCommandList, camera, frameSettings, colorBuffer);
		this->gameWorldLock.unlock(this->api);

		const Int2 sceneViewDims = Window::makeSceneViewDimensions(pixelDims, this->window->fullGameWindow);
		const SDL_Rect sceneViewRect = { 0, 0, sceneViewDims.x, sceneViewDims.y };
		SDL_RenderCopy(this->renderer, this->gameWorldTexture, nullptr, &sceneViewRect);
	}

	this->uiRenderer.draw(uiCommandList);

	SDL_SetRenderTarget(this->renderer, nullptr);
	SDL_RenderCopy(this->renderer, this->nativeTexture, nullptr, nullptr);
	SDL_RenderPresent(this->renderer);
}

const SoftwareRenderer &Sdl2DSoft3DRenderBackend::getSoftwareRenderer() const
{
	return this->softwareRenderer;
}
