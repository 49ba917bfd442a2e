#ifndef LEVEL_SCENE_H
#define LEVEL_SCENE_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Math/Matrix4.h"
#include "Rendering/RenderCamera.h"
#include "Rendering/RenderDrawCall.h"
#include "Rendering/RenderDrawCommandList.h"
#include "Rendering/RenderFrameSettings.h"
#include "Rendering/RenderMaterialKey.h"
#include "Rendering/SoftwareRenderer.h"

// The frame benchmarks' level-sized scene, drawn by the software renderer alone or copied into the Vulkan
// backend beside it.
namespace LevelSceneParts
{
	template <typename T> inline void upload(LockedBuffer locked, const std::vector<T> &values)
	{
		std::memcpy(locked.bytes.begin(), values.data(), values.size() * sizeof(T));
	}

	inline int makeTexture(SoftwareRenderer &renderer, int width, int height, int seed)
	{
		const int id = renderer.createObjectTexture(width, height, 1);
		LockedTexture locked = renderer.lockObjectTexture(id);
		for (int i = 0; i < (width * height); i++)
		{
			locked.texels.begin()[i] = static_cast<std::byte>(((i * 7) + seed) % 255 + 1);
		}

		return id;
	}

	struct Mesh
	{
		int positionID, texCoordID, indexID;
	};

	inline Mesh makeMesh(SoftwareRenderer &renderer, const std::vector<double> &positions, const std::vector<double> &texCoords,
	                     const std::vector<int32_t> &indices)
	{
		Mesh mesh;
		const int vertexCount = static_cast<int>(positions.size() / 3);
		mesh.positionID = renderer.createVertexPositionBuffer(vertexCount, 3, sizeof(double));
		upload(renderer.lockVertexPositionBuffer(mesh.positionID), positions);
		mesh.texCoordID = renderer.createVertexAttributeBuffer(vertexCount, 2, sizeof(double));
		upload(renderer.lockVertexAttributeBuffer(mesh.texCoordID), texCoords);
		mesh.indexID = renderer.createIndexBuffer(static_cast<int>(indices.size()), sizeof(int32_t));
		upload(renderer.lockIndexBuffer(mesh.indexID), indices);
		return mesh;
	}

	inline int makeMaterial(SoftwareRenderer &renderer, VertexShaderType vertexShader, FragmentShaderType fragmentShader, int textureID,
	                        RenderLightingType lightingType, bool backFaceCulling)
	{
		RenderMaterialKey key;
		key.init(vertexShader, fragmentShader, Span<const int>(&textureID, 1), lightingType, backFaceCulling, true, true);
		return renderer.createMaterial(key);
	}
} // namespace LevelSceneParts

// A level-sized view: a 30 x 30 floor of tiles, 944 wall blocks of a maze (472 cells, two high) and
// billboards in the open cells, each its own draw call (3,000 in all), with materials lit per mesh or per
// pixel by 64 lights; the eye stands at one end of a corridor, looking down it. Other draw-call counts
// scale the grid's side with the count's square root and fill up with billboards. With entityBillboards the
// billboards take the game's entity material, alpha-tested with back faces culled, which the Vulkan backend has a
// pipeline for; otherwise they are opaque and two-sided.
class LevelScene
{
public:
	SoftwareRenderer renderer;
	std::vector<RenderDrawCall> drawCalls;
	RenderCamera camera;
	RenderFrameSettings settings;
	std::vector<uint32_t> colors;

