#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstddef>
#include <limits>
#include <optional>
#include <string>

#include "RenderCamera.h"
#include "RenderDrawCommandList.h"
#include "RenderFrameSettings.h"
#include "RasterizerInstances.h"
#include "RendererUtils.h"
#include "SoftwareRenderer.h"

#include "debug/Debug.h"

namespace
{
	// Every resource's bytes are addressed through spans of int counts.
	constexpr int64_t MAX_RESOURCE_BYTES = std::numeric_limits<int32_t>::max();

	LockedBuffer makeLockedBuffer(std::byte *bytes, int elementCount, int bytesPerElement)
	{
		return LockedBuffer(Span<std::byte>(bytes, elementCount * bytesPerElement), elementCount, bytesPerElement, bytesPerElement);
	}

	template<typename T>
	LockedBuffer makeLockedValues(Buffer<T> &values)
	{
		return makeLockedBuffer(reinterpret_cast<std::byte*>(values.get()), values.getCount(), static_cast<int>(sizeof(T)));
	}

	void checkVertexBufferSizes(int vertexCount, int componentsPerVertex, int bytesPerComponent)
	{
		DebugAssert(vertexCount > 0);
		DebugAssert(componentsPerVertex >= 2);
		DebugAssert(bytesPerComponent == sizeof(double));
	}

	// The value count of a vertex buffer, or nothing when its bytes would not fit a span.
	std::optional<int> makeVertexValueCount(int vertexCount, int componentsPerVertex)
	{
		const int64_t valueCount = static_cast<int64_t>(vertexCount) * componentsPerVertex;
		if ((valueCount * static_cast<int64_t>(sizeof(double))) > MAX_RESOURCE_BYTES)
		{
			return std::nullopt;
		}

		return static_cast<int>(valueCount);
	}
}

namespace
{
	int getRenderThreadCount(int renderThreadsMode, int hardwareThreadCount)
	{
		return (hardwareThreadCount > 0) ? RendererUtils::getRenderThreadsFromMode(renderThreadsMode, hardwareThreadCount) :
			RendererUtils::getRenderThreadsFromMode(renderThreadsMode);
	}
}

SoftwareRenderer::SoftwareRenderer()
{
	this->hardwareThreadCount = 0;
	this->batchDrawCallCaches.init(RasterizerConstants::MAX_WORKER_DRAW_CALLS);
	this->batchModels.init(RasterizerConstants::MAX_WORKER_DRAW_CALLS);
}

SoftwareRenderer::~SoftwareRenderer() = default;

bool SoftwareRenderer::init(int width, int height, int renderThreadsMode)
{
	this->paletteIndexBuffer.init(width, height);
	this->depthBuffer.init(width, height);
	return this->workerPool.init(getRenderThreadCount(renderThreadsMode, this->hardwareThreadCount), width, height);
}

void SoftwareRenderer::shutdown()
{
	this->workerPool.stop();
	this->paletteIndexBuffer.clear();
	this->depthBuffer.clear();
	this->vertexPositionBuffers.clear();
	this->vertexAttributeBuffers.clear();
	this->indexBuffers.clear();
	this->uniformBuffers.clear();
	this->objectTextures.clear();
	this->materials.clear();
	this->materialInstances.clear();
}

void SoftwareRenderer::resize(int width, int height)
{
	this->paletteIndexBuffer.init(width, height);
	this->paletteIndexBuffer.fill(0);
	this->depthBuffer.init(width, height);
	this->depthBuffer.fill(std::numeric_limits<double>::infinity());
	this->workerPool.resizeBins(width, height);
}

int SoftwareRenderer::createVertexPositionBuffer(int vertexCount, int componentsPerVertex, int bytesPerComponent)
{
	checkVertexBufferSizes(vertexCount, componentsPerVertex, bytesPerComponent);
	const std::optional<int> valueCount = makeVertexValueCount(vertexCount, componentsPerVertex);
	if (!valueCount.has_value())
	{
		DebugLogErrorFormat("Couldn't allocate vertex position buffer (vertices: %d, components: %d).", vertexCount, componentsPerVertex);
		return -1;
	}

	const int id = this->vertexPositionBuffers.alloc();
	this->vertexPositionBuffers.get(id).init(*valueCount);
	return id;
}

