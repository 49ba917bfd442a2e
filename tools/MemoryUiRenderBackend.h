#ifndef MEMORY_UI_RENDER_BACKEND_H
#define MEMORY_UI_RENDER_BACKEND_H

#include <cstdint>
#include <vector>

#include "Rendering/RenderBackend.h"
#include "Rendering/SoftwareRenderer.h"

#include "utilities/KeyValuePool.h"

struct SDL_Renderer;

// A render backend for tools that only need the UI and the world's bookkeeping: UI textures live in memory
// where the caller can read them back, and uniform buffers (the entities' transform slots) in memory too;
// every other resource is refused (-1 or an invalid lock). It gives the window an SDL software renderer so
// that the window can answer its size questions.
class MemoryUiRenderBackend final : public RenderBackend
{
public:
	struct Texture
	{
		int width = 0;
		int height = 0;
		std::vector<uint32_t> texels;
	};
private:
	KeyValuePool<int, Texture> uiTextures;
	SoftwareRenderer uniformBufferRenderer; // Never started: it only holds the uniform buffers.
	SDL_Renderer *sdlRenderer;
public:
	MemoryUiRenderBackend();
	~MemoryUiRenderBackend() override;

	// Null for a handle that isn't allocated.
	const Texture *tryGetUiTexture(int id) const;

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
};

#endif
