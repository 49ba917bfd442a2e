#include <limits>

#include "RasterizerScene.h"

#include "Rendering/RasterizerLightBinning.h"

namespace TestKit
{
	RasterizerScene::RasterizerScene(int width, int height)
		: ditherTextureID(-1), paletteIndices(static_cast<size_t>(width) * height), colors(static_cast<size_t>(width) * height),
		depths(static_cast<size_t>(width) * height), worker(std::make_unique<RasterizerWorker>())
	{
		this->paletteTextureID = this->textures.alloc();
		SoftwareObjectTexture &palette = this->textures.get(this->paletteTextureID);
		palette.init(256, 1, 4);
		for (int i = 0; i < 256; i++)
		{
			palette.texels32Bit[i] = RasterizerScene::getPaletteColor(i);
		}

		this->lightTableTextureID = this->textures.alloc();
		this->setLightTableRows(LIGHT_TABLE_ROWS);

		this->frame.setFrameBuffer(width, height, this->paletteIndices.data(), this->depths.data(), this->colors.data());
		this->frame.objectTextures = &this->textures;
		this->frame.setLightBins();
		for (LightBin &lightBin : this->frame.lightBins)
		{
			lightBin.lightIndexCount = 0;
		}

		this->worker->createBins(width, height);
		this->clear();
	}

	void RasterizerScene::setLightTableRows(int rowCount)
	{
		SoftwareObjectTexture &lightTable = this->textures.get(this->lightTableTextureID);
		lightTable.init(256, rowCount, 1);
		const int step = 256 / rowCount;
		for (int row = 0; row < rowCount; row++)
		{
			for (int t = 0; t < 256; t++)
			{
				lightTable.texels8Bit[t + (row * 256)] = static_cast<uint8_t>((t + (step * row)) % 256);
			}
		}
	}

	void RasterizerScene::setDithering(DitheringMode mode)
	{
		static const std::vector<uint8_t> CLASSIC = { 1, 0, 0, 1 };
		static const std::vector<uint8_t> MODERN = { 1, 1, 0, 1, 1, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0 };
		if (mode == DitheringMode::Classic)
		{
			this->ditherTextureID = this->addTexture(2, 2, CLASSIC);
		}
		else if (mode == DitheringMode::Modern)
		{
			this->ditherTextureID = this->addTexture(2, 8, MODERN);
		}
		else
		{
			this->ditherTextureID = this->addTexture(1, 1, { 0 });
		}

		this->frame.ditheringMode = static_cast<int>(mode);
	}

	uint32_t RasterizerScene::getPaletteColor(int paletteIndex)
	{
		return 0xFF000000u | ((static_cast<uint32_t>(paletteIndex) * 0x010101u) ^ 0x00123456u);
	}

	int RasterizerScene::addTexture(int width, int height, const std::vector<uint8_t> &texels)
	{
		const int id = this->textures.alloc();
		SoftwareObjectTexture &texture = this->textures.get(id);
		texture.init(width, height, 1);
		for (int i = 0; i < (width * height); i++)
		{
			texture.texels8Bit[i] = texels[i];
		}

		return id;
	}

	void RasterizerScene::addDrawCall(const std::vector<double> &positions, const std::vector<double> &texCoords,
		const std::vector<int32_t> &indices, const SceneDrawSettings &settings)
	{
		SoftwareVertexPositionBuffer &positionBuffer = this->positionBuffers.emplace_back();
		positionBuffer.init(static_cast<int>(positions.size()));
		std::copy(positions.begin(), positions.end(), positionBuffer.positions.begin());
		SoftwareVertexAttributeBuffer &texCoordBuffer = this->texCoordBuffers.emplace_back();
		texCoordBuffer.init(static_cast<int>(texCoords.size()));
		std::copy(texCoords.begin(), texCoords.end(), texCoordBuffer.attributes.begin());
		SoftwareIndexBuffer &indexBuffer = this->indexBuffers.emplace_back();
		indexBuffer.init(static_cast<int>(indices.size()));
		std::copy(indices.begin(), indices.end(), indexBuffer.indices.begin());

		DrawCallCache drawCall;
		drawCall.positionBuffer = &positionBuffer;
		drawCall.texCoordBuffer = &texCoordBuffer;
		drawCall.indexBuffer = &indexBuffer;
		drawCall.textureIDs[0] = settings.textureID;
		drawCall.meshLightPercent = settings.meshLightPercent;
		drawCall.enableBackFaceCulling = settings.enableBackFaceCulling;
		drawCall.enableDepthRead = settings.enableDepthRead;
		drawCall.enableDepthWrite = settings.enableDepthWrite;
		drawCall.lightingType = settings.lightingType;
		drawCall.fragmentShaderType = settings.fragmentShaderType;
		drawCall.textureIDs[1] = settings.secondTextureID;
		drawCall.texCoordAnimPercent = settings.texCoordAnimPercent;
		this->drawCalls.emplace_back(drawCall);
		this->models.emplace_back(settings.model);
	}

	void RasterizerScene::clear()
	{
		std::fill(this->paletteIndices.begin(), this->paletteIndices.end(), 0);
		std::fill(this->colors.begin(), this->colors.end(), 0);
		std::fill(this->depths.begin(), this->depths.end(), std::numeric_limits<double>::infinity());
		this->frame.resetCounters();
	}

	void RasterizerScene::draw(const Matrix4d &viewProjection)
	{
		this->draw(viewProjection, Matrix4d::inverse(viewProjection), Matrix4d::identity());
	}

	void RasterizerScene::draw(const RenderCamera &camera)
	{
		this->frame.camera = camera;
		this->frame.setLightBins();
		RasterizerLightBinning::fillLightBins(this->frame, 0, 1);
		this->draw(camera.projectionMatrix * camera.viewMatrix, camera.inverseProjectionMatrix, camera.inverseViewMatrix);
	}

	void RasterizerScene::draw(const Matrix4d &viewProjection, const Matrix4d &invProjection, const Matrix4d &invView)
	{
		this->frame.viewProjMatrix = viewProjection;
		this->frame.invProjMatrix = invProjection;
		this->frame.invViewMatrix = invView;
		this->frame.paletteTexture = &this->textures.get(this->paletteTextureID);
		this->frame.lightTableTexture = &this->textures.get(this->lightTableTextureID);
		if (this->ditherTextureID >= 0)
		{
			this->frame.ditherTexture = &this->textures.get(this->ditherTextureID);
		}

		const int total = static_cast<int>(this->drawCalls.size());
		for (int start = 0; start < total; start += RasterizerConstants::MAX_WORKER_DRAW_CALLS)
		{
			const int count = std::min(total - start, RasterizerConstants::MAX_WORKER_DRAW_CALLS);
			for (int i = 0; i < count; i++)
			{
				this->worker->drawCallCaches.get(i) = this->drawCalls[start + i];
				this->worker->drawCallTransforms.get(i).model = this->models[start + i];
			}

			this->worker->drawCallCount = count;
			this->worker->drawBatch(this->frame);
		}
	}
}