void SoftwareRenderer::freeVertexPositionBuffer(int id)
{
	this->vertexPositionBuffers.free(id);
}

LockedBuffer SoftwareRenderer::lockVertexPositionBuffer(int id)
{
	SoftwareVertexPositionBuffer *buffer = this->vertexPositionBuffers.tryGet(id);
	if (buffer == nullptr)
	{
		DebugLogErrorFormat("Couldn't lock vertex position buffer %d: no such buffer.", id);
		return LockedBuffer();
	}

	return makeLockedValues(buffer->positions);
}

int SoftwareRenderer::createVertexAttributeBuffer(int vertexCount, int componentsPerVertex, int bytesPerComponent)
{
	checkVertexBufferSizes(vertexCount, componentsPerVertex, bytesPerComponent);
	const std::optional<int> valueCount = makeVertexValueCount(vertexCount, componentsPerVertex);
	if (!valueCount.has_value())
	{
		DebugLogErrorFormat("Couldn't allocate vertex attribute buffer (vertices: %d, components: %d).", vertexCount, componentsPerVertex);
		return -1;
	}

	const int id = this->vertexAttributeBuffers.alloc();
	this->vertexAttributeBuffers.get(id).init(*valueCount);
	return id;
}

void SoftwareRenderer::freeVertexAttributeBuffer(int id)
{
	this->vertexAttributeBuffers.free(id);
}

LockedBuffer SoftwareRenderer::lockVertexAttributeBuffer(int id)
{
	SoftwareVertexAttributeBuffer *buffer = this->vertexAttributeBuffers.tryGet(id);
	if (buffer == nullptr)
	{
		DebugLogErrorFormat("Couldn't lock vertex attribute buffer %d: no such buffer.", id);
		return LockedBuffer();
	}

	return makeLockedValues(buffer->attributes);
}

int SoftwareRenderer::createIndexBuffer(int indexCount, int bytesPerIndex)
{
	DebugAssert(indexCount > 0);
	DebugAssert((indexCount % 3) == 0);
	DebugAssert(bytesPerIndex == sizeof(int32_t));
	if ((static_cast<int64_t>(indexCount) * bytesPerIndex) > MAX_RESOURCE_BYTES)
	{
		DebugLogErrorFormat("Couldn't allocate index buffer (indices: %d).", indexCount);
		return -1;
	}

	const int id = this->indexBuffers.alloc();
	this->indexBuffers.get(id).init(indexCount);
	return id;
}

void SoftwareRenderer::freeIndexBuffer(int id)
{
	this->indexBuffers.free(id);
}

LockedBuffer SoftwareRenderer::lockIndexBuffer(int id)
{
	SoftwareIndexBuffer *buffer = this->indexBuffers.tryGet(id);
	if (buffer == nullptr)
	{
		DebugLogErrorFormat("Couldn't lock index buffer %d: no such buffer.", id);
		return LockedBuffer();
	}

	// The indices may change through the lock.
	buffer->forgetIndexRange();
	return makeLockedValues(buffer->indices);
}

int SoftwareRenderer::createUniformBuffer(int elementCount, int bytesPerElement, int alignmentOfElement)
{
	DebugAssert(elementCount > 0);
	DebugAssert(bytesPerElement > 0);
	DebugAssert(alignmentOfElement > 0);
	const int64_t byteCount = (static_cast<int64_t>(elementCount) * bytesPerElement) + alignmentOfElement - 1;
	if (byteCount > MAX_RESOURCE_BYTES)
	{
		DebugLogErrorFormat("Couldn't allocate uniform buffer (elements: %d, sizeof: %d, alignment: %d).",
			elementCount, bytesPerElement, alignmentOfElement);
		return -1;
	}

	const int id = this->uniformBuffers.alloc();
	this->uniformBuffers.get(id).init(elementCount, bytesPerElement, alignmentOfElement);
	return id;
}

void SoftwareRenderer::freeUniformBuffer(int id)
{
	this->uniformBuffers.free(id);
}

LockedBuffer SoftwareRenderer::lockUniformBuffer(int id)
{
	SoftwareUniformBuffer *buffer = this->uniformBuffers.tryGet(id);
	if (buffer == nullptr)
	{
		DebugLogErrorFormat("Couldn't lock uniform buffer %d: no such buffer.", id);
		return LockedBuffer();
	}

	return makeLockedBuffer(buffer->getAlignedStart(), buffer->elementCount, buffer->bytesPerElement);
}

