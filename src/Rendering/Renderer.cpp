#include <chrono>
#include <cmath>
#include <cstring>

#include "RenderContextSettings.h"
#include "RenderInitSettings.h"
#include "RenderLight.h"
#include "Renderer.h"
#include "Sdl2DSoft3DRenderBackend.h"
#include "VulkanRenderBackend/VulkanRenderBackend.h"
#include "Window.h"

#include "debug/Debug.h"

namespace
{
	constexpr int MATRIX4_ELEMENT_COUNT = 16;

	// Copies doubles into a locked vertex buffer in the backend's float width.
	void writeVertexValues(const LockedBuffer &lockedBuffer, Span<const double> values, int bytesPerFloat)
	{
		const int elementCount = values.getCount();
		if (bytesPerFloat == static_cast<int>(sizeof(double)))
		{
			const Span<double> dstDoubles = lockedBuffer.getDoubles();
			DebugAssert(elementCount == dstDoubles.getCount());
			std::copy(values.begin(), values.end(), dstDoubles.begin());
		}
		else
		{
			const Span<float> dstFloats = lockedBuffer.getFloats();
			DebugAssert(elementCount == dstFloats.getCount());
			for (int i = 0; i < elementCount; i++)
			{
				dstFloats[i] = static_cast<float>(values[i]);
			}
		}
	}

	void writeMatrixFloats(const Matrix4d &matrix, std::byte *dst)
	{
		// Column by column, the matrix's own order.
		const float values[MATRIX4_ELEMENT_COUNT] =
		{
			static_cast<float>(matrix.x.x), static_cast<float>(matrix.x.y), static_cast<float>(matrix.x.z), static_cast<float>(matrix.x.w),
			static_cast<float>(matrix.y.x), static_cast<float>(matrix.y.y), static_cast<float>(matrix.y.z), static_cast<float>(matrix.y.w),
			static_cast<float>(matrix.z.x), static_cast<float>(matrix.z.y), static_cast<float>(matrix.z.z), static_cast<float>(matrix.z.w),
			static_cast<float>(matrix.w.x), static_cast<float>(matrix.w.y), static_cast<float>(matrix.w.z), static_cast<float>(matrix.w.w)
		};

		std::memcpy(dst, values, sizeof(values));
	}
}

Renderer::Renderer()
	: Renderer(Renderer::makeBackend) { }

Renderer::Renderer(const BackendFactory &backendFactory)
	: backendFactory(backendFactory)
{
	this->window = nullptr;
	this->frameSubmitSeconds = 0.0;
}

Renderer::~Renderer()
{
	DebugLog("Closing.");
	if (this->backend != nullptr)
	{
		this->backend->shutdown();
		this->backend = nullptr;
	}

	this->window = nullptr;
	this->resolutionScaleFunc = nullptr;
}

std::unique_ptr<RenderBackend> Renderer::makeBackend(RenderBackendType type)
{
	// A missing backend fails start-up like one that can't start.
	switch (type)
	{
	case RenderBackendType::Vulkan:
		return std::make_unique<VulkanRenderBackend>();
	case RenderBackendType::Sdl2DSoft3D:
		return std::make_unique<Sdl2DSoft3DRenderBackend>();
	}

	return nullptr;
}

Int2 Renderer::makeInternalRenderDimensions(const Int2 &sceneViewDims, double resolutionScale)
{
	auto makeDimension = [resolutionScale](int size)
	{
		constexpr int minimum = 8;
		const double scaled = std::round(resolutionScale * static_cast<double>(size));
		if (!(scaled >= minimum))
		{
			return minimum;
		}

		const double maximum = static_cast<double>(INT32_MAX);
		const int dimension = static_cast<int>(std::min(scaled, maximum)) & ~7;
		return std::max(dimension, minimum);
	};

	return Int2(makeDimension(sceneViewDims.x), makeDimension(sceneViewDims.y));
}

RenderBackend &Renderer::getBackend() const
{
	DebugAssert(this->backend != nullptr);
	return *this->backend;
}

