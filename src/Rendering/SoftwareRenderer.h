#ifndef SOFTWARE_RENDERER_H
#define SOFTWARE_RENDERER_H

#include <cstdint>
#include <memory>
#include <optional>

#include "DrawCallCache.h"
#include "LockedBuffer.h"
#include "LockedTexture.h"
#include "RasterizerFrame.h"
#include "RasterizerWorkerPool.h"
#include "RenderMaterialKey.h"
#include "SoftwareIndexBuffer.h"
#include "SoftwareMaterial.h"
#include "SoftwareMaterialInstance.h"
#include "SoftwareObjectTexture.h"
#include "SoftwareUniformBuffer.h"
#include "SoftwareVertexAttributeBuffer.h"
#include "SoftwareVertexPositionBuffer.h"
#include "Math/Matrix4.h"
#include "Math/Vector2i.h"

#include "utilities/Buffer2D.h"
#include "utilities/KeyValuePool.h"
#include "utilities/ZeroedBuffer.h"

struct RenderCamera;
struct RenderDrawCall;
struct RenderDrawCommandList;
struct RenderFrameSettings;

// The 3D half of the software backend: the frame buffers at the internal render size and the 3D
// resources, all held in memory with every floating value a double. Resource IDs are pool keys; a lock of an
// ID that isn't live gives the empty view after an error line, and a free of one is only logged.
class SoftwareRenderer
{
private:
	// The current batch's draw calls before they are dealt out to the workers; written up to the batch's count.
	ZeroedBuffer<DrawCallCache> batchDrawCallCaches;
	ZeroedBuffer<Matrix4d> batchModels;

	// Fills the draw call's cache and model matrix, or refuses it with an error line when a resource is
	// missing or its indices name vertices outside its buffers (checked through the index buffer's range,
	// found again only after a lock).
	bool makeDrawCallCache(const RenderDrawCall &drawCall, DrawCallCache *outCache, Matrix4d *outModel);

	// Publishes up to MAX_VISIBLE_LIGHTS lights of the frame from the visible-lights buffer.
	void setVisibleLights(const RenderFrameSettings &frameSettings);
public:
	Buffer2D<uint8_t> paletteIndexBuffer;
	Buffer2D<double> depthBuffer; // +infinity is empty.

	KeyValuePool<int, SoftwareVertexPositionBuffer> vertexPositionBuffers;
	KeyValuePool<int, SoftwareVertexAttributeBuffer> vertexAttributeBuffers;
	KeyValuePool<int, SoftwareIndexBuffer> indexBuffers;
	KeyValuePool<int, SoftwareUniformBuffer> uniformBuffers;
	KeyValuePool<int, SoftwareObjectTexture> objectTextures;
	KeyValuePool<int, SoftwareMaterial> materials;
	KeyValuePool<int, SoftwareMaterialInstance> materialInstances;

	RasterizerFrame rasterizerFrame; // The last frame's state and profiler counts.
	RasterizerWorkerPool workerPool;
	int hardwareThreadCount; // What the render threads mode is a share of; 0 for the processor's thread count.

	SoftwareRenderer();
	~SoftwareRenderer();
	SoftwareRenderer(const SoftwareRenderer&) = delete;

	SoftwareRenderer &operator=(const SoftwareRenderer&) = delete;

	// Frame buffers at the internal render size, their contents left for the first frame to clear, and the
	// render threads. False after an error line when a thread can't start.
	bool init(int width, int height, int renderThreadsMode);

	// Stops the render threads and frees the frame buffers and every resource; IDs start again at 0.
	void shutdown();

	// Frame buffers at a new size: palette indices 0, depths +infinity; the workers' tiles follow.
	void resize(int width, int height);

	int createVertexPositionBuffer(int vertexCount, int componentsPerVertex, int bytesPerComponent);
	void freeVertexPositionBuffer(int id);
	LockedBuffer lockVertexPositionBuffer(int id);

	int createVertexAttributeBuffer(int vertexCount, int componentsPerVertex, int bytesPerComponent);
	void freeVertexAttributeBuffer(int id);
	LockedBuffer lockVertexAttributeBuffer(int id);

	int createIndexBuffer(int indexCount, int bytesPerIndex);
	void freeIndexBuffer(int id);
	LockedBuffer lockIndexBuffer(int id);

	int createUniformBuffer(int elementCount, int bytesPerElement, int alignmentOfElement);
	void freeUniformBuffer(int id);
	LockedBuffer lockUniformBuffer(int id);
	LockedBuffer lockUniformBufferIndex(int id, int index); // The empty view after an error line for an index outside the buffer.

	int createObjectTexture(int width, int height, int bytesPerTexel);
	void freeObjectTexture(int id);
	std::optional<Int2> tryGetObjectTextureDims(int id) const;
	LockedTexture lockObjectTexture(int id);

	int createMaterial(const RenderMaterialKey &key);
	void freeMaterial(int id);

	int createMaterialInstance();
	void freeMaterialInstance(int id);
	void setMaterialInstanceMeshLightPercent(int id, double percent);
	void setMaterialInstanceTexCoordAnimPercent(int id, double percent);

	int getObjectTextureCount() const;
	int64_t getObjectTextureByteCount() const;
	int getMaterialCount() const;

	// Draws the frame's draw calls into the palette-index, depth and colour buffers with the frame's render
	// threads, in batches of at most MAX_WORKER_DRAW_CALLS per span. The colour buffer has the frame buffers'
	// size in packed rows of 32-bit texels.
	void submitFrame(const RenderDrawCommandList &drawCommandList, const RenderCamera &camera,
		const RenderFrameSettings &frameSettings, uint32_t *colorBuffer);
};

#endif
