#ifndef SHADER_SHOWCASE_SCENE_H
#define SHADER_SHOWCASE_SCENE_H

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include "Rendering/RenderCamera.h"
#include "Rendering/RenderDrawCall.h"
#include "Rendering/RenderDrawCommandList.h"
#include "Rendering/RenderFrameSettings.h"
#include "Rendering/RenderMaterialKey.h"
#include "Rendering/RendererUtils.h"
#include "Rendering/SoftwareRenderer.h"
#include "Math/Constants.h"

// A street at night drawn with every fragment shader kind of the software rasterizer, built only through the
// renderer's resource interface: a sky wall with a moon and stars (brightness limit), layered house fronts
// with windows, a cobbled floor whose water channel (mirror first pass) later shows the street mirrored about
// the horizon (second pass), screen-pinned animated portals, a fence, a sliding banner and shutter, a
// recoloured citizen, a ghost, and a lamp post drawn after the mirror. Lit per mesh, each surface has a light
// level of its own; lit per pixel, the street lies in the dark but for its lamps: the post's, the windows'
// and the portal's glow. Header-only so that the developer tool and the tests draw the same scene.
class ShaderShowcaseScene
{
public:
	static constexpr int LIGHT_LEVELS = 13;
	static constexpr double PER_PIXEL_AMBIENT_PERCENT = 0.15;

	// A lamp of the per-pixel picture: position, start and end radius.
	struct Lamp
	{
		double x, y, z, startRadius, endRadius;
	};

	static constexpr Lamp LAMPS[] =
	{
		{ 0.33, 2.9, -11.8, 0.4, 5.0 }, // The lamp post's head.
		{ -3.6, 3.2, -8.0, 0.5, 4.0 }, // Windows on the left.
		{ -3.6, 3.2, -24.0, 0.5, 5.0 },
		{ 3.6, 3.2, -16.0, 0.5, 4.5 }, // And on the right.
		{ 0.0, 1.8, -36.5, 1.0, 6.0 }, // The portal's glow.
		{ 10.0, 17.0, -43.0, 2.0, 12.0 }, // Moonlight on the sky wall.
	};

	SoftwareRenderer renderer;
	std::vector<RenderDrawCall> drawCalls;
	std::vector<FragmentShaderType> drawCallKinds;
	RenderCamera camera;
	RenderFrameSettings frameSettings;
	RenderLightingType lightingType;
	int ditherTextureIDs[3]; // Per dithering mode.
	int width, height;
	std::vector<uint32_t> colors;

	// Palette index = hue * 16 + brightness; every channel of a brightness below 3 is under 64 (dark).
	static uint32_t getPaletteColor(int index)
	{
		// Blue, green, red from the high byte down, as the colours are stored.
		static const uint32_t HUES[16] = { 0xFFFFFF, 0x4050FF, 0x60FF40, 0xFF6040, 0x40F0FF, 0xFF40FF, 0xFFE060, 0x2080FF,
			0x40FF80, 0x3050C0, 0xA040C0, 0x80C040, 0xA0A0A0, 0x406080, 0x608060, 0xE0E0E0 };
		const uint32_t hue = HUES[index / 16];
		const uint32_t brightness = static_cast<uint32_t>(index % 16);
		uint32_t color = 0xFF000000u;
		for (int channel = 0; channel < 3; channel++)
		{
			const uint32_t value = (((hue >> (channel * 8)) & 0xFF) * (brightness + 1)) / 16;
			color |= value << (channel * 8);
		}

		return color;
	}

