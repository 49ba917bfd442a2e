#include <algorithm>
#include <cstring>

#include "RasterizerScene.h"
#include "SoftwareRendererScene.h"

#include "Rendering/RenderCamera.h"
#include "Rendering/RenderDrawCommandList.h"

namespace TestKit
{
	namespace
	{
		template<typename T>
		void copyInto(LockedBuffer locked, const T *values, int count)
		{
			std::memcpy(locked.bytes.begin(), values, static_cast<size_t>(count) * sizeof(T));
		}
	}

	SoftwareRendererScene::SoftwareRendererScene(const RasterizerScene &scene)
		: colors(scene.colors.size(), 0)
	{
		const int width = scene.frame.frameBufferWidth;
		const int height = scene.frame.frameBufferHeight;
		this->renderer.hardwareThreadCount = 1;
		this->renderer.init(width, height, 0);
		this->renderer.resize(width, height);

		for (int id = 0; id < scene.textures.getCount(); id++)
		{
			const SoftwareObjectTexture &texture = scene.textures.get(id);
			const int newID = this->renderer.createObjectTexture(texture.width, texture.height, texture.bytesPerTexel);
			LockedTexture locked = this->renderer.lockObjectTexture(newID);
			std::copy(texture.texels.begin(), texture.texels.end(), locked.texels.begin());
		}

		const int drawCallCount = static_cast<int>(scene.drawCalls.size());
		const int transformID = this->renderer.createUniformBuffer(std::max(drawCallCount, 1), sizeof(Matrix4d), alignof(Matrix4d));
		if (drawCallCount > 0)
		{
			copyInto(this->renderer.lockUniformBuffer(transformID), scene.models.data(), drawCallCount);
		}

		for (int i = 0; i < drawCallCount; i++)
		{
			const DrawCallCache &cache = scene.drawCalls[i];
			const int vertexCount = cache.positionBuffer->positions.getCount() / 3;
			RenderDrawCall drawCall;
			drawCall.transformBufferID = transformID;
			drawCall.transformIndex = i;
			drawCall.positionBufferID = this->renderer.createVertexPositionBuffer(vertexCount, 3, sizeof(double));
			copyInto(this->renderer.lockVertexPositionBuffer(drawCall.positionBufferID), cache.positionBuffer->positions.begin(), vertexCount * 3);
			drawCall.texCoordBufferID = this->renderer.createVertexAttributeBuffer(vertexCount, 2, sizeof(double));
			copyInto(this->renderer.lockVertexAttributeBuffer(drawCall.texCoordBufferID), cache.texCoordBuffer->attributes.begin(), vertexCount * 2);
			const int indexCount = cache.indexBuffer->indices.getCount();
			drawCall.indexBufferID = this->renderer.createIndexBuffer(indexCount, sizeof(int32_t));
			copyInto(this->renderer.lockIndexBuffer(drawCall.indexBufferID), cache.indexBuffer->indices.begin(), indexCount);

			RenderMaterialKey key;
			const int textureCount = (cache.textureIDs[1] >= 0) ? 2 : 1;
			key.init(cache.vertexShaderType, cache.fragmentShaderType, Span<const int>(cache.textureIDs, textureCount), cache.lightingType,
				cache.enableBackFaceCulling, cache.enableDepthRead, cache.enableDepthWrite);
			drawCall.materialID = this->renderer.createMaterial(key);
			drawCall.materialInstanceID = this->renderer.createMaterialInstance();
			this->renderer.setMaterialInstanceMeshLightPercent(drawCall.materialInstanceID, cache.meshLightPercent);
			this->renderer.setMaterialInstanceTexCoordAnimPercent(drawCall.materialInstanceID, cache.texCoordAnimPercent);
			this->drawCalls.emplace_back(drawCall);
		}

		const RasterizerFrame &frame = scene.frame;
		if (frame.visibleLightCount > 0)
		{
			std::vector<double> lights;
			for (int i = 0; i < frame.visibleLightCount; i++)
			{
				const VisibleLight &light = frame.visibleLights[i];
				lights.insert(lights.end(), { light.position.x, light.position.y, light.position.z, light.startRadius, light.endRadius });
			}

			constexpr int LIGHT_VALUES = 5;
			const int lightsID = this->renderer.createUniformBuffer(frame.visibleLightCount, LIGHT_VALUES * sizeof(double), alignof(double));
			copyInto(this->renderer.lockUniformBuffer(lightsID), lights.data(), static_cast<int>(lights.size()));
			this->frameSettings.visibleLightsBufferID = lightsID;
			this->frameSettings.visibleLightCount = frame.visibleLightCount;
		}

		this->frameSettings.ambientPercent = frame.ambientPercent;
		this->frameSettings.ditheringMode = static_cast<DitheringMode>(frame.ditheringMode);
		this->frameSettings.ditherTextureID = scene.ditherTextureID;
		this->frameSettings.paletteTextureID = scene.paletteTextureID;
		this->frameSettings.lightTableTextureID = scene.lightTableTextureID;
		this->frameSettings.renderThreadsMode = 5;
	}

	void SoftwareRendererScene::draw(const Matrix4d &viewProjection, int threadCount)
	{
		this->draw(viewProjection, threadCount, { static_cast<int>(this->drawCalls.size()) });
	}

	void SoftwareRendererScene::draw(const Matrix4d &viewProjection, int threadCount, const std::vector<int> &spanSizes)
	{
		RenderDrawCommandList list;
		int start = 0;
		for (const int size : spanSizes)
		{
			list.addDrawCalls(Span<const RenderDrawCall>(this->drawCalls.data() + start, size));
			start += size;
		}

		RenderCamera camera;
		camera.viewMatrix = Matrix4d::identity();
		camera.projectionMatrix = viewProjection;
		camera.inverseViewMatrix = Matrix4d::identity();
		camera.inverseProjectionMatrix = Matrix4d::inverse(viewProjection);
		this->renderer.hardwareThreadCount = threadCount;
		this->renderer.submitFrame(list, camera, this->frameSettings, this->colors.data());
	}

	void SoftwareRendererScene::draw(const RenderCamera &camera, int threadCount)
	{
		RenderDrawCommandList list;
		list.addDrawCalls(Span<const RenderDrawCall>(this->drawCalls.data(), static_cast<int>(this->drawCalls.size())));
		this->renderer.hardwareThreadCount = threadCount;
		this->renderer.submitFrame(list, camera, this->frameSettings, this->colors.data());
	}
}