bool Renderer::init(Window *window, RenderBackendType backendType, const std::function<double()> &resolutionScaleFunc,
	int renderThreadsMode, DitheringMode ditheringMode, bool enableValidationLayers, const std::string &dataFolderPath)
{
	DebugLog("Initializing.");
	this->window = window;
	this->resolutionScaleFunc = resolutionScaleFunc;

	const int backendTypeValue = static_cast<int>(backendType);
	if ((backendType != RenderBackendType::Vulkan) && (backendType != RenderBackendType::Sdl2DSoft3D))
	{
		DebugLogErrorFormat("Unrecognized render backend %d.", backendTypeValue);
		return false;
	}

	this->backend = this->backendFactory ? this->backendFactory(backendType) : nullptr;

	RenderContextSettings contextSettings;
	contextSettings.init(window, enableValidationLayers);
	if ((this->backend == nullptr) || !this->backend->initContext(contextSettings))
	{
		DebugLogErrorFormat("Couldn't init render backend %d context.", backendTypeValue);
		if (this->backend != nullptr)
		{
			this->backend->shutdown();
			this->backend = nullptr;
		}

		return false;
	}

	const Int2 sceneViewDims = window->getSceneViewDimensions();
	const Int2 internalDims = Renderer::makeInternalRenderDimensions(sceneViewDims, this->resolutionScaleFunc());
	RenderInitSettings initSettings;
	initSettings.init(window, dataFolderPath, internalDims.x, internalDims.y, renderThreadsMode, ditheringMode);
	if (!this->backend->initRendering(initSettings))
	{
		DebugLogErrorFormat("Couldn't init render backend %d rendering.", backendTypeValue);
		this->backend->shutdown();
		this->backend = nullptr;
		return false;
	}

	return true;
}

bool Renderer::isInited() const
{
	return this->backend != nullptr;
}

void Renderer::resize(int width, int height)
{
	static_cast<void>(width);
	static_cast<void>(height);
	RenderBackend &backend = this->getBackend();
	const Int2 windowDims = this->window->getPixelDimensions();
	const Int2 sceneViewDims = Window::makeSceneViewDimensions(windowDims, this->window->fullGameWindow);
	const Int2 internalDims = Renderer::makeInternalRenderDimensions(sceneViewDims, this->resolutionScaleFunc());
	backend.resize(windowDims.x, windowDims.y, sceneViewDims.x, sceneViewDims.y, internalDims.x, internalDims.y);
}

void Renderer::handleRenderTargetsReset()
{
	RenderBackend &backend = this->getBackend();
	const Int2 windowDims = this->window->getPixelDimensions();
	const Int2 sceneViewDims = Window::makeSceneViewDimensions(windowDims, this->window->fullGameWindow);
	const Int2 internalDims = Renderer::makeInternalRenderDimensions(sceneViewDims, this->resolutionScaleFunc());
	backend.handleRenderTargetsReset(windowDims.x, windowDims.y, sceneViewDims.x, sceneViewDims.y,
		internalDims.x, internalDims.y);
}

RendererProfilerData2D Renderer::getProfilerData2D() const
{
	return this->getBackend().getProfilerData2D();
}

RendererProfilerData3D Renderer::getProfilerData3D() const
{
	return this->getBackend().getProfilerData3D();
}

Surface Renderer::getScreenshot() const
{
	return this->getBackend().getScreenshot();
}

int Renderer::getBytesPerFloat() const
{
	return this->getBackend().getBytesPerFloat();
}

int Renderer::createVertexPositionBuffer(int vertexCount, int componentsPerVertex, int bytesPerComponent)
{
	return this->getBackend().createVertexPositionBuffer(vertexCount, componentsPerVertex, bytesPerComponent);
}

void Renderer::freeVertexPositionBuffer(int id)
{
	this->getBackend().freeVertexPositionBuffer(id);
}

LockedBuffer Renderer::lockVertexPositionBuffer(int id)
{
	return this->getBackend().lockVertexPositionBuffer(id);
}

void Renderer::unlockVertexPositionBuffer(int id)
{
	this->getBackend().unlockVertexPositionBuffer(id);
}

int Renderer::createVertexAttributeBuffer(int vertexCount, int componentsPerVertex, int bytesPerComponent)
{
	return this->getBackend().createVertexAttributeBuffer(vertexCount, componentsPerVertex, bytesPerComponent);
}

void Renderer::freeVertexAttributeBuffer(int id)
{
	this->getBackend().freeVertexAttributeBuffer(id);
}

LockedBuffer Renderer::lockVertexAttributeBuffer(int id)
{
	return this->getBackend().lockVertexAttributeBuffer(id);
}

void Renderer::unlockVertexAttributeBuffer(int id)
{
	this->getBackend().unlockVertexAttributeBuffer(id);
}

int Renderer::createIndexBuffer(int indexCount, int bytesPerIndex)
{
	return this->getBackend().createIndexBuffer(indexCount, bytesPerIndex);
}