LockedBuffer SoftwareRenderer::lockUniformBufferIndex(int id, int index)
{
	SoftwareUniformBuffer *bufferPtr = this->uniformBuffers.tryGet(id);
	if (bufferPtr == nullptr)
	{
		DebugLogErrorFormat("Couldn't lock uniform buffer %d at index %d: no such buffer.", id, index);
		return LockedBuffer();
	}

	SoftwareUniformBuffer &buffer = *bufferPtr;
	if ((index < 0) || (index >= buffer.elementCount))
	{
		DebugLogErrorFormat("Couldn't lock uniform buffer %d at index %d (elements: %d).", id, index, buffer.elementCount);
		return LockedBuffer();
	}

	std::byte *element = buffer.getAlignedStart() + (static_cast<int64_t>(index) * buffer.bytesPerElement);
	return makeLockedBuffer(element, 1, buffer.bytesPerElement);
}

int SoftwareRenderer::createObjectTexture(int width, int height, int bytesPerTexel)
{
	DebugAssert(width > 0);
	DebugAssert(height > 0);
	DebugAssert(bytesPerTexel > 0);
	if ((bytesPerTexel != 1) && (bytesPerTexel != 4))
	{
		Debug::failMessageAssertion(__FILE__, __LINE__, "Not implemented: " + std::to_string(bytesPerTexel));
	}

	const int64_t byteCount = static_cast<int64_t>(width) * height * bytesPerTexel;
	if (byteCount > MAX_RESOURCE_BYTES)
	{
		DebugLogErrorFormat("Couldn't allocate software object texture with dims %dx%d and %d bytes per texel.", width, height, bytesPerTexel);
		return -1;
	}

	const int id = this->objectTextures.alloc();
	this->objectTextures.get(id).init(width, height, bytesPerTexel);
	return id;
}

void SoftwareRenderer::freeObjectTexture(int id)
{
	this->objectTextures.free(id);
}

std::optional<Int2> SoftwareRenderer::tryGetObjectTextureDims(int id) const
{
	const SoftwareObjectTexture *texture = this->objectTextures.tryGet(id);
	if (texture == nullptr)
	{
		return std::nullopt;
	}

	return Int2(texture->width, texture->height);
}

LockedTexture SoftwareRenderer::lockObjectTexture(int id)
{
	SoftwareObjectTexture *texture = this->objectTextures.tryGet(id);
	if (texture == nullptr)
	{
		DebugLogErrorFormat("Couldn't lock object texture %d: no such texture.", id);
		return LockedTexture();
	}

	return LockedTexture(Span<std::byte>(texture->texels), texture->width, texture->height, texture->bytesPerTexel);
}

int SoftwareRenderer::createMaterial(const RenderMaterialKey &key)
{
	Debug::assertCondition(__FILE__, __LINE__, key.textureCount >= 0, "count >= 0");
	Debug::assertCondition(__FILE__, __LINE__, key.textureCount <= SoftwareMaterial::MAX_TEXTURE_COUNT,
		"textureIDs.getCount() <= std::size(this->textureIDs)");
	const int id = this->materials.alloc();
	this->materials.get(id).init(key);
	return id;
}

void SoftwareRenderer::freeMaterial(int id)
{
	this->materials.free(id);
}

int SoftwareRenderer::createMaterialInstance()
{
	return this->materialInstances.alloc();
}

void SoftwareRenderer::freeMaterialInstance(int id)
{
	this->materialInstances.free(id);
}

void SoftwareRenderer::setMaterialInstanceMeshLightPercent(int id, double percent)
{
	SoftwareMaterialInstance *materialInstance = this->materialInstances.tryGet(id);
	if (materialInstance == nullptr)
	{
		DebugLogErrorFormat("Missing material instance %d for updating mesh lighting percent to %.2f.", id, percent);
		return;
	}

	materialInstance->meshLightPercent = percent;
}

