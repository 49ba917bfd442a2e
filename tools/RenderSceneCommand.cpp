#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "DevCommand.h"
#include "PngWriter.h"
#include "SceneSize.h"

#include "Rendering/RasterizerFrame.h"
#include "Rendering/RasterizerLightBinning.h"
#include "Rendering/RasterizerWorker.h"
#include "Rendering/RendererUtils.h"
#include "Rendering/SoftwareIndexBuffer.h"
#include "Rendering/SoftwareVertexAttributeBuffer.h"
#include "Rendering/SoftwareVertexPositionBuffer.h"
#include "Math/Constants.h"

#include "utilities/KeyValuePool.h"

namespace
{
	// Palette index = hue * 16 + brightness; light-table row r takes r / 2 brightness steps away.
	constexpr int LIGHT_LEVELS = 13;

	constexpr char NAME[] = "render-scene";
	constexpr char USAGE[] =
		"<file.png> [<width> <height>, multiples of 4 from 8 to 4096; 640 400 without them] [--per-pixel [--dither 0|1|2]]";
	constexpr int SIZE_STEP = 4;

	uint32_t makePaletteColor(int index)
	{
		static const uint32_t HUES[16] = { 0xFFFFFF, 0x3030FF, 0x30FF30, 0xFF3030, 0x30FFFF, 0xFF30FF, 0xFFFF30, 0x3080FF,
			0x80FF30, 0xFF8030, 0x8030FF, 0x30FF80, 0xA0A0A0, 0x606090, 0x609060, 0x906060 };
		const uint32_t hue = HUES[index / 16];
		const int brightness = index % 16;
		uint32_t color = 0xFF000000u;
		for (int channel = 0; channel < 3; channel++)
		{
			const uint32_t value = ((hue >> (channel * 8)) & 0xFF) * static_cast<uint32_t>(brightness + 1) / 16;
			color |= value << (channel * 8);
		}

		return color;
	}

	struct Mesh
	{
		SoftwareVertexPositionBuffer positions;
		SoftwareVertexAttributeBuffer texCoords;
		SoftwareIndexBuffer indices;
	};

	// A quad from four corners (x, y, z each, counter-clockwise seen from the front) with u and v repeating.
	std::unique_ptr<Mesh> makeQuad(const std::vector<double> &corners, double repeatU, double repeatV)
	{
		auto mesh = std::make_unique<Mesh>();
		mesh->positions.init(12);
		std::copy(corners.begin(), corners.end(), mesh->positions.positions.begin());
		const double uvs[8] = { 0.0, repeatV, repeatU, repeatV, repeatU, 0.0, 0.0, 0.0 };
		mesh->texCoords.init(8);
		std::copy(uvs, uvs + 8, mesh->texCoords.attributes.begin());
		const int32_t indices[6] = { 0, 1, 2, 0, 2, 3 };
		mesh->indices.init(6);
		std::copy(indices, indices + 6, mesh->indices.indices.begin());
		return mesh;
	}

	// Lights of the per-pixel picture (position, start and end radius) over the panels and the floor.
	struct SceneLight
	{
		double x, y, z, startRadius, endRadius;
	};

	constexpr SceneLight SCENE_LIGHTS[] =
	{
		{ -2.0, 0.2, -6.8, 0.5, 3.5 },
		{ 1.0, 1.5, -11.0, 1.0, 5.0 },
		{ 2.3, 0.3, -6.9, 0.3, 2.5 },
		{ 0.0, -0.6, -3.0, 0.4, 3.0 },
		{ -4.0, 2.5, -22.5, 1.0, 6.0 },
	};

	constexpr double SCENE_AMBIENT_PERCENT = 0.2;