	ShaderShowcaseScene(int width, int height, RenderLightingType lightingType = RenderLightingType::PerMesh)
	{
		this->lightingType = lightingType;
		this->width = width;
		this->height = height;
		this->renderer.init(width, height, 0);
		this->colors.assign(static_cast<size_t>(width) * height, 0);

		const int paletteID = this->renderer.createObjectTexture(256, 1, 4);
		uint32_t *palette = reinterpret_cast<uint32_t*>(this->renderer.lockObjectTexture(paletteID).texels.begin());
		for (int i = 0; i < 256; i++)
		{
			palette[i] = getPaletteColor(i);
		}

		// Row r takes r / 2 brightness steps away (row 0 leaves the index as it is).
		const int lightTableID = this->makeTexture(256, LIGHT_LEVELS, [](int column, int row)
		{
			return ((column / 16) * 16) + std::max(0, (column % 16) - ((row + 1) / 2));
		});

		const int skyID = this->makeTexture(1, 1, [](int, int) { return (3 * 16) + 2; });
		this->frameSettings.paletteTextureID = paletteID;
		this->frameSettings.lightTableTextureID = lightTableID;
		this->frameSettings.skyBgTextureID = skyID;
		this->frameSettings.screenSpaceAnimPercent = 0.4;

		for (const DitheringMode mode : { DitheringMode::None, DitheringMode::Classic, DitheringMode::Modern })
		{
			int ditherWidth, ditherHeight;
			const Span<const uint8_t> texels = RendererUtils::getDitherTexels(mode, &ditherWidth, &ditherHeight);
			this->ditherTextureIDs[static_cast<int>(mode)] = this->makeTexture(ditherWidth, ditherHeight,
				[&](int x, int y) { return texels[x + (y * ditherWidth)]; });
		}

		// Camera at eye height 1 looking down -z, tilted a little downwards. Its frustum (from init) bins the
		// lamps into the light grid; the matrices are the scene's own.
		const double n = 0.1, f = 100.0, aspect = static_cast<double>(width) / height, focal = 1.3;
		const double pitch = 0.06;
		this->camera.init(Double3(0.0, 1.0, 0.0), 180.0, -pitch * Constants::RAD_TO_DEG, 2.0 * std::atan(1.0 / focal) * Constants::RAD_TO_DEG,
			aspect, 1.0);
		Matrix4d projection;
		projection.x = Double4(focal / aspect, 0.0, 0.0, 0.0);
		projection.y = Double4(0.0, focal, 0.0, 0.0);
		projection.z = Double4(0.0, 0.0, (f + n) / (n - f), -1.0);
		projection.w = Double4(0.0, 0.0, (2.0 * f * n) / (n - f), 0.0);
		this->camera.projectionMatrix = projection;
		this->camera.viewMatrix = Matrix4d::xRotation(pitch) * Matrix4d::translation(0.0, -1.0, 0.0);
		this->camera.inverseProjectionMatrix = Matrix4d::inverse(projection);
		this->camera.inverseViewMatrix = Matrix4d::inverse(this->camera.viewMatrix);
		const Double4 horizonClip = projection * (this->camera.viewMatrix * Double4(0.0, 1.0, -10000.0, 1.0));
		this->camera.horizonNdcPoint = Double3(horizonClip.x / horizonClip.w, horizonClip.y / horizonClip.w, horizonClip.z / horizonClip.w);

		if (lightingType == RenderLightingType::PerPixel)
		{
			constexpr int LAMP_VALUES = 5;
			const int lampCount = static_cast<int>(std::size(LAMPS));
			const int lampsID = this->renderer.createUniformBuffer(lampCount, LAMP_VALUES * sizeof(double), alignof(double));
			std::vector<double> values;
			for (const Lamp &lamp : LAMPS)
			{
				values.insert(values.end(), { lamp.x, lamp.y, lamp.z, lamp.startRadius, lamp.endRadius });
			}

			fill<double>(this->renderer.lockUniformBuffer(lampsID), values);
			this->frameSettings.visibleLightsBufferID = lampsID;
			this->frameSettings.visibleLightCount = lampCount;
			this->frameSettings.ambientPercent = PER_PIXEL_AMBIENT_PERCENT;
		}

		this->addObjects();
	}

