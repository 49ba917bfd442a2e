#ifndef VULKAN_SCENE_COPY_H
#define VULKAN_SCENE_COPY_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <unordered_map>
#include <vector>

#include "PaletteImageComparison.h"
#include "TriangleEdgeMask.h"

#include "Rendering/RenderCamera.h"
#include "Rendering/RenderDrawCall.h"
#include "Rendering/RenderDrawCommandList.h"
#include "Rendering/RenderFrameSettings.h"
#include "Rendering/RenderMaterialKey.h"
#include "Rendering/SoftwareRenderer.h"
#include "Rendering/VulkanRenderBackend/VulkanRenderBackend.h"
#include "UI/UiDrawCommandList.h"

// The resources that a software renderer's draw calls and frame settings name, made again in a Vulkan backend
// with every double narrowed to a float, so that both backends draw one scene. The draw calls and settings are
// translated to the new IDs; the software side is only read. Header-only so that the developer tool and the
// tests compare the same way.
class VulkanSceneCopy
{
private:
	// Software ID to Vulkan ID, per pool.
	std::unordered_map<int, int> textureIDs, positionBufferIDs, texCoordBufferIDs, indexBufferIDs, uniformBufferIDs, materialIDs,
	    materialInstanceIDs;
	bool failed = false;

	static void writeFloats(Span<std::byte> bytes, const double *values, int count)
	{
		for (int i = 0; i < count; i++)
		{
			const float value = static_cast<float>(values[i]);
			std::memcpy(bytes.begin() + (i * sizeof(float)), &value, sizeof(float));
		}
	}

	// The copy of a source ID in the map, made on first use; -1 stays -1 and a failed make is remembered.
	int translate(std::unordered_map<int, int> &ids, int sourceID, const std::function<int()> &make)
	{
		if (sourceID < 0)
		{
			return -1;
		}

		const auto found = ids.find(sourceID);
		if (found != ids.end())
		{
			return found->second;
		}

		const int id = make();
		this->failed = this->failed || (id < 0);
		ids.emplace(sourceID, id);
		return id;
	}

	static int lookUp(const std::unordered_map<int, int> &ids, int sourceID)
	{
		const auto found = ids.find(sourceID);
		return (found != ids.end()) ? found->second : -1;
	}

	int copyTexture(const SoftwareRenderer &source, VulkanRenderBackend &backend, int sourceID)
	{
		return this->translate(this->textureIDs, sourceID,
		                       [&]()
		                       {
			                       const SoftwareObjectTexture *texture = source.objectTextures.tryGet(sourceID);
			                       if (texture == nullptr)
			                       {
				                       return -1;
			                       }

			                       const int id = backend.createObjectTexture(texture->width, texture->height, texture->bytesPerTexel);
			                       if (id >= 0)
			                       {
				                       const LockedTexture locked = backend.lockObjectTexture(id);
				                       std::memcpy(locked.texels.begin(), texture->texels.begin(),
				                                   static_cast<size_t>(locked.texels.getCount()));
				                       backend.unlockObjectTexture(id);
			                       }

			                       return id;
		                       });
	}

	template <typename LockT, typename UnlockT>
	static int copyVertices(const Buffer<double> &values, int componentsPerVertex, VulkanRenderBackend &backend,
	                        int (VulkanRenderBackend::*create)(int, int, int), LockT lock, UnlockT unlock)
	{
		const int id = (backend.*create)(values.getCount() / componentsPerVertex, componentsPerVertex, static_cast<int>(sizeof(float)));
		if (id >= 0)
		{
			writeFloats((backend.*lock)(id).bytes, values.begin(), values.getCount());
			(backend.*unlock)(id);
		}

		return id;
	}

	int copyUniformBuffer(const SoftwareRenderer &source, VulkanRenderBackend &backend, int sourceID)
	{
		return this->translate(
		    this->uniformBufferIDs, sourceID,
		    [&]()
		    {
			    // Every element is doubles: model matrices or lights.
			    const SoftwareUniformBuffer *buffer = source.uniformBuffers.tryGet(sourceID);
			    if (buffer == nullptr)
			    {
				    return -1;
			    }

			    const int valuesPerElement = buffer->bytesPerElement / static_cast<int>(sizeof(double));
			    const int id = backend.createUniformBuffer(buffer->elementCount, valuesPerElement * static_cast<int>(sizeof(float)),
			                                               static_cast<int>(sizeof(float)));
			    if (id < 0)
			    {
				    return id;
			    }

			    // One lock of the whole buffer: one upload, however many elements.
			    const LockedBuffer locked = backend.lockUniformBuffer(id);
			    for (int i = 0; i < buffer->elementCount; i++)
			    {
				    const double *values = reinterpret_cast<const double *>(buffer->getAlignedStart() + (i * buffer->bytesPerElement));
				    writeFloats(Span<std::byte>(locked.bytes.begin() + (i * locked.bytesPerStride), locked.bytesPerElement), values,
				                valuesPerElement);
			    }

			    backend.unlockUniformBuffer(id);
			    return id;
		    });
	}

public:
	VulkanSceneCopy() = default;
	VulkanSceneCopy(const VulkanSceneCopy &) = delete;