	// Draws a floor, a back wall and overlapping panels in perspective, lit at several levels or per pixel by
	// a few lights, and saves it.
	int runRenderScene(const std::vector<std::string> &allArgs)
	{
		std::vector<std::string> args;
		bool isPerPixel = false;
		int ditheringMode = -1;
		for (size_t i = 0; i < allArgs.size(); i++)
		{
			if (allArgs[i] == "--per-pixel")
			{
				isPerPixel = true;
			}
			else if (allArgs[i] == "--dither")
			{
				i++;
				const bool isMode = (i < allArgs.size()) && ((allArgs[i] == "0") || (allArgs[i] == "1") || (allArgs[i] == "2"));
				ditheringMode = isMode ? std::stoi(allArgs[i]) : 3;
			}
			else
			{
				args.emplace_back(allArgs[i]);
			}
		}

		if ((ditheringMode > 2) || ((ditheringMode >= 0) && !isPerPixel))
		{
			std::fprintf(stderr, "usage: %s %s\n", NAME, USAGE);
			return 1;
		}

		int width, height;
		if (!SceneSize::tryParse(args, NAME, USAGE, SIZE_STEP, &width, &height))
		{
			return 1;
		}

		KeyValuePool<int, SoftwareObjectTexture> textures;
		const int paletteID = textures.alloc();
		textures.get(paletteID).init(256, 1, 4);
		for (int i = 0; i < 256; i++)
		{
			textures.get(paletteID).texels32Bit[i] = makePaletteColor(i);
		}

		const int lightTableID = textures.alloc();
		textures.get(lightTableID).init(256, LIGHT_LEVELS, 1);
		for (int row = 0; row < LIGHT_LEVELS; row++)
		{
			for (int t = 0; t < 256; t++)
			{
				const int brightness = std::max(0, (t % 16) - (row + 1) / 2);
				textures.get(lightTableID).texels8Bit[t + (row * 256)] = static_cast<uint8_t>(((t / 16) * 16) + brightness);
			}
		}

		auto makeChecker = [&](int hueA, int hueB, int size)
		{
			const int id = textures.alloc();
			SoftwareObjectTexture &texture = textures.get(id);
			texture.init(size, size, 1);
			for (int y = 0; y < size; y++)
			{
				for (int x = 0; x < size; x++)
				{
					const bool isA = (((x * 2) / size) + ((y * 2) / size)) % 2 == 0;
					const bool isEdge = (x == 0) || (y == 0);
					texture.texels8Bit[x + (y * size)] = static_cast<uint8_t>(((isA ? hueA : hueB) * 16) + (isEdge ? 10 : 15));
				}
			}

			return id;
		};

		std::vector<std::unique_ptr<Mesh>> meshes;
		auto worker = std::make_unique<RasterizerWorker>();
		worker->createBins(width, height);
		worker->drawCallCount = 0;
		auto addDraw = [&](std::unique_ptr<Mesh> mesh, int textureID, double light, bool depthRead)
		{
			DrawCallCache &drawCall = worker->drawCallCaches.get(worker->drawCallCount);
			drawCall = DrawCallCache();
			drawCall.positionBuffer = &mesh->positions;
			drawCall.texCoordBuffer = &mesh->texCoords;
			drawCall.indexBuffer = &mesh->indices;
			drawCall.textureIDs[0] = textureID;
			drawCall.lightingType = isPerPixel ? RenderLightingType::PerPixel : RenderLightingType::PerMesh;
			drawCall.meshLightPercent = light;
			drawCall.enableBackFaceCulling = true;
			drawCall.enableDepthRead = depthRead;
			drawCall.enableDepthWrite = true;
			worker->drawCallTransforms.get(worker->drawCallCount).model = Matrix4d::identity();
			worker->drawCallCount++;
			meshes.emplace_back(std::move(mesh));
		};

		addDraw(makeQuad({ -6.0, -1.0, 0.0, 6.0, -1.0, 0.0, 6.0, -1.0, -24.0, -6.0, -1.0, -24.0 }, 6.0, 12.0), makeChecker(0, 12, 16), 0.8, true);
		addDraw(makeQuad({ -6.0, -1.0, -24.0, 6.0, -1.0, -24.0, 6.0, 4.0, -24.0, -6.0, 4.0, -24.0 }, 4.0, 2.0), makeChecker(3, 9, 8), 0.5, true);
		addDraw(makeQuad({ -3.0, -1.0, -9.0, -1.0, -1.0, -6.0, -1.0, 1.5, -6.0, -3.0, 1.5, -9.0 }, 1.0, 1.0), makeChecker(1, 7, 32), 1.0, true);
		addDraw(makeQuad({ -0.5, -1.0, -12.0, 2.5, -1.0, -12.0, 2.5, 2.0, -12.0, -0.5, 2.0, -12.0 }, 2.0, 2.0), makeChecker(2, 6, 16), 0.35, true);
		addDraw(makeQuad({ 1.0, -0.5, -7.0, 2.5, -0.5, -8.5, 2.5, 1.0, -8.5, 1.0, 1.0, -7.0 }, 1.0, 1.0), makeChecker(5, 4, 8), 0.9, true);

		const double n = 0.1, f = 50.0, aspect = static_cast<double>(width) / height, focal = 1.3;
		Matrix4d projection;
		projection.x = Double4(focal / aspect, 0.0, 0.0, 0.0);
		projection.y = Double4(0.0, focal, 0.0, 0.0);
		projection.z = Double4(0.0, 0.0, (f + n) / (n - f), -1.0);
		projection.w = Double4(0.0, 0.0, (2.0 * f * n) / (n - f), 0.0);
		const Matrix4d view = Matrix4d::xRotation(0.12) * Matrix4d::translation(0.0, -0.6, -1.0);

		std::vector<uint8_t> paletteIndices(static_cast<size_t>(width) * height, 0);
		std::vector<double> depths(paletteIndices.size(), std::numeric_limits<double>::infinity());
		std::vector<uint32_t> colors(paletteIndices.size(), 0xFF402020u);
		RasterizerFrame frame;
		frame.viewProjMatrix = projection * view;
		frame.setFrameBuffer(width, height, paletteIndices.data(), depths.data(), colors.data());
		frame.objectTextures = &textures;
		if (isPerPixel)
		{
			// The camera of the view and projection above, for binning the lights into the light grid.
			frame.camera.init(Double3(0.0, 0.6, 1.0), 180.0, -0.12 * Constants::RAD_TO_DEG, 2.0 * std::atan(1.0 / focal) * Constants::RAD_TO_DEG,
				aspect, 1.0);
			frame.invProjMatrix = Matrix4d::inverse(projection);
			frame.invViewMatrix = Matrix4d::inverse(view);
			frame.ambientPercent = SCENE_AMBIENT_PERCENT;
			for (const SceneLight &light : SCENE_LIGHTS)
			{
				frame.visibleLights[frame.visibleLightCount].init(Double3(light.x, light.y, light.z), light.startRadius, light.endRadius);
				frame.visibleLightCount++;
			}

			frame.setLightBins();
			RasterizerLightBinning::fillLightBins(frame, 0, 1);

			const DitheringMode mode = static_cast<DitheringMode>(std::max(ditheringMode, 0));
			int ditherWidth, ditherHeight;
			const Span<const uint8_t> ditherTexels = RendererUtils::getDitherTexels(mode, &ditherWidth, &ditherHeight);
			const int ditherID = textures.alloc();
			SoftwareObjectTexture &ditherTexture = textures.get(ditherID);
			ditherTexture.init(ditherWidth, ditherHeight, 1);
			std::copy(ditherTexels.begin(), ditherTexels.end(), ditherTexture.texels8Bit);
			frame.ditheringMode = static_cast<int>(mode);
			frame.ditherTexture = &ditherTexture;
		}

		// After the last texture is made: the pool may move its textures while it grows.
		frame.paletteTexture = &textures.get(paletteID);
		frame.lightTableTexture = &textures.get(lightTableID);
		worker->drawBatch(frame);

		if (!PngWriter::write(args[0], colors.data(), width, height))
		{
			std::fprintf(stderr, "Couldn't write \"%s\".\n", args[0].c_str());
			return 1;
		}

		std::printf("%s: %dx%d, %d triangles, %lld coverage tests, %lld depth tests, %lld colour writes\n", args[0].c_str(), width, height,
			frame.totalPresentedTriangleCount.load(), static_cast<long long>(frame.totalCoverageTests.load()),
			static_cast<long long>(frame.totalDepthTests.load()), static_cast<long long>(frame.totalColorWrites.load()));
		return 0;
	}

	const DevCommandRegistration registration({ NAME, USAGE,
		"Draws a synthetic scene with the software rasterizer, lit per mesh or per pixel by a few lights, and saves it as a PNG.",
		runRenderScene });
}