	// Draws one frame with the render threads mode into the colour buffer (cleared first); only per-pixel
	// lighting dithers.
	void draw(int renderThreadsMode, DitheringMode ditheringMode = DitheringMode::None)
	{
		std::fill(this->colors.begin(), this->colors.end(), 0u);
		this->frameSettings.renderThreadsMode = renderThreadsMode;
		this->frameSettings.ditheringMode = ditheringMode;
		this->frameSettings.ditherTextureID = this->ditherTextureIDs[static_cast<int>(ditheringMode)];
		RenderDrawCommandList list;
		list.addDrawCalls(Span<const RenderDrawCall>(this->drawCalls.data(), static_cast<int>(this->drawCalls.size())));
		this->renderer.submitFrame(list, this->camera, this->frameSettings, this->colors.data());
	}
private:
	// Vertex shader, culling and depth flags are those the game's materials of the kind draw with, so that
	// every backend has a pipeline for them.
	struct Surface
	{
		FragmentShaderType kind;
		VertexShaderType vertexShaderType;
		int textureIDs[2];
		int textureCount;
		double meshLightPercent;
		double texCoordAnimPercent;
		bool enableBackFaceCulling;
		bool enableDepthRead;
		bool enableDepthWrite;
		int multipassType;
	};

	int makeTexture(int textureWidth, int textureHeight, const std::function<int(int, int)> &texel)
	{
		const int id = this->renderer.createObjectTexture(textureWidth, textureHeight, 1);
		std::byte *texels = this->renderer.lockObjectTexture(id).texels.begin();
		for (int y = 0; y < textureHeight; y++)
		{
			for (int x = 0; x < textureWidth; x++)
			{
				texels[x + (y * textureWidth)] = static_cast<std::byte>(texel(x, y));
			}
		}

		return id;
	}

	template<typename T>
	static void fill(LockedBuffer locked, const std::vector<T> &values)
	{
		std::memcpy(locked.bytes.begin(), values.data(), values.size() * sizeof(T));
	}

	// A quad through four corners (x, y, z each) in order around it, u across and v down repeating the given
	// number of times; the texture's top row is at the third and fourth corners.
	void addQuad(const std::vector<double> &corners, double repeatU, double repeatV, const Surface &surface)
	{
		const int positionID = this->renderer.createVertexPositionBuffer(4, 3, 8);
		fill<double>(this->renderer.lockVertexPositionBuffer(positionID), corners);
		const int texCoordID = this->renderer.createVertexAttributeBuffer(4, 2, 8);
		fill<double>(this->renderer.lockVertexAttributeBuffer(texCoordID), { 0.0, repeatV, repeatU, repeatV, repeatU, 0.0, 0.0, 0.0 });
		const int indexID = this->renderer.createIndexBuffer(6, 4);
		fill<int32_t>(this->renderer.lockIndexBuffer(indexID), { 0, 1, 2, 0, 2, 3 });
		const int transformID = this->renderer.createUniformBuffer(1, sizeof(Matrix4d), alignof(Matrix4d));
		fill<Matrix4d>(this->renderer.lockUniformBuffer(transformID), { Matrix4d::identity() });

		RenderMaterialKey key;
		key.init(surface.vertexShaderType, surface.kind, Span<const int>(surface.textureIDs, surface.textureCount), this->lightingType,
			surface.enableBackFaceCulling, surface.enableDepthRead, surface.enableDepthWrite);
		const int materialInstanceID = this->renderer.createMaterialInstance();
		this->renderer.setMaterialInstanceMeshLightPercent(materialInstanceID, surface.meshLightPercent);
		this->renderer.setMaterialInstanceTexCoordAnimPercent(materialInstanceID, surface.texCoordAnimPercent);

		RenderDrawCall drawCall;
		drawCall.transformBufferID = transformID;
		drawCall.transformIndex = 0;
		drawCall.positionBufferID = positionID;
		drawCall.texCoordBufferID = texCoordID;
		drawCall.indexBufferID = indexID;
		drawCall.materialID = this->renderer.createMaterial(key);
		drawCall.materialInstanceID = materialInstanceID;
		drawCall.multipassType = surface.multipassType;
		this->drawCalls.emplace_back(drawCall);
		this->drawCallKinds.emplace_back(surface.kind);
	}