	VulkanSceneCopy &operator=(const VulkanSceneCopy &) = delete;

	// Copies what the draw calls and the settings name; false when a resource was missing or couldn't be made.
	bool tryCopy(const SoftwareRenderer &source, VulkanRenderBackend &backend, const std::vector<RenderDrawCall> &drawCalls,
	             const RenderFrameSettings &frameSettings)
	{
		for (const int textureID : { frameSettings.paletteTextureID, frameSettings.lightTableTextureID, frameSettings.ditherTextureID,
		                             frameSettings.skyBgTextureID })
		{
			this->copyTexture(source, backend, textureID);
		}

		this->copyUniformBuffer(source, backend, frameSettings.visibleLightsBufferID);
		for (const RenderDrawCall &drawCall : drawCalls)
		{
			this->copyUniformBuffer(source, backend, drawCall.transformBufferID);
			this->translate(this->positionBufferIDs, drawCall.positionBufferID,
			                [&]()
			                {
				                const SoftwareVertexPositionBuffer *buffer = source.vertexPositionBuffers.tryGet(drawCall.positionBufferID);
				                return (buffer == nullptr)
				                           ? -1
				                           : copyVertices(buffer->positions, 3, backend, &VulkanRenderBackend::createVertexPositionBuffer,
				                                          &VulkanRenderBackend::lockVertexPositionBuffer,
				                                          &VulkanRenderBackend::unlockVertexPositionBuffer);
			                });

			this->translate(this->texCoordBufferIDs, drawCall.texCoordBufferID,
			                [&]()
			                {
				                const SoftwareVertexAttributeBuffer *buffer =
				                    source.vertexAttributeBuffers.tryGet(drawCall.texCoordBufferID);
				                return (buffer == nullptr)
				                           ? -1
				                           : copyVertices(buffer->attributes, 2, backend, &VulkanRenderBackend::createVertexAttributeBuffer,
				                                          &VulkanRenderBackend::lockVertexAttributeBuffer,
				                                          &VulkanRenderBackend::unlockVertexAttributeBuffer);
			                });

			this->translate(this->indexBufferIDs, drawCall.indexBufferID,
			                [&]()
			                {
				                const SoftwareIndexBuffer *buffer = source.indexBuffers.tryGet(drawCall.indexBufferID);
				                const int id = (buffer == nullptr) ? -1
				                                                   : backend.createIndexBuffer(buffer->indices.getCount(),
				                                                                               static_cast<int>(sizeof(int32_t)));
				                if (id >= 0)
				                {
					                std::memcpy(backend.lockIndexBuffer(id).bytes.begin(), buffer->indices.begin(),
					                            buffer->indices.getCount() * sizeof(int32_t));
					                backend.unlockIndexBuffer(id);
				                }

				                return id;
			                });

			this->translate(this->materialIDs, drawCall.materialID,
			                [&]()
			                {
				                const SoftwareMaterial *material = source.materials.tryGet(drawCall.materialID);
				                if (material == nullptr)
				                {
					                return -1;
				                }

				                int materialTextureIDs[SoftwareMaterial::MAX_TEXTURE_COUNT];
				                for (int i = 0; i < material->textureCount; i++)
				                {
					                materialTextureIDs[i] = this->copyTexture(source, backend, material->textureIDs[i]);
				                }

				                RenderMaterialKey key;
				                key.init(material->vertexShaderType, material->fragmentShaderType,
				                         Span<const int>(materialTextureIDs, material->textureCount), material->lightingType,
				                         material->enableBackFaceCulling, material->enableDepthRead, material->enableDepthWrite);
				                return backend.createMaterial(key);
			                });

			this->translate(this->materialInstanceIDs, drawCall.materialInstanceID,
			                [&]()
			                {
				                const SoftwareMaterialInstance *instance = source.materialInstances.tryGet(drawCall.materialInstanceID);
				                const int id = (instance == nullptr) ? -1 : backend.createMaterialInstance();
				                if (id >= 0)
				                {
					                backend.setMaterialInstanceMeshLightPercent(id, instance->meshLightPercent);
					                backend.setMaterialInstanceTexCoordAnimPercent(id, instance->texCoordAnimPercent);
				                }

				                return id;
			                });
		}

		return !this->failed;
	}