void Renderer::freeIndexBuffer(int id)
{
	this->getBackend().freeIndexBuffer(id);
}

LockedBuffer Renderer::lockIndexBuffer(int id)
{
	return this->getBackend().lockIndexBuffer(id);
}

void Renderer::unlockIndexBuffer(int id)
{
	this->getBackend().unlockIndexBuffer(id);
}

int Renderer::createUniformBuffer(int elementCount, int bytesPerElement, int alignmentOfElement)
{
	return this->getBackend().createUniformBuffer(elementCount, bytesPerElement, alignmentOfElement);
}

void Renderer::freeUniformBuffer(int id)
{
	this->getBackend().freeUniformBuffer(id);
}

LockedBuffer Renderer::lockUniformBuffer(int id)
{
	return this->getBackend().lockUniformBuffer(id);
}

LockedBuffer Renderer::lockUniformBufferIndex(int id, int index)
{
	return this->getBackend().lockUniformBufferIndex(id, index);
}

void Renderer::unlockUniformBuffer(int id)
{
	this->getBackend().unlockUniformBuffer(id);
}

void Renderer::unlockUniformBufferIndex(int id, int index)
{
	this->getBackend().unlockUniformBufferIndex(id, index);
}

int Renderer::createObjectTexture(int width, int height, int bytesPerTexel)
{
	return this->getBackend().createObjectTexture(width, height, bytesPerTexel);
}

void Renderer::freeObjectTexture(int id)
{
	this->getBackend().freeObjectTexture(id);
}

std::optional<Int2> Renderer::tryGetObjectTextureDims(int id) const
{
	return this->getBackend().tryGetObjectTextureDims(id);
}

LockedTexture Renderer::lockObjectTexture(int id)
{
	return this->getBackend().lockObjectTexture(id);
}

void Renderer::unlockObjectTexture(int id)
{
	this->getBackend().unlockObjectTexture(id);
}

int Renderer::createUiTexture(int width, int height)
{
	return this->getBackend().createUiTexture(width, height);
}

void Renderer::freeUiTexture(int id)
{
	this->getBackend().freeUiTexture(id);
}

std::optional<Int2> Renderer::tryGetUiTextureDims(int id) const
{
	return this->getBackend().tryGetUiTextureDims(id);
}

LockedTexture Renderer::lockUiTexture(int id)
{
	return this->getBackend().lockUiTexture(id);
}

void Renderer::unlockUiTexture(int id)
{
	this->getBackend().unlockUiTexture(id);
}

int Renderer::createMaterial(RenderMaterialKey key)
{
	return this->getBackend().createMaterial(key);
}

void Renderer::freeMaterial(int id)
{
	this->getBackend().freeMaterial(id);
}

int Renderer::createMaterialInstance()
{
	return this->getBackend().createMaterialInstance();
}

void Renderer::freeMaterialInstance(int id)
{
	this->getBackend().freeMaterialInstance(id);
}

void Renderer::setMaterialInstanceMeshLightPercent(int id, double value)
{
	this->getBackend().setMaterialInstanceMeshLightPercent(id, value);
}

void Renderer::setMaterialInstanceTexCoordAnimPercent(int id, double value)
{
	this->getBackend().setMaterialInstanceTexCoordAnimPercent(id, value);
}

void Renderer::populateVertexPositionBuffer(int id, Span<const double> values)
{
	RenderBackend &backend = this->getBackend();
	const LockedBuffer lockedBuffer = backend.lockVertexPositionBuffer(id);
	if (!lockedBuffer.isValid())
	{
		DebugLogErrorFormat("Couldn't lock vertex position buffer %d.", id);
		return;
	}

	writeVertexValues(lockedBuffer, values, backend.getBytesPerFloat());
	backend.unlockVertexPositionBuffer(id);
}

void Renderer::populateVertexAttributeBuffer(int id, Span<const double> values)
{
	RenderBackend &backend = this->getBackend();
	const LockedBuffer lockedBuffer = backend.lockVertexAttributeBuffer(id);
	if (!lockedBuffer.isValid())
	{
		DebugLogErrorFormat("Couldn't lock vertex attribute buffer %d.", id);
		return;
	}

	writeVertexValues(lockedBuffer, values, backend.getBytesPerFloat());
	backend.unlockVertexAttributeBuffer(id);
}

