#ifndef RENDERER_H
#define RENDERER_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "DitheringMode.h"
#include "LockedBuffer.h"
#include "LockedTexture.h"
#include "RenderBackend.h"
#include "RenderBackendType.h"
#include "RenderMaterialKey.h"
#include "RendererProfilerData2D.h"
#include "RendererProfilerData3D.h"
#include "Math/Color.h"
#include "Math/Matrix4.h"
#include "Math/Vector2i.h"
#include "UI/Surface.h"

#include "utilities/Span.h"

class Window;

struct RenderCamera;
struct RenderDrawCommandList;
struct RenderFrameSettings;
struct RenderLight;
struct UiDrawCommandList;

// The one object through which the program draws. It chooses and owns the render backend, sizes the
// internal 3D frame buffer from the window and the resolution scale, forwards the backend's operations
// and offers populate operations that lock a resource, copy the caller's data into it in the backend's
// number format and unlock it.
class Renderer
{
public:
	// Makes the backend of a type; null when the program has no such backend.
	using BackendFactory = std::function<std::unique_ptr<RenderBackend>(RenderBackendType)>;
private:
	Window *window;
	std::unique_ptr<RenderBackend> backend;
	std::function<double()> resolutionScaleFunc;
	BackendFactory backendFactory;

	// Of the last submitted frame; -1 counts and no time before the first.
	RendererProfilerData2D profilerData2D;
	RendererProfilerData3D profilerData3D;
	double frameSubmitSeconds;

	RenderBackend &getBackend() const;

	// wholeBuffer: the matrices must fill the buffer; otherwise they fill its first elements.
	void populateUniformBufferMatrix4sInternal(int id, Span<const Matrix4d> matrices, bool wholeBuffer);
public:
	Renderer();
	explicit Renderer(const BackendFactory &backendFactory);
	Renderer(const Renderer&) = delete;
	~Renderer();

	Renderer &operator=(const Renderer&) = delete;

	// The program's backends by type.
	static std::unique_ptr<RenderBackend> makeBackend(RenderBackendType type);

	// Internal frame buffer size for a window size and scale: the rounded product with its low three bits
	// cleared, at least 8.
	static Int2 makeInternalRenderDimensions(const Int2 &sceneViewDims, double resolutionScale);

	bool init(Window *window, RenderBackendType backendType, const std::function<double()> &resolutionScaleFunc,
		int renderThreadsMode, DitheringMode ditheringMode, bool enableValidationLayers, const std::string &dataFolderPath);

	bool isInited() const;

	// The sizes always come from the window; the arguments of resize are not used.
	void resize(int width, int height);
	void handleRenderTargetsReset();

	// Forwarded backend operations.
	RendererProfilerData2D getProfilerData2D() const;
	RendererProfilerData3D getProfilerData3D() const;
	Surface getScreenshot() const;
	int getBytesPerFloat() const;

	int createVertexPositionBuffer(int vertexCount, int componentsPerVertex, int bytesPerComponent);
	void freeVertexPositionBuffer(int id);
	LockedBuffer lockVertexPositionBuffer(int id);
	void unlockVertexPositionBuffer(int id);
	int createVertexAttributeBuffer(int vertexCount, int componentsPerVertex, int bytesPerComponent);
	void freeVertexAttributeBuffer(int id);
	LockedBuffer lockVertexAttributeBuffer(int id);
	void unlockVertexAttributeBuffer(int id);
	int createIndexBuffer(int indexCount, int bytesPerIndex);
	void freeIndexBuffer(int id);
	LockedBuffer lockIndexBuffer(int id);
	void unlockIndexBuffer(int id);
	int createUniformBuffer(int elementCount, int bytesPerElement, int alignmentOfElement);
	void freeUniformBuffer(int id);
	LockedBuffer lockUniformBuffer(int id);
	LockedBuffer lockUniformBufferIndex(int id, int index);
	void unlockUniformBuffer(int id);
	void unlockUniformBufferIndex(int id, int index);
	int createObjectTexture(int width, int height, int bytesPerTexel);
	void freeObjectTexture(int id);
	std::optional<Int2> tryGetObjectTextureDims(int id) const;
	LockedTexture lockObjectTexture(int id);
	void unlockObjectTexture(int id);
	int createUiTexture(int width, int height);
	void freeUiTexture(int id);
	std::optional<Int2> tryGetUiTextureDims(int id) const;
	LockedTexture lockUiTexture(int id);
	void unlockUiTexture(int id);
	int createMaterial(RenderMaterialKey key);
	void freeMaterial(int id);
	int createMaterialInstance();
	void freeMaterialInstance(int id);
	void setMaterialInstanceMeshLightPercent(int id, double value);
	void setMaterialInstanceTexCoordAnimPercent(int id, double value);

	// Lock, fill, unlock. A failed lock is logged and writes nothing; a size mismatch between source and
	// resource is fatal.
	void populateVertexPositionBuffer(int id, Span<const double> values);
	void populateVertexAttributeBuffer(int id, Span<const double> values);
	void populateIndexBuffer(int id, Span<const int> indices);
	void populateUniformBufferMatrix4s(int id, Span<const Matrix4d> matrices);
	// The first elements of a buffer that may hold more; the rest keep their contents.
	void populateUniformBufferFirstMatrix4s(int id, Span<const Matrix4d> matrices);
	void populateUniformBufferIndexMatrix4(int id, int index, const Matrix4d &matrix);
	// Five values per light in the backend's float width; false after an error line when the lock failed.
	bool populateUniformBufferLights(int id, Span<const RenderLight> lights);
	bool populateObjectTexture8Bit(int id, Span<const uint8_t> texels);
	// With a palette each source byte is an index into it; without, the source is 32-bit texels.
	bool populateUiTexture(int id, Span<const std::byte> texels, const std::array<Color, 256> *palette);

	// Submits the frame, then keeps the backend's profiler figures and the submission time.
	void submitFrame(const RenderDrawCommandList &drawCommandList, const UiDrawCommandList &uiCommandList,
		const RenderCamera &camera, const RenderFrameSettings &frameSettings);

	const RendererProfilerData2D &getLastFrameProfilerData2D() const;
	const RendererProfilerData3D &getLastFrameProfilerData3D() const;
	double getLastFrameSubmitSeconds() const;
};

#endif