void SoftwareRenderer::setMaterialInstanceTexCoordAnimPercent(int id, double percent)
{
	SoftwareMaterialInstance *materialInstance = this->materialInstances.tryGet(id);
	if (materialInstance == nullptr)
	{
		DebugLogErrorFormat("Missing material instance %d for updating tex coord anim percent to %.2f.", id, percent);
		return;
	}

	materialInstance->texCoordAnimPercent = percent;
}

int SoftwareRenderer::getObjectTextureCount() const
{
	return this->objectTextures.getCount();
}

int64_t SoftwareRenderer::getObjectTextureByteCount() const
{
	int64_t byteCount = 0;
	for (const SoftwareObjectTexture &texture : this->objectTextures)
	{
		byteCount += texture.texels.getCount();
	}

	return byteCount;
}

int SoftwareRenderer::getMaterialCount() const
{
	return this->materials.getCount();
}

void SoftwareRenderer::setVisibleLights(const RenderFrameSettings &frameSettings)
{
	RasterizerFrame &frame = this->rasterizerFrame;
	for (VisibleLight &light : frame.visibleLights)
	{
		light = VisibleLight();
	}

	frame.visibleLightCount = 0;
	if (frameSettings.visibleLightCount <= 0)
	{
		return;
	}

	const SoftwareUniformBuffer *buffer = this->uniformBuffers.tryGet(frameSettings.visibleLightsBufferID);
	constexpr int LIGHT_BYTES = 5 * sizeof(double);
	if ((buffer == nullptr) || (buffer->bytesPerElement < LIGHT_BYTES) || ((buffer->alignmentOfElement % alignof(double)) != 0))
	{
		DebugLogErrorFormat("Can't read %d visible lights from uniform buffer %d: its elements aren't light records.",
			frameSettings.visibleLightCount, frameSettings.visibleLightsBufferID);
		return;
	}

	// The settings may name more lights than the buffer holds; only the buffer's are read.
	const int count = std::min(std::min(frameSettings.visibleLightCount, RasterizerFrame::MAX_VISIBLE_LIGHTS), buffer->elementCount);
	const std::byte *bytes = buffer->getAlignedStart();
	for (int i = 0; i < count; i++)
	{
		double values[5];
		std::memcpy(values, bytes + (static_cast<size_t>(i) * buffer->bytesPerElement), sizeof(values));
		const double startRadius = values[3];
		const double endRadius = values[4];
		if (!std::isfinite(values[0]) || !std::isfinite(values[1]) || !std::isfinite(values[2]) || !std::isfinite(startRadius) ||
			!std::isfinite(endRadius) || !(endRadius >= 0.0))
		{
			DebugLogErrorFormat("Visible light %d has a bad position or radius (end radius %f); it is left out.", i, endRadius);
			continue;
		}

		frame.visibleLights[frame.visibleLightCount].init(Double3(values[0], values[1], values[2]), startRadius, endRadius);
		frame.visibleLightCount++;
	}
}