	LevelScene(int width, int height, int threadCount, RenderLightingType lightingType, int drawCallCount = 3000,
	           bool entityBillboards = false)
	    : colors(static_cast<size_t>(width) * height)
	{
		this->renderer.hardwareThreadCount = threadCount;
		this->renderer.init(width, height, 5);
		this->renderer.resize(width, height);

		const int paletteID = this->renderer.createObjectTexture(256, 1, 4);
		LockedTexture palette = this->renderer.lockObjectTexture(paletteID);
		for (int i = 0; i < 256; i++)
		{
			const uint32_t color = 0xFF000000u | (static_cast<uint32_t>(i) * 0x010101u);
			std::memcpy(palette.texels.begin() + (i * 4), &color, sizeof(color));
		}

		const int lightTableID = this->renderer.createObjectTexture(256, 13, 1);
		LockedTexture lightTable = this->renderer.lockObjectTexture(lightTableID);
		for (int i = 0; i < (256 * 13); i++)
		{
			lightTable.texels.begin()[i] = static_cast<std::byte>((i % 256) * (13 - (i / 256)) / 13);
		}

		const LevelSceneParts::Mesh floor =
		    LevelSceneParts::makeMesh(this->renderer, { 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 1.0, 0.0, 1.0, 0.0, 0.0, 1.0 },
		                              { 0.0, 0.0, 1.0, 0.0, 1.0, 1.0, 0.0, 1.0 }, { 0, 2, 1, 0, 3, 2 });
		std::vector<double> wallPositions, wallTexCoords;
		std::vector<int32_t> wallIndices;
		const double corners[4][2] = { { 0.0, 0.0 }, { 1.0, 0.0 }, { 1.0, 1.0 }, { 0.0, 1.0 } };
		for (int side = 0; side < 4; side++)
		{
			const double *a = corners[side];
			const double *b = corners[(side + 1) % 4];
			const int base = static_cast<int>(wallPositions.size() / 3);
			wallPositions.insert(wallPositions.end(), { a[0], 0.0, a[1], b[0], 0.0, b[1], b[0], 1.0, b[1], a[0], 1.0, a[1] });
			wallTexCoords.insert(wallTexCoords.end(), { 0.0, 1.0, 1.0, 1.0, 1.0, 0.0, 0.0, 0.0 });
			wallIndices.insert(wallIndices.end(), { base, base + 1, base + 2, base, base + 2, base + 3 });
		}

		const LevelSceneParts::Mesh wall = LevelSceneParts::makeMesh(this->renderer, wallPositions, wallTexCoords, wallIndices);
		// Wound to face the eye, so that culling back faces keeps them.
		const LevelSceneParts::Mesh billboard =
		    LevelSceneParts::makeMesh(this->renderer, { -0.3, 0.0, 0.0, 0.3, 0.0, 0.0, 0.3, 0.8, 0.0, -0.3, 0.8, 0.0 },
		                              { 0.0, 1.0, 1.0, 1.0, 1.0, 0.0, 0.0, 0.0 }, { 0, 2, 1, 0, 3, 2 });

		const int floorMaterial =
		    LevelSceneParts::makeMaterial(this->renderer, VertexShaderType::Basic, FragmentShaderType::Opaque,
		                                  LevelSceneParts::makeTexture(this->renderer, 64, 64, 3), lightingType, true);
		const int wallMaterial =
		    LevelSceneParts::makeMaterial(this->renderer, VertexShaderType::Basic, FragmentShaderType::Opaque,
		                                  LevelSceneParts::makeTexture(this->renderer, 64, 64, 91), lightingType, false);
		const int billboardMaterial = LevelSceneParts::makeMaterial(
		    this->renderer, VertexShaderType::Entity, entityBillboards ? FragmentShaderType::AlphaTested : FragmentShaderType::Opaque,
		    LevelSceneParts::makeTexture(this->renderer, 32, 64, 40), lightingType, entityBillboards);

		std::vector<Matrix4d> models;
		auto add = [&](const LevelSceneParts::Mesh &mesh, int materialID, const Matrix4d &model)
		{
			RenderDrawCall drawCall;
			drawCall.transformIndex = static_cast<int>(models.size());
			drawCall.positionBufferID = mesh.positionID;
			drawCall.texCoordBufferID = mesh.texCoordID;
			drawCall.indexBufferID = mesh.indexID;
			drawCall.materialID = materialID;
			this->drawCalls.emplace_back(drawCall);
			models.emplace_back(model);
		};

		const int GRID = std::max(4, static_cast<int>(std::lround(30.0 * std::sqrt(drawCallCount / 3000.0))));
		const int corridorX = GRID / 2;
		for (int z = 0; z < GRID; z++)
		{
			for (int x = 0; x < GRID; x++)
			{
				add(floor, floorMaterial, Matrix4d::translation(x, 0.0, z));
			}
		}

		// A maze of wall blocks, stacked two high; the middle column is kept open as the corridor the eye looks
		// down.
		auto isWall = [corridorX](int x, int z)
		{ return (x != corridorX) && ((((x * 7) + (z * 13)) % 5) < 4) && (((x % 2) == 0) || ((z % 3) == 0)); };
		for (int z = 0; z < GRID; z++)
		{
			for (int x = 0; x < GRID; x++)
			{
				if (isWall(x, z))
				{
					add(wall, wallMaterial, Matrix4d::translation(x, 0.0, z));
					add(wall, wallMaterial, Matrix4d::translation(x, 1.0, z));
				}
			}
		}

		// Billboards stand in the open cells beyond the first rows, a few per cell.
		for (int i = 0; static_cast<int>(models.size()) < drawCallCount; i++)
		{
			const int cell = (i * 389) % (GRID * GRID);
			const int x = cell % GRID;
			const int z = cell / GRID;
			if ((z < 3) || isWall(x, z))
			{
				continue;
			}

			const double offset = ((i % 3) - 1) * 0.25;
			add(billboard, billboardMaterial, Matrix4d::translation(x + 0.5 + offset, 0.0, z + 0.5 - offset));
		}

		const int transformID = this->renderer.createUniformBuffer(static_cast<int>(models.size()), sizeof(Matrix4d), alignof(Matrix4d));
		LevelSceneParts::upload(this->renderer.lockUniformBuffer(transformID), models);
		for (RenderDrawCall &drawCall : this->drawCalls)
		{
			drawCall.transformBufferID = transformID;
		}

		constexpr int LIGHT_COUNT = 64;
		const int lightsID = this->renderer.createUniformBuffer(LIGHT_COUNT, 5 * sizeof(double), alignof(double));
		std::vector<double> lights;
		for (int i = 0; i < LIGHT_COUNT; i++)
		{
			lights.insert(lights.end(), { corridorX + 0.5 + ((i % 4) - 2), 1.5, 1.0 + (i * 0.45), 1.0, 3.0 });
		}

		LevelSceneParts::upload(this->renderer.lockUniformBuffer(lightsID), lights);

		this->camera.init(Double3(corridorX + 0.5, 0.6, 1.0), 0.0, 0.0, 60.0, static_cast<double>(width) / height,
		                  RenderCamera::TALL_PIXEL_RATIO);
		this->settings.ambientPercent = 0.4;
		this->settings.visibleLightsBufferID = lightsID;
		this->settings.visibleLightCount = LIGHT_COUNT;
		this->settings.paletteTextureID = paletteID;
		this->settings.lightTableTextureID = lightTableID;
		this->settings.renderThreadsMode = 5;
	}

	void draw()
	{
		RenderDrawCommandList list;
		list.addDrawCalls(Span<const RenderDrawCall>(this->drawCalls.data(), static_cast<int>(this->drawCalls.size())));
		this->renderer.submitFrame(list, this->camera, this->settings, this->colors.data());
	}
};

#endif