void Renderer::populateIndexBuffer(int id, Span<const int> indices)
{
	RenderBackend &backend = this->getBackend();
	const LockedBuffer lockedBuffer = backend.lockIndexBuffer(id);
	if (!lockedBuffer.isValid())
	{
		DebugLogErrorFormat("Couldn't lock index buffer %d.", id);
		return;
	}

	const Span<int> dstIndices = lockedBuffer.getInts();
	DebugAssert(indices.getCount() == dstIndices.getCount());
	std::copy(indices.begin(), indices.end(), dstIndices.begin());
	backend.unlockIndexBuffer(id);
}

void Renderer::populateUniformBufferMatrix4s(int id, Span<const Matrix4d> matrices)
{
	this->populateUniformBufferMatrix4sInternal(id, matrices, true);
}

void Renderer::populateUniformBufferFirstMatrix4s(int id, Span<const Matrix4d> matrices)
{
	this->populateUniformBufferMatrix4sInternal(id, matrices, false);
}

bool Renderer::populateUniformBufferLights(int id, Span<const RenderLight> lights)
{
	RenderBackend &backend = this->getBackend();
	const LockedBuffer lockedBuffer = backend.lockUniformBuffer(id);
	if (!lockedBuffer.isValid())
	{
		DebugLogErrorFormat("Couldn't lock uniform buffer %d.", id);
		return false;
	}

	if (backend.getBytesPerFloat() == static_cast<int>(sizeof(double)))
	{
		const Span<const std::byte> lightBytes(reinterpret_cast<const std::byte*>(lights.begin()),
			lights.getCount() * static_cast<int>(sizeof(RenderLight)));
		DebugAssert(lockedBuffer.isContiguous());
		DebugAssert(lightBytes.getCount() <= lockedBuffer.bytes.getCount());
		std::memcpy(lockedBuffer.bytes.begin(), lightBytes.begin(), static_cast<size_t>(lightBytes.getCount()));
	}
	else
	{
		constexpr int bytesPerLight = 5 * static_cast<int>(sizeof(float));
		const int64_t lastLightEnd = (lights.getCount() > 0) ?
			((static_cast<int64_t>(lights.getCount()) - 1) * lockedBuffer.bytesPerStride) + bytesPerLight : 0;
		DebugAssert(lastLightEnd <= lockedBuffer.bytes.getCount());
		for (int i = 0; i < lights.getCount(); i++)
		{
			const RenderLight &light = lights[i];
			const float values[] = { static_cast<float>(light.position.x), static_cast<float>(light.position.y),
				static_cast<float>(light.position.z), static_cast<float>(light.startRadius), static_cast<float>(light.endRadius) };
			std::memcpy(lockedBuffer.bytes.begin() + (static_cast<int64_t>(i) * lockedBuffer.bytesPerStride), values, sizeof(values));
		}
	}

	backend.unlockUniformBuffer(id);
	return true;
}

void Renderer::populateUniformBufferMatrix4sInternal(int id, Span<const Matrix4d> matrices, bool wholeBuffer)
{
	RenderBackend &backend = this->getBackend();
	const LockedBuffer lockedBuffer = backend.lockUniformBuffer(id);
	if (!lockedBuffer.isValid())
	{
		DebugLogErrorFormat("Couldn't lock uniform buffer %d.", id);
		return;
	}

	if (backend.getBytesPerFloat() == static_cast<int>(sizeof(double)))
	{
		const Span<const std::byte> matrixBytes(reinterpret_cast<const std::byte*>(matrices.begin()),
			matrices.getCount() * static_cast<int>(sizeof(Matrix4d)));
		DebugAssert(lockedBuffer.isContiguous());
		if (wholeBuffer)
		{
			DebugAssert(matrixBytes.getCount() == lockedBuffer.bytes.getCount());
		}
		else
		{
			DebugAssert(matrixBytes.getCount() <= lockedBuffer.bytes.getCount());
		}

		std::memcpy(lockedBuffer.bytes.begin(), matrixBytes.begin(), static_cast<size_t>(matrixBytes.getCount()));
	}
	else
	{
		constexpr int bytesPerMatrix = MATRIX4_ELEMENT_COUNT * static_cast<int>(sizeof(float));
		const int64_t lastMatrixEnd = (matrices.getCount() > 0) ?
			((static_cast<int64_t>(matrices.getCount()) - 1) * lockedBuffer.bytesPerStride) + bytesPerMatrix : 0;
		Debug::assertCondition(__FILE__, __LINE__, lastMatrixEnd <= lockedBuffer.bytes.getCount(),
			"lastMatrixEnd <= lockedBuffer.bytes.getCount()");
		for (int i = 0; i < matrices.getCount(); i++)
		{
			writeMatrixFloats(matrices[i], lockedBuffer.bytes.begin() + (static_cast<int64_t>(i) * lockedBuffer.bytesPerStride));
		}
	}

	backend.unlockUniformBuffer(id);
}

