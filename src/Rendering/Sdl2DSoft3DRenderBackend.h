#ifndef SDL_2D_SOFT_3D_RENDER_BACKEND_H
#define SDL_2D_SOFT_3D_RENDER_BACKEND_H

#include "RenderBackend.h"
#include "SdlTextureApi.h"
#include "SdlTextureLock.h"
#include "SdlUiRenderer.h"
#include "SoftwareRenderer.h"

class Window;

// The backend that draws the UI with SDL's 2D renderer and the 3D scene with its own software rasterizer
// into a streaming texture, which is stretched into the window's scene view. Every frame is composed in a
// target texture of the window's pixel size (the native frame buffer), then copied to the window.
class Sdl2DSoft3DRenderBackend final : public RenderBackend
{
private:
	const Window *window; // Not owned.
	SDL_Renderer *renderer; // Owned; SDL frees its textures with it.
	SDL_Texture *nativeTexture; // ABGR8888 target, window pixel size.
	SDL_Texture *gameWorldTexture; // ABGR8888 streaming, internal render size; the rasterizer's colour buffer.
	SdlUiRenderer uiRenderer;
	SoftwareRenderer softwareRenderer;
	SdlTextureApi api;
	SdlTextureLock gameWorldLock;
	int gameWorldWidth, gameWorldHeight;

	bool recreateTargets(int windowWidth, int windowHeight, int internalWidth, int internalHeight, const char *nativeError,
		const char *gameWorldError);
public:
	Sdl2DSoft3DRenderBackend();
	explicit Sdl2DSoft3DRenderBackend(const SdlTextureApi &api);
	Sdl2DSoft3DRenderBackend(const Sdl2DSoft3DRenderBackend&) = delete;
	~Sdl2DSoft3DRenderBackend() override;

	Sdl2DSoft3DRenderBackend &operator=(const Sdl2DSoft3DRenderBackend&) = delete;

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

	// The 3D half, for inspection of its frame buffers and resources.
	const SoftwareRenderer &getSoftwareRenderer() const;
};

#endif