void SoftwareRenderer::submitFrame(const RenderDrawCommandList &drawCommandList, const RenderCamera &camera,
	const RenderFrameSettings &frameSettings, uint32_t *colorBuffer)
{
	if (drawCommandList.entryCount <= 0)
	{
		return;
	}

	const SoftwareObjectTexture *paletteTexture = this->objectTextures.tryGet(frameSettings.paletteTextureID);
	const SoftwareObjectTexture *lightTableTexture = this->objectTextures.tryGet(frameSettings.lightTableTextureID);
	if ((paletteTexture == nullptr) || (paletteTexture->texels32Bit == nullptr) || (lightTableTexture == nullptr) ||
		(lightTableTexture->texels8Bit == nullptr))
	{
		DebugLogErrorFormat("Can't draw the scene without a palette (%d) and a light table (%d).", frameSettings.paletteTextureID,
			frameSettings.lightTableTextureID);
		return;
	}

	if (!RasterizerInstances::hasUsableColorTables(paletteTexture, lightTableTexture))
	{
		DebugLogErrorFormat("Can't draw the scene with palette %d (%dx%d) and light table %d (%dx%d): the palette needs 256 colours and the light table 256 columns.",
			frameSettings.paletteTextureID, paletteTexture->width, paletteTexture->height, frameSettings.lightTableTextureID,
			lightTableTexture->width, lightTableTexture->height);
		return;
	}

	const int width = this->paletteIndexBuffer.getWidth();
	const int height = this->paletteIndexBuffer.getHeight();
	RasterizerFrame &frame = this->rasterizerFrame;
	frame.camera = camera;
	frame.viewProjMatrix = camera.projectionMatrix * camera.viewMatrix;
	frame.invViewMatrix = camera.inverseViewMatrix;
	frame.invProjMatrix = camera.inverseProjectionMatrix;
	frame.setFrameBuffer(width, height, this->paletteIndexBuffer.begin(), this->depthBuffer.begin(), colorBuffer);
	frame.totalDrawCallCount = drawCommandList.getTotalDrawCallCount();
	frame.objectTextures = &this->objectTextures;
	this->setVisibleLights(frameSettings);
	frame.setLightBins();
	frame.paletteTexture = paletteTexture;
	frame.lightTableTexture = lightTableTexture;
	frame.ditherTexture = this->objectTextures.tryGet(frameSettings.ditherTextureID);
	frame.skyBgTexture = this->objectTextures.tryGet(frameSettings.skyBgTextureID);
	frame.ditheringMode = static_cast<int>(frameSettings.ditheringMode);
	if (!RasterizerFrame::isDitherTextureUsable(frame.ditheringMode, frame.ditherTexture))
	{
		DebugLogErrorFormat("Dither texture %d can't serve dithering mode %d; the frame isn't dithered.", frameSettings.ditherTextureID,
			frame.ditheringMode);
		frame.ditheringMode = static_cast<int>(DitheringMode::None);
	}

	frame.ambientPercent = frameSettings.ambientPercent;
	frame.screenSpaceAnimPercent = frameSettings.screenSpaceAnimPercent;
	frame.horizonScreenSpaceY = (0.5 - (0.5 * camera.horizonNdcPoint.y)) * frame.frameBufferHeightReal;

	const int threadCount = getRenderThreadCount(frameSettings.renderThreadsMode, this->hardwareThreadCount);
	if (!this->workerPool.init(threadCount, width, height))
	{
		DebugLogError("Can't draw the scene without render threads.");
		return;
	}

	frame.resetCounters();
	this->workerPool.beginFrame();

	// A horizon mirror shows the sky's first texel wherever its mirrored row lies off the frame buffer; without
	// a sky its draw calls are left out, with one error line for the frame.
	const bool hasSky = RasterizerFrame::isSkyTextureUsable(frame.skyBgTexture);
	int skippedSkyReaderCount = 0;

	// Draw calls whose pixels read other tiles get batches of their own, so that they see every earlier
	// draw call finished and no later one started.
	bool isClearingBatch = true;
	auto runBatch = [&](int count, bool isSerial)
	{
		this->workerPool.runBatch(frame, this->batchDrawCallCaches.begin(), this->batchModels.begin(), count, isClearingBatch, isSerial);
		isClearingBatch = false;
	};

	for (int entryIndex = 0; entryIndex < drawCommandList.entryCount; entryIndex++)
	{
		const Span<const RenderDrawCall> &drawCalls = drawCommandList.entries[entryIndex];
		int count = 0;
		bool isSerial = false;
		for (int i = 0; i < drawCalls.getCount(); i++)
		{
			DrawCallCache &cache = this->batchDrawCallCaches.get(count);
			if (!this->makeDrawCallCache(drawCalls.get(i), &cache, &this->batchModels.get(count)))
			{
				continue;
			}

			if (!hasSky && RasterizerInstances::readsSkyTexture(cache))
			{
				skippedSkyReaderCount++;
				continue;
			}

			const bool readsOtherTiles = RasterizerInstances::readsOtherTiles(cache);
			if ((count > 0) && (readsOtherTiles != isSerial))
			{
				// The new draw call starts the next batch.
				const DrawCallCache nextCache = cache;
				const Matrix4d nextModel = this->batchModels.get(count);
				runBatch(count, isSerial);
				this->batchDrawCallCaches.get(0) = nextCache;
				this->batchModels.get(0) = nextModel;
				count = 0;
			}

			isSerial = readsOtherTiles;
			count++;
			if (count == RasterizerConstants::MAX_WORKER_DRAW_CALLS)
			{
				runBatch(count, isSerial);
				count = 0;
			}
		}

		if (count > 0)
		{
			runBatch(count, isSerial);
		}
	}

	if (skippedSkyReaderCount > 0)
	{
		DebugLogErrorFormat("Left out %d horizon mirror draw calls: sky texture %d is missing or has no 8-bit texels.",
			skippedSkyReaderCount, frameSettings.skyBgTextureID);
	}
}