	// An upright quad facing +z from (x0, y0) to (x1, y1) at depth z.
	void addFront(double x0, double y0, double x1, double y1, double z, double repeatU, double repeatV, const Surface &surface)
	{
		this->addQuad({ x0, y0, z, x1, y0, z, x1, y1, z, x0, y1, z }, repeatU, repeatV, surface);
	}

	// An upright quad along the z axis at x from depth z0 to z1.
	void addSide(double x, double y0, double y1, double z0, double z1, double repeatU, double repeatV, const Surface &surface)
	{
		this->addQuad({ x, y0, z0, x, y0, z1, x, y1, z1, x, y1, z0 }, repeatU, repeatV, surface);
	}

	static Surface makeSurface(FragmentShaderType kind, int textureID, double light, int secondTextureID = -1)
	{
		Surface surface;
		surface.kind = kind;
		surface.vertexShaderType = VertexShaderType::Basic;
		surface.textureIDs[0] = textureID;
		surface.textureIDs[1] = secondTextureID;
		surface.textureCount = (secondTextureID >= 0) ? 2 : 1;
		surface.meshLightPercent = light;
		surface.texCoordAnimPercent = 0.0;
		surface.enableBackFaceCulling = true;
		surface.enableDepthRead = true;
		surface.enableDepthWrite = true;
		surface.multipassType = 0;
		return surface;
	}

