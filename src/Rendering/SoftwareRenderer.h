#ifndef SOFTWARE_RENDERER_H
#define SOFTWARE_RENDERER_H

#include <cstdint>
#include <optional>

#include "LockedBuffer.h"
#include "LockedTexture.h"
#include "RenderMaterialKey.h"
#include "SoftwareIndexBuffer.h"
#include "SoftwareMaterial.h"
#include "SoftwareMaterialInstance.h"
#include "SoftwareObjectTexture.h"
#include "SoftwareUniformBuffer.h"
#include "SoftwareVertexAttributeBuffer.h"
#include "SoftwareVertexPositionBuffer.h"
#include "Math/Vector2i.h"

#include "utilities/Buffer2D.h"
#include "utilities/KeyValuePool.h"

struct RenderCamera;
struct RenderDrawCommandList;
struct RenderFrameSettings;

// The 3D half of the software backend: the frame buffers at the internal render size and the 3D
// resources, all held in memory with every floating value a double. Resource IDs are pool keys; a lock or
// lookup of an ID that isn't live is fatal, a free of one is only logged.
class SoftwareRenderer
{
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

	SoftwareRenderer() = default;
	SoftwareRenderer(const SoftwareRenderer&) = delete;

	SoftwareRenderer &operator=(const SoftwareRenderer&) = delete;

	// Frame buffers at the internal render size; their contents are left for the first frame to clear.
	void init(int width, int height, int renderThreadsMode);

	// Frees the frame buffers and every resource; IDs start again at 0.
	void shutdown();

	// Frame buffers at a new size: palette indices 0, depths +infinity.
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

	// Draws the frame's draw calls into the palette-index, depth and colour buffers. The colour buffer has
	// the frame buffers' size in packed rows of 32-bit texels.
	void submitFrame(const RenderDrawCommandList &drawCommandList, const RenderCamera &camera,
		const RenderFrameSettings &frameSettings, uint32_t *colorBuffer);
};

#endif