	RenderDrawCall translate(const RenderDrawCall &drawCall) const
	{
		RenderDrawCall translated = drawCall;
		translated.transformBufferID = lookUp(this->uniformBufferIDs, drawCall.transformBufferID);
		translated.positionBufferID = lookUp(this->positionBufferIDs, drawCall.positionBufferID);
		translated.normalBufferID = -1;
		translated.texCoordBufferID = lookUp(this->texCoordBufferIDs, drawCall.texCoordBufferID);
		translated.indexBufferID = lookUp(this->indexBufferIDs, drawCall.indexBufferID);
		translated.materialID = lookUp(this->materialIDs, drawCall.materialID);
		translated.materialInstanceID = lookUp(this->materialInstanceIDs, drawCall.materialInstanceID);
		return translated;
	}

	RenderFrameSettings translate(const RenderFrameSettings &frameSettings) const
	{
		RenderFrameSettings translated = frameSettings;
		translated.visibleLightsBufferID = lookUp(this->uniformBufferIDs, frameSettings.visibleLightsBufferID);
		translated.paletteTextureID = lookUp(this->textureIDs, frameSettings.paletteTextureID);
		translated.lightTableTextureID = lookUp(this->textureIDs, frameSettings.lightTableTextureID);
		translated.ditherTextureID = lookUp(this->textureIDs, frameSettings.ditherTextureID);
		translated.skyBgTextureID = lookUp(this->textureIDs, frameSettings.skyBgTextureID);
		return translated;
	}

	// One Vulkan frame of the translated draw calls as one span, and the palette indices of the colour buffer
	// that the conversion read; empty when the frame drew no scene.
	std::vector<uint8_t> draw(VulkanRenderBackend &backend, const std::vector<RenderDrawCall> &drawCalls, const RenderCamera &camera,
	                          const RenderFrameSettings &frameSettings) const
	{
		std::vector<RenderDrawCall> translated;
		for (const RenderDrawCall &drawCall : drawCalls)
		{
			translated.emplace_back(this->translate(drawCall));
		}

		RenderDrawCommandList commandList;
		commandList.addDrawCalls(Span<const RenderDrawCall>(translated.data(), static_cast<int>(translated.size())));
		backend.submitFrame(commandList, UiDrawCommandList(), camera, this->translate(frameSettings));
		return backend.readColorBuffer(backend.getLastFrameRecord().finalColorBufferIndex);
	}

	// The software renderer's last picture against a Vulkan one of the same draw calls, judged by the frame's
	// light: with visible lights a pixel may be one light-table row away, and less of the picture needs to be
	// the same (outMinSamePercent).
	static PaletteImageComparison compare(const SoftwareRenderer &renderer, const std::vector<RenderDrawCall> &drawCalls,
	                                      const RenderCamera &camera, const RenderFrameSettings &frameSettings,
	                                      const std::vector<uint8_t> &vulkan, double *outMinSamePercent)
	{
		const int width = renderer.paletteIndexBuffer.getWidth();
		const int height = renderer.paletteIndexBuffer.getHeight();
		const std::vector<uint8_t> software(renderer.paletteIndexBuffer.begin(), renderer.paletteIndexBuffer.end());
		std::vector<uint8_t> lightRows;
		if (frameSettings.visibleLightCount > 0)
		{
			const SoftwareObjectTexture &lightTable = renderer.objectTextures.get(frameSettings.lightTableTextureID);
			lightRows.assign(lightTable.texels8Bit, lightTable.texels8Bit + lightTable.texelCount);
		}

		*outMinSamePercent =
		    lightRows.empty() ? PaletteImageComparison::MIN_SAME_PERCENT_AMBIENT : PaletteImageComparison::MIN_SAME_PERCENT_LIGHTS;
		return PaletteImageComparison(software, vulkan, width, height, lightRows,
		                              TriangleEdgeMask::make(renderer, drawCalls, camera, width, height));
	}

	// Frees everything copied; the frees run at the end of the backend's next completed frame.
	void free(VulkanRenderBackend &backend)
	{
		auto freeAll = [&](std::unordered_map<int, int> &ids, void (VulkanRenderBackend::*freeID)(int))
		{
			for (const auto &[sourceID, id] : ids)
			{
				if (id >= 0)
				{
					(backend.*freeID)(id);
				}
			}

			ids.clear();
		};

		freeAll(this->materialInstanceIDs, &VulkanRenderBackend::freeMaterialInstance);
		freeAll(this->materialIDs, &VulkanRenderBackend::freeMaterial);
		freeAll(this->textureIDs, &VulkanRenderBackend::freeObjectTexture);
		freeAll(this->positionBufferIDs, &VulkanRenderBackend::freeVertexPositionBuffer);
		freeAll(this->texCoordBufferIDs, &VulkanRenderBackend::freeVertexAttributeBuffer);
		freeAll(this->indexBufferIDs, &VulkanRenderBackend::freeIndexBuffer);
		freeAll(this->uniformBufferIDs, &VulkanRenderBackend::freeUniformBuffer);
		this->failed = false;
	}
};

#endif