	void addObjects()
	{
		// Texel patterns: a cheap hash gives stones, bricks and sky some grain.
		auto grain = [](int x, int y) { return ((x * 7) + (y * 13) + ((x * y) % 5)) % 3; };

		const int skyTexture = this->makeTexture(16, 16, [&](int x, int y) { return (3 * 16) + grain(x, y); });
		this->addFront(-80.0, 0.0, 80.0, 60.0, -45.0, 8.0, 3.0, makeSurface(FragmentShaderType::Opaque, skyTexture, 1.0));

		const int moonTexture = this->makeTexture(16, 16, [](int x, int y)
		{
			const int dx = x - 8, dy = y - 8;
			return ((dx * dx) + (dy * dy) < 40) ? ((4 * 16) + 13 + (((x + y) % 3 == 0) ? 1 : 0)) : ((3 * 16) + 1);
		});

		this->addFront(10.0, 16.0, 15.0, 21.0, -44.5, 1.0, 1.0, makeSurface(FragmentShaderType::Opaque, moonTexture, 1.0));

		const int starTexture = this->makeTexture(32, 32, [](int x, int y)
		{
			const int hash = ((x * 92821) ^ (y * 68917)) % 97;
			return (hash == 3) ? 15 : ((hash == 41) ? 12 : 0);
		});

		// Stars, like the sky's, read and write no depth and draw over what the scene shows so far.
		Surface stars = makeSurface(FragmentShaderType::AlphaTestedWithPreviousBrightnessLimit, starTexture, 1.0);
		stars.enableBackFaceCulling = false;
		stars.enableDepthRead = false;
		stars.enableDepthWrite = false;
		stars.multipassType = 1;
		this->addFront(-80.0, 4.0, 80.0, 60.0, -44.0, 10.0, 4.0, stars);

		// House fronts: bricks under a layer of lit windows.
		const int brickTexture = this->makeTexture(16, 16, [&](int x, int y)
		{
			const bool mortar = ((y % 4) == 0) || (((x + (((y / 4) % 2) * 4)) % 8) == 0);
			return mortar ? ((12 * 16) + 6) : ((9 * 16) + 9 + grain(x, y));
		});

		const int windowTexture = this->makeTexture(16, 16, [](int x, int y)
		{
			const bool frame = (x >= 4) && (x < 12) && (y >= 3) && (y < 13);
			const bool glass = (x >= 5) && (x < 11) && (y >= 4) && (y < 12) && (x != 8) && (y != 8);
			return glass ? ((4 * 16) + 14) : (frame ? ((13 * 16) + 7) : 0);
		});

		this->addSide(-4.0, 0.0, 6.0, -2.0, -40.0, 12.0, 2.0,
			makeSurface(FragmentShaderType::OpaqueWithAlphaTestLayer, brickTexture, 0.85, windowTexture));
		this->addSide(4.0, 0.0, 6.0, -40.0, -2.0, 12.0, 2.0,
			makeSurface(FragmentShaderType::OpaqueWithAlphaTestLayer, brickTexture, 0.55, windowTexture));

		// The street: cobbles with a water channel (mirror texels) down the middle.
		const int floorTexture = this->makeTexture(16, 16, [&](int x, int y)
		{
			if ((x >= 6) && (x < 10))
			{
				return 30;
			}

			const bool joint = ((x % 4) == 0) || ((y % 4) == 0);
			return joint ? ((12 * 16) + 3) : ((12 * 16) + 7 + grain(x, y));
		});

		const std::vector<double> floorCorners = { -4.0, 0.0, -1.0, 4.0, 0.0, -1.0, 4.0, 0.0, -45.0, -4.0, 0.0, -45.0 };
		Surface floor = makeSurface(FragmentShaderType::AlphaTestedWithHorizonMirrorFirstPass, floorTexture, 0.9);
		floor.vertexShaderType = VertexShaderType::Entity;
		this->addQuad(floorCorners, 1.0, 22.0, floor);

		// Portals showing a screen-pinned animation: three frames of 100 rows, diagonal stripes.
		const int sheetTexture = this->makeTexture(64, 300, [](int x, int y)
		{
			const int frame = y / 100;
			const int stripe = ((x + (y % 100) + (frame * 6)) / 6) % 3;
			return (frame == 1) ? ((5 * 16) + 10 + (stripe * 2)) : ((frame == 0) ? ((6 * 16) + 9 + (stripe * 3)) : ((2 * 16) + 8 + stripe));
		});

		this->addFront(-1.5, 0.0, 1.5, 3.5, -38.0, 1.0, 1.0, makeSurface(FragmentShaderType::OpaqueScreenSpaceAnimation, sheetTexture, 1.0));
		const int archTexture = this->makeTexture(16, 16, [](int x, int y)
		{
			const int dx = x - 8;
			const bool opening = (x >= 3) && (x < 13) && (y >= 4) && (((dx * dx) + ((y - 6) * (y - 6) * 2)) < 40 || (y >= 6));
			return opening ? 0 : ((13 * 16) + 10);
		});

		this->addSide(3.98, 0.0, 3.0, -14.0, -11.0, 1.0, 1.0,
			makeSurface(FragmentShaderType::OpaqueScreenSpaceAnimationWithAlphaTestLayer, sheetTexture, 0.9, archTexture));

		const int fenceTexture = this->makeTexture(16, 8, [](int x, int y)
		{
			const bool post = (x % 4) == 1;
			const bool rail = (y == 1) || (y == 5);
			return (post || rail) ? ((13 * 16) + 12 - (x % 2)) : 0;
		});

		this->addFront(-4.0, 0.0, -1.2, 1.1, -7.0, 3.0, 1.0, makeSurface(FragmentShaderType::AlphaTested, fenceTexture, 0.95));

		const int bannerTexture = this->makeTexture(32, 32, [](int x, int y)
		{
			const bool border = (x < 2) || (x >= 30) || (y < 2);
			const bool emblem = ((x - 16) * (x - 16)) + ((y - 14) * (y - 14)) < 36;
			return ((y > 26) && ((x % 4) == 0)) ? 0 : (border ? ((4 * 16) + 12) : (emblem ? ((0 * 16) + 14) : ((1 * 16) + 10)));
		});

		Surface banner = makeSurface(FragmentShaderType::AlphaTestedWithVariableTexCoordUMin, bannerTexture, 0.9);
		banner.texCoordAnimPercent = 0.35;
		this->addSide(-3.95, 1.5, 4.5, -14.5, -17.0, 1.0, 1.0, banner);

		const int shutterTexture = this->makeTexture(16, 32, [](int x, int y)
		{
			return ((y % 4) == 0) ? ((13 * 16) + 4) : ((x == 0) || (x == 15)) ? 0 : ((7 * 16) + 8 + (y % 3));
		});

		Surface shutter = makeSurface(FragmentShaderType::AlphaTestedWithVariableTexCoordVMin, shutterTexture, 0.7);
		shutter.texCoordAnimPercent = 0.5;
		this->addSide(3.95, 1.0, 3.5, -8.0, -6.0, 1.0, 1.0, shutter);

		// A citizen whose blue clothes the lookup table dresses in red.
		const int citizenTexture = this->makeTexture(16, 32, [](int x, int y)
		{
			const int dx = x - 8;
			const bool head = ((dx * dx) + ((y - 4) * (y - 4))) < 10;
			const bool body = (y >= 8) && (y < 22) && (std::abs(dx) < 5);
			const bool legs = (y >= 22) && ((x == 5) || (x == 6) || (x == 10) || (x == 11));
			return head ? ((0 * 16) + 12) : (body ? ((3 * 16) + 9 + (y % 2)) : (legs ? ((13 * 16) + 5) : 0));
		});

		const int lookupTexture = this->makeTexture(256, 1, [](int index, int)
		{
			return ((index / 16) == 3) ? ((1 * 16) + (index % 16)) : index;
		});

		Surface citizen = makeSurface(FragmentShaderType::AlphaTestedWithPaletteIndexLookup, citizenTexture, 0.9, lookupTexture);
		citizen.vertexShaderType = VertexShaderType::Entity;
		this->addFront(1.2, 0.0, 2.2, 2.0, -10.0, 1.0, 1.0, citizen);

		// A ghost: its body darkens what is behind it by light levels, its eyes are palette indices 158 and 159.
		const int ghostTexture = this->makeTexture(16, 16, [](int x, int y)
		{
			const int dx = x - 8, dy = y - 7;
			const int distance = (dx * dx) + (dy * dy);
			if ((y == 5) && ((x == 6) || (x == 10)))
			{
				return (x == 6) ? 14 : 15;
			}

			return (distance < 20) ? 13 : ((distance < 40) ? 9 : (((y > 9) && (std::abs(dx) < 7) && ((x % 3) != 0)) ? 5 : 0));
		});

		Surface ghost = makeSurface(FragmentShaderType::AlphaTestedWithLightLevelOpacity, ghostTexture, 0.8);
		ghost.enableBackFaceCulling = false;
		ghost.enableDepthRead = false;
		ghost.enableDepthWrite = false;
		ghost.multipassType = 2;
		this->addFront(-1.8, 0.3, 0.0, 2.3, -5.5, 1.0, 1.0, ghost);

		// The channel's reflection, then something drawn after it in a batch of its own.
		Surface reflection = makeSurface(FragmentShaderType::AlphaTestedWithHorizonMirrorSecondPass, floorTexture, 0.9);
		reflection.vertexShaderType = VertexShaderType::Entity;
		reflection.multipassType = 3;
		this->addQuad(floorCorners, 1.0, 22.0, reflection);

		const int postTexture = this->makeTexture(4, 16, [](int x, int y)
		{
			return (y < 3) ? ((4 * 16) + 15) : ((13 * 16) + 3 + x);
		});

		this->addFront(0.2, 0.0, 0.45, 3.2, -12.0, 1.0, 1.0, makeSurface(FragmentShaderType::Opaque, postTexture, 0.8));
	}
};

#endif
