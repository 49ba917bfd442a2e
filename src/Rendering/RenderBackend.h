#ifndef RENDER_BACKEND_H
#define RENDER_BACKEND_H

#include <optional>

#include "LockedBuffer.h"
#include "LockedTexture.h"
#include "RenderMaterialKey.h"
#include "RendererProfilerData2D.h"
#include "RendererProfilerData3D.h"
#include "Math/Vector2i.h"
#include "UI/Surface.h"

struct RenderCamera;

struct RenderContextSettings;
struct RenderDrawCommandList;
struct RenderFrameSettings;
struct RenderInitSettings;
struct UiDrawCommandList;

// What every backend offers the renderer facade. Resources are int handles from one key-value pool per
// kind (kinds are separate number spaces; a freed handle is reused by the next create of its kind) and
// -1 means no resource.
//
// Conventions binding every backend:
// - A create returns -1 after an error line when it can't; it never throws.
// - A free of a handle that isn't allocated logs "Invalid key %d to free." and continues.
// - A lock of a handle that isn't allocated (-1 after a failed create, or a freed one) logs an error and
//   returns an invalid view; a lock that fails for a device reason returns an invalid view as well. An
//   invalid view is never followed by its unlock.
// - Everything runs on the main thread; locked views are not held across submitFrame.
//
// The order of the operations is the order of the virtual table and is kept.
class RenderBackend
{
public:
	virtual ~RenderBackend() = default;

	virtual bool initContext(const RenderContextSettings &settings) = 0;
	virtual bool initRendering(const RenderInitSettings &settings) = 0;
	virtual void shutdown() = 0;

	virtual void resize(int windowWidth, int windowHeight, int sceneViewWidth, int sceneViewHeight, int internalWidth, int internalHeight) = 0;
	virtual void handleRenderTargetsReset(int windowWidth, int windowHeight, int sceneViewWidth, int sceneViewHeight,
		int internalWidth, int internalHeight) = 0;

	virtual RendererProfilerData2D getProfilerData2D() const = 0;
	virtual RendererProfilerData3D getProfilerData3D() const = 0;
	virtual Surface getScreenshot() const = 0;

	// Width of vertex and uniform floats: 8 (doubles) or 4, constant for the backend's lifetime.
	virtual int getBytesPerFloat() const = 0;

	// Asserts vertexCount > 0, componentsPerVertex >= 2 and bytesPerComponent equal to the float width.
	virtual int createVertexPositionBuffer(int vertexCount, int componentsPerVertex, int bytesPerComponent) = 0;
	virtual void freeVertexPositionBuffer(int id) = 0;
	virtual LockedBuffer lockVertexPositionBuffer(int id) = 0;
	virtual void unlockVertexPositionBuffer(int id) = 0;

	// Normals (3 components) or texture coordinates (2 components); the same contract as positions.
	virtual int createVertexAttributeBuffer(int vertexCount, int componentsPerVertex, int bytesPerComponent) = 0;
	virtual void freeVertexAttributeBuffer(int id) = 0;
	virtual LockedBuffer lockVertexAttributeBuffer(int id) = 0;
	virtual void unlockVertexAttributeBuffer(int id) = 0;

	// Asserts indexCount > 0, a multiple of 3, and 4-byte indices.
	virtual int createIndexBuffer(int indexCount, int bytesPerIndex) = 0;
	virtual void freeIndexBuffer(int id) = 0;
	virtual LockedBuffer lockIndexBuffer(int id) = 0;
	virtual void unlockIndexBuffer(int id) = 0;

	// Asserts all three > 0. A lock's stride may exceed the element size (device alignment); locking one
	// index gives that element's bytes only.
	virtual int createUniformBuffer(int elementCount, int bytesPerElement, int alignmentOfElement) = 0;
	virtual void freeUniformBuffer(int id) = 0;
	virtual LockedBuffer lockUniformBuffer(int id) = 0;
	virtual LockedBuffer lockUniformBufferIndex(int id, int index) = 0;
	virtual void unlockUniformBuffer(int id) = 0;
	virtual void unlockUniformBufferIndex(int id, int index) = 0;

	// Asserts width, height and bytesPerTexel > 0. Dimensions are empty for a handle that isn't allocated.
	virtual int createObjectTexture(int width, int height, int bytesPerTexel) = 0;
	virtual void freeObjectTexture(int id) = 0;
	virtual std::optional<Int2> tryGetObjectTextureDims(int id) const = 0;
	virtual LockedTexture lockObjectTexture(int id) = 0;
	virtual void unlockObjectTexture(int id) = 0;

	// 32-bit texels, bytes r, g, b, a.
	virtual int createUiTexture(int width, int height) = 0;
	virtual void freeUiTexture(int id) = 0;
	virtual std::optional<Int2> tryGetUiTextureDims(int id) const = 0;
	virtual LockedTexture lockUiTexture(int id) = 0;
	virtual void unlockUiTexture(int id) = 0;

	// -1 when no pipeline serves the key or no handle is left.
	virtual int createMaterial(RenderMaterialKey key) = 0;
	virtual void freeMaterial(int id) = 0;

	// Both percents start at 0. Setting a percent on a handle that isn't allocated logs and continues.
	virtual int createMaterialInstance() = 0;
	virtual void freeMaterialInstance(int id) = 0;
	virtual void setMaterialInstanceMeshLightPercent(int id, double value) = 0;
	virtual void setMaterialInstanceTexCoordAnimPercent(int id, double value) = 0;

	// Draws the scene's draw calls in list order into the internal frame buffer, scales it into the
	// scene view, draws the UI over it and presents.
	virtual void submitFrame(const RenderDrawCommandList &drawCommandList, const UiDrawCommandList &uiCommandList,
		const RenderCamera &camera, const RenderFrameSettings &frameSettings) = 0;
};

#endif
