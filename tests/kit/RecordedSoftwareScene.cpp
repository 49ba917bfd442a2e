#include <cstring>
#include <unordered_map>

#include "RasterizerScene.h"
#include "RecordedSoftwareScene.h"
#include "RecordingRenderBackend.h"

#include "Rendering/RenderDrawCommandList.h"
#include "Rendering/RenderMaterialKey.h"

namespace TestKit
{
	namespace
	{
		// The copy of a recorded ID, made on first use; -1 for none or for a resource the recording doesn't hold.
		template <typename MakeT> int translateRecordedID(std::unordered_map<int, int> &ids, int recordedID, MakeT make)
		{
			if (recordedID < 0)
			{
				return -1;
			}

			const auto found = ids.find(recordedID);
			if (found != ids.end())
			{
				return found->second;
			}

			const int id = make();
			ids.emplace(recordedID, id);
			return id;
		}

		void copyRecordedBytes(LockedBuffer locked, const std::vector<std::byte> &bytes)
		{
			std::memcpy(locked.bytes.begin(), bytes.data(), std::min(bytes.size(), static_cast<size_t>(locked.bytes.getCount())));
		}
	} // namespace

	RecordedSoftwareScene::RecordedSoftwareScene(const RecordingRenderBackend &backend, Span<const RenderDrawCall> drawCalls, int width,
	                                             int height)
	    : colors(static_cast<size_t>(width) * height, 0)
	{
		this->renderer.hardwareThreadCount = 1;
		this->renderer.init(width, height, 0);
		this->renderer.resize(width, height); // Palette index 0 where nothing is drawn, as the Vulkan backend clears to.

		std::unordered_map<int, int> textureIDs, positionIDs, texCoordIDs, indexIDs, uniformIDs, materialIDs, instanceIDs;
		SoftwareRenderer &renderer = this->renderer;
		auto copyTexture = [&](int recordedID)
		{
			return translateRecordedID(
			    textureIDs, recordedID,
			    [&]()
			    {
				    const RecordingRenderBackend::TextureRecord *record = backend.tryGetObjectTexture(recordedID);
				    if (record == nullptr)
				    {
					    return -1;
				    }

				    const int id = renderer.createObjectTexture(record->width, record->height, record->bytesPerTexel);
				    std::memcpy(renderer.lockObjectTexture(id).texels.begin(), record->texels.data(), record->texels.size());
				    return id;
			    });
		};

		auto copyVertexBuffer =
		    [&](std::unordered_map<int, int> &ids, int recordedID, const RecordingRenderBackend::BufferRecord *record, bool isPosition)
		{
			return translateRecordedID(
			    ids, recordedID,
			    [&]()
			    {
				    if (record == nullptr)
				    {
					    return -1;
				    }

				    const int vertexCount = record->elementCount / record->componentsPerVertex;
				    const int id = isPosition
				                       ? renderer.createVertexPositionBuffer(vertexCount, record->componentsPerVertex, sizeof(double))
				                       : renderer.createVertexAttributeBuffer(vertexCount, record->componentsPerVertex, sizeof(double));
				    copyRecordedBytes(isPosition ? renderer.lockVertexPositionBuffer(id) : renderer.lockVertexAttributeBuffer(id),
				                      record->bytes);
				    return id;
			    });
		};

		for (const RenderDrawCall &recorded : drawCalls)
		{
			RenderDrawCall drawCall = recorded;
			drawCall.positionBufferID = copyVertexBuffer(positionIDs, recorded.positionBufferID,
			                                             backend.tryGetVertexPositionBuffer(recorded.positionBufferID), true);
			drawCall.texCoordBufferID = copyVertexBuffer(texCoordIDs, recorded.texCoordBufferID,
			                                             backend.tryGetVertexAttributeBuffer(recorded.texCoordBufferID), false);
			drawCall.normalBufferID = -1;
			drawCall.indexBufferID = translateRecordedID(
			    indexIDs, recorded.indexBufferID,
			    [&]()
			    {
				    const RecordingRenderBackend::BufferRecord *record = backend.tryGetIndexBuffer(recorded.indexBufferID);
				    const int id = (record == nullptr) ? -1 : renderer.createIndexBuffer(record->elementCount, sizeof(int32_t));
				    if (id >= 0)
				    {
					    copyRecordedBytes(renderer.lockIndexBuffer(id), record->bytes);
				    }

				    return id;
			    });

			drawCall.transformBufferID = translateRecordedID(
			    uniformIDs, recorded.transformBufferID,
			    [&]()
			    {
				    const RecordingRenderBackend::BufferRecord *record = backend.tryGetUniformBuffer(recorded.transformBufferID);
				    const int id =
				        (record == nullptr) ? -1 : renderer.createUniformBuffer(record->elementCount, sizeof(Matrix4d), alignof(Matrix4d));
				    for (int i = 0; (id >= 0) && (i < record->elementCount); i++)
				    {
					    std::memcpy(renderer.lockUniformBufferIndex(id, i).bytes.begin(),
					                record->bytes.data() + (i * record->bytesPerStride), sizeof(Matrix4d));
				    }

				    return id;
			    });

			drawCall.materialID = translateRecordedID(materialIDs, recorded.materialID,
			                                          [&]()
			                                          {
				                                          const RenderMaterialKey *recordedKey =
				                                              backend.tryGetMaterial(recorded.materialID);
				                                          if (recordedKey == nullptr)
				                                          {
					                                          return -1;
				                                          }

				                                          RenderMaterialKey key = *recordedKey;
				                                          for (int i = 0; i < key.textureCount; i++)
				                                          {
					                                          key.textureIDs[i] = copyTexture(recordedKey->textureIDs[i]);
				                                          }

				                                          return renderer.createMaterial(key);
			                                          });

			drawCall.materialInstanceID =
			    translateRecordedID(instanceIDs, recorded.materialInstanceID,
			                        [&]()
			                        {
				                        const RecordingRenderBackend::MaterialInstanceRecord *record =
				                            backend.tryGetMaterialInstance(recorded.materialInstanceID);
				                        const int id = (record == nullptr) ? -1 : renderer.createMaterialInstance();
				                        if (id >= 0)
				                        {
					                        renderer.setMaterialInstanceMeshLightPercent(id, record->meshLightPercent);
					                        renderer.setMaterialInstanceTexCoordAnimPercent(id, record->texCoordAnimPercent);
				                        }

				                        return id;
			                        });

			this->drawCalls.emplace_back(drawCall);
		}

		const int paletteID = renderer.createObjectTexture(256, 1, 4);
		uint32_t *palette = reinterpret_cast<uint32_t *>(renderer.lockObjectTexture(paletteID).texels.begin());
		for (int i = 0; i < 256; i++)
		{
			palette[i] = RasterizerScene::getPaletteColor(i);
		}

		const int lightTableID = renderer.createObjectTexture(256, LIGHT_TABLE_ROWS, 1);
		std::byte *lightTable = renderer.lockObjectTexture(lightTableID).texels.begin();
		for (int row = 0; row < LIGHT_TABLE_ROWS; row++)
		{
			for (int texel = 0; texel < 256; texel++)
			{
				lightTable[(row * 256) + texel] = static_cast<std::byte>((texel + (16 * row)) % 256);
			}
		}

		this->frameSettings.paletteTextureID = paletteID;
		this->frameSettings.lightTableTextureID = lightTableID;
		this->frameSettings.ambientPercent = 1.0;
	}

	void RecordedSoftwareScene::draw(const RenderCamera &camera)
	{
		RenderDrawCommandList list;
		list.addDrawCalls(Span<const RenderDrawCall>(this->drawCalls.data(), static_cast<int>(this->drawCalls.size())));
		this->renderer.submitFrame(list, camera, this->frameSettings, this->colors.data());
	}
} // namespace TestKit
