#include <cstddef>
#include <limits>
#include <optional>
#include <string>

#include "RenderCamera.h"
#include "RenderDrawCommandList.h"
#include "RenderFrameSettings.h"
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

void SoftwareRenderer::init(int width, int height, int renderThreadsMode)
{
	static_cast<void>(renderThreadsMode);
	this->paletteIndexBuffer.init(width, height);
	this->depthBuffer.init(width, height);
}

void SoftwareRenderer::shutdown()
{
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
	return makeLockedValues(this->vertexPositionBuffers.get(id).positions);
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
	return makeLockedValues(this->vertexAttributeBuffers.get(id).attributes);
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
	return makeLockedValues(this->indexBuffers.get(id).indices);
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
	SoftwareUniformBuffer &buffer = this->uniformBuffers.get(id);
	return makeLockedBuffer(buffer.getAlignedStart(), buffer.elementCount, buffer.bytesPerElement);
}

LockedBuffer SoftwareRenderer::lockUniformBufferIndex(int id, int index)
{
	SoftwareUniformBuffer &buffer = this->uniformBuffers.get(id);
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
	const SoftwareObjectTexture &texture = this->objectTextures.get(id);
	return Int2(texture.width, texture.height);
}

LockedTexture SoftwareRenderer::lockObjectTexture(int id)
{
	SoftwareObjectTexture &texture = this->objectTextures.get(id);
	return LockedTexture(Span<std::byte>(texture.texels), texture.width, texture.height, texture.bytesPerTexel);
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

void SoftwareRenderer::submitFrame(const RenderDrawCommandList &drawCommandList, const RenderCamera &camera,
	const RenderFrameSettings &frameSettings, uint32_t *colorBuffer)
{
	// The worker threads that transform, bin and rasterize the draw calls are not built yet: until they are,
	// the scene draws nothing and the colour buffer keeps its previous texels.
	static_cast<void>(drawCommandList);
	static_cast<void>(camera);
	static_cast<void>(frameSettings);
	static_cast<void>(colorBuffer);
}