bool SoftwareRenderer::makeDrawCallCache(const RenderDrawCall &drawCall, DrawCallCache *outCache, Matrix4d *outModel)
{
	const SoftwareUniformBuffer *transformBuffer = this->uniformBuffers.tryGet(drawCall.transformBufferID);
	const SoftwareVertexPositionBuffer *positionBuffer = this->vertexPositionBuffers.tryGet(drawCall.positionBufferID);
	const SoftwareVertexAttributeBuffer *texCoordBuffer = this->vertexAttributeBuffers.tryGet(drawCall.texCoordBufferID);
	SoftwareIndexBuffer *indexBuffer = this->indexBuffers.tryGet(drawCall.indexBufferID);
	const SoftwareMaterial *material = this->materials.tryGet(drawCall.materialID);
	const SoftwareMaterialInstance *materialInstance = this->materialInstances.tryGet(drawCall.materialInstanceID);
	const bool hasTransform = (transformBuffer != nullptr) && (transformBuffer->bytesPerElement == static_cast<int>(sizeof(Matrix4d))) &&
		(transformBuffer->alignmentOfElement == static_cast<int>(alignof(Matrix4d))) && (drawCall.transformIndex >= 0) &&
		(drawCall.transformIndex < transformBuffer->elementCount);
	if (!hasTransform || (positionBuffer == nullptr) || (texCoordBuffer == nullptr) || (indexBuffer == nullptr) || (material == nullptr) ||
		((drawCall.materialInstanceID >= 0) && (materialInstance == nullptr)))
	{
		DebugLogErrorFormat("Draw call with transform %d/%d, positions %d, texture coordinates %d, indices %d, material %d and instance %d names a resource that doesn't exist.",
			drawCall.transformBufferID, drawCall.transformIndex, drawCall.positionBufferID, drawCall.texCoordBufferID,
			drawCall.indexBufferID, drawCall.materialID, drawCall.materialInstanceID);
		return false;
	}

	// A texture that the kind reads and that doesn't exist would end the program in a render thread.
	const int readTextureCount = RasterizerInstances::getReadTextureCount(material->fragmentShaderType);
	for (int i = 0; i < readTextureCount; i++)
	{
		const int textureID = material->textureIDs[i];
		if (this->objectTextures.tryGet(textureID) == nullptr)
		{
			DebugLogErrorFormat("Draw call with material %d reads texture %d, which doesn't exist.", drawCall.materialID, textureID);
			return false;
		}
	}

	DrawCallCache cache;
	cache.positionBuffer = positionBuffer;
	cache.texCoordBuffer = texCoordBuffer;
	cache.indexBuffer = indexBuffer;
	cache.textureIDs[0] = material->textureIDs[0];
	cache.textureIDs[1] = material->textureIDs[1];
	cache.lightingType = material->lightingType;
	cache.vertexShaderType = material->vertexShaderType;
	cache.fragmentShaderType = material->fragmentShaderType;
	cache.enableBackFaceCulling = material->enableBackFaceCulling;
	cache.enableDepthRead = material->enableDepthRead;
	cache.enableDepthWrite = material->enableDepthWrite;
	if (materialInstance != nullptr)
	{
		cache.meshLightPercent = materialInstance->meshLightPercent;
		cache.texCoordAnimPercent = materialInstance->texCoordAnimPercent;
	}

	indexBuffer->updateIndexRange();
	if (!RasterizerWorker::isDrawCallReadable(cache, indexBuffer->minIndex, indexBuffer->maxIndex))
	{
		DebugLogErrorFormat("Draw call with positions %d, texture coordinates %d and indices %d names vertices outside its buffers.",
			drawCall.positionBufferID, drawCall.texCoordBufferID, drawCall.indexBufferID);
		return false;
	}

	*outCache = cache;
	*outModel = transformBuffer->get<Matrix4d>(drawCall.transformIndex);
	return true;
}