void Renderer::populateUniformBufferIndexMatrix4(int id, int index, const Matrix4d &matrix)
{
	RenderBackend &backend = this->getBackend();
	const LockedBuffer lockedBuffer = backend.lockUniformBufferIndex(id, index);
	if (!lockedBuffer.isValid())
	{
		DebugLogErrorFormat("Couldn't lock uniform buffer %d at index %d.", id, index);
		return;
	}

	if (backend.getBytesPerFloat() == static_cast<int>(sizeof(double)))
	{
		DebugAssert(lockedBuffer.bytes.getCount() == sizeof(Matrix4d));
		std::memcpy(lockedBuffer.bytes.begin(), &matrix, sizeof(Matrix4d));
	}
	else
	{
		DebugAssert(lockedBuffer.bytes.getCount() >= (MATRIX4_ELEMENT_COUNT * static_cast<int>(sizeof(float))));
		writeMatrixFloats(matrix, lockedBuffer.bytes.begin());
	}

	backend.unlockUniformBufferIndex(id, index);
}

bool Renderer::populateObjectTexture8Bit(int id, Span<const uint8_t> texels)
{
	RenderBackend &backend = this->getBackend();
	const LockedTexture lockedTexture = backend.lockObjectTexture(id);
	if (!lockedTexture.isValid())
	{
		DebugLogErrorFormat("Couldn't lock object texture %d.", id);
		return false;
	}

	DebugAssert(texels.getCount() == lockedTexture.texels.getCount());
	std::memcpy(lockedTexture.texels.begin(), texels.begin(), static_cast<size_t>(texels.getCount()));
	backend.unlockObjectTexture(id);
	return true;
}

bool Renderer::populateUiTexture(int id, Span<const std::byte> texels, const std::array<Color, 256> *palette)
{
	RenderBackend &backend = this->getBackend();
	const LockedTexture lockedTexture = backend.lockUiTexture(id);
	if (!lockedTexture.isValid())
	{
		DebugLogErrorFormat("Couldn't lock UI texture %d.", id);
		return false;
	}

	DebugAssert(lockedTexture.bytesPerTexel == 4);
	std::byte *dstTexels = lockedTexture.texels.begin();
	if (palette != nullptr)
	{
		DebugAssert(texels.getCount() == (lockedTexture.texels.getCount() / lockedTexture.bytesPerTexel));
		for (int i = 0; i < texels.getCount(); i++)
		{
			const Color &color = (*palette)[std::to_integer<uint8_t>(texels[i])];
			std::byte *dstTexel = dstTexels + (i * 4);
			dstTexel[0] = static_cast<std::byte>(color.r);
			dstTexel[1] = static_cast<std::byte>(color.g);
			dstTexel[2] = static_cast<std::byte>(color.b);
			dstTexel[3] = static_cast<std::byte>(color.a);
		}
	}
	else
	{
		DebugAssert(texels.getCount() == lockedTexture.texels.getCount());
		std::copy(texels.begin(), texels.end(), dstTexels);
	}

	backend.unlockUiTexture(id);
	return true;
}

void Renderer::submitFrame(const RenderDrawCommandList &drawCommandList, const UiDrawCommandList &uiCommandList,
	const RenderCamera &camera, const RenderFrameSettings &frameSettings)
{
	RenderBackend &backend = this->getBackend();
	const auto startTime = std::chrono::steady_clock::now();
	backend.submitFrame(drawCommandList, uiCommandList, camera, frameSettings);
	const auto endTime = std::chrono::steady_clock::now();
	this->frameSubmitSeconds = std::chrono::duration<double>(endTime - startTime).count();
	this->profilerData2D = backend.getProfilerData2D();
	this->profilerData3D = backend.getProfilerData3D();
}

const RendererProfilerData2D &Renderer::getLastFrameProfilerData2D() const
{
	return this->profilerData2D;
}

const RendererProfilerData3D &Renderer::getLastFrameProfilerData3D() const
{
	return this->profilerData3D;
}

double Renderer::getLastFrameSubmitSeconds() const
{
	return this->frameSubmitSeconds;
}
