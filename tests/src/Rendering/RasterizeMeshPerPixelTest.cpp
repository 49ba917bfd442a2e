#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "RasterizerTestUtils.h"
#include "kit/RasterizerScene.h"
#include "kit/ReferenceRasterizer.h"

#include "Rendering/RasterizeMeshPixelLighting.h"
#include "Rendering/RasterizeMeshShaders.h"
#include "Rendering/RenderShaderUtils.h"

using TestKit::RasterizerScene;
using TestKit::SceneDrawSettings;
using RasterizerTest::addPixelQuad;
using RasterizerTest::FrameResult;

namespace
{
	constexpr int LIGHT_LEVELS = 13;
	constexpr FragmentShaderType LAST_KIND = FragmentShaderType::AlphaTestedWithHorizonMirrorSecondPass;

	// Texels 1 to 250 with a transparent 0 at every seventh.
	std::vector<uint8_t> makeTexels(int width, int height)
	{
		std::vector<uint8_t> texels(static_cast<size_t>(width) * height);
		for (int i = 0; i < (width * height); i++)
		{
			texels[i] = ((i % 7) == 3) ? 0 : static_cast<uint8_t>((i % 250) + 1);
		}

		return texels;
	}

	// Texels of every class that the kinds tell apart: transparent 0, the mirror's 30, the light-level texels 1
	// to 13 with 14 and 15, and other indices.
	std::vector<uint8_t> makeMixedTexels(int width, int height, int seed)
	{
		std::vector<uint8_t> texels(static_cast<size_t>(width) * height);
		for (int i = 0; i < (width * height); i++)
		{
			const int pattern = ((i * 37) + seed) % 11;
			texels[i] = static_cast<uint8_t>((pattern == 0) ? 0 : ((pattern == 1) ? 30 : ((pattern == 2) ? (1 + (i % 15)) : (16 + (((i * 53) + seed) % 240)))));
		}

		return texels;
	}

	// Texels from a function of the column and row.
	std::vector<uint8_t> makeTexels(int width, int height, const std::function<int(int, int)> &texel)
	{
		std::vector<uint8_t> texels(static_cast<size_t>(width) * height);
		for (int y = 0; y < height; y++)
		{
			for (int x = 0; x < width; x++)
			{
				texels[x + (y * width)] = static_cast<uint8_t>(texel(x, y));
			}
		}

		return texels;
	}

	SceneDrawSettings makePerPixelSettings(int textureID, FragmentShaderType kind)
	{
		SceneDrawSettings settings;
		settings.textureID = textureID;
		settings.lightingType = RenderLightingType::PerPixel;
		settings.fragmentShaderType = kind;
		return settings;
	}

	// Random triangles in perspective over a 288 x 144 frame, with textures for every kind: mixed texels in
	// three sizes, animation sheets of one, two and three frames, layers half transparent, wholly transparent
	// and without transparency, a permuting and an identity lookup, and a sky. The palette has dark colours
	// at every third index. With lights, 48 of them lie over the scene in light tiles of 0, 4 and 32 lights;
	// without, the ambient percent lights everything.
	class RandomScene
	{
	public:
		static constexpr int WIDTH = 288, HEIGHT = 144;

		RasterizerScene scene;
		Matrix4d projection;
		std::vector<int> textureIDs, layerIDs;
		int lookupID, identityLookupID, transparentLayerID, opaqueLayerID;
		std::mt19937 random;

		RandomScene(bool withLights, uint32_t seed)
			: scene(WIDTH, HEIGHT), projection(RasterizerTest::makePerspective(static_cast<double>(WIDTH) / HEIGHT, 0.25, 40.0)), random(seed)
		{
			scene.setLightTableRows(LIGHT_LEVELS);
			SoftwareObjectTexture &palette = scene.textures.get(scene.paletteTextureID);
			for (int i = 0; i < 256; i += 3)
			{
				palette.texels32Bit[i] &= 0xFF3F3F3Fu;
			}

			textureIDs = { scene.addTexture(8, 8, makeMixedTexels(8, 8, 1)), scene.addTexture(5, 7, makeTexels(5, 7)),
				scene.addTexture(64, 32, makeMixedTexels(64, 32, 5)), scene.addTexture(24, 300, makeMixedTexels(24, 300, 3)),
				scene.addTexture(16, 250, makeMixedTexels(16, 250, 7)), scene.addTexture(7, 50, makeMixedTexels(7, 50, 2)) };
			auto makeLayer = [&](int width, int height)
			{
				return scene.addTexture(width, height, makeTexels(width, height, [](int x, int y) { return (((x * 3) + y) % 2) * (100 + x + y); }));
			};

			layerIDs = { makeLayer(8, 8), makeLayer(3, 5) };
			transparentLayerID = scene.addTexture(4, 4, std::vector<uint8_t>(16, 0));
			opaqueLayerID = scene.addTexture(6, 6, makeTexels(6, 6, [](int x, int y) { return 1 + (x * 6) + y; }));
			std::vector<uint8_t> lookup(256), identity(256);
			for (int i = 0; i < 256; i++)
			{
				lookup[i] = static_cast<uint8_t>((i * 97) + 13);
				identity[i] = static_cast<uint8_t>(i);
			}

			lookupID = scene.addTexture(256, 1, lookup);
			identityLookupID = scene.addTexture(256, 1, identity);
			scene.skyTextureID = scene.addTexture(1, 1, { 9 });

			RasterizerFrame &frame = scene.frame;
			frame.horizonScreenSpaceY = HEIGHT * 0.5;
			frame.screenSpaceAnimPercent = 0.6;
			frame.ambientPercent = withLights ? 0.05 : 0.45;
			if (!withLights)
			{
				return;
			}

			constexpr int LIGHT_COUNT = 48;
			std::uniform_real_distribution<double> unit(0.0, 1.0);
			for (int i = 0; i < LIGHT_COUNT; i++)
			{
				const Double3 position((unit(random) - 0.5) * 10.0, (unit(random) - 0.5) * 6.0, -1.0 - (unit(random) * 16.0));
				frame.visibleLights[i].init(position, 0.1 + unit(random), 3.0 + (unit(random) * 3.0));
			}

			frame.visibleLightCount = LIGHT_COUNT;
			const int counts[] = { 0, 4, LightBin::MAX_LIGHTS };
			for (int y = 0; y < frame.lightBins.getHeight(); y++)
			{
				for (int x = 0; x < frame.lightBins.getWidth(); x++)
				{
					LightBin &bin = frame.lightBins.get(x, y);
					bin.lightIndexCount = counts[(x + (2 * y)) % 3];
					for (int i = 0; i < bin.lightIndexCount; i++)
					{
						bin.lightIndices[i] = ((x * 5) + (y * 3) + i) % LIGHT_COUNT;
					}
				}
			}
		}

		// Draw calls of random triangles until kindTriangleCount of them are of the kind; a quarter of the draw
		// calls are of kind 0 or 4 to give the kinds that read the frame something to read. Settings are
		// random, then changed by the transform, so two scenes of one seed differ only by their transforms.
		// Mirrors stay in the upper part of the frame, so that they read only what other kinds drew.
		void addDrawCalls(FragmentShaderType kind, int kindTriangleCount, bool texCoordsInUnit,
			const std::function<void(SceneDrawSettings&)> &transform)
		{
			std::uniform_real_distribution<double> unit(0.0, 1.0);
			auto toNdc = [this](const Double3 &p)
			{
				const Double4 clip = this->projection * Double4(p, 1.0);
				const bool isInside = (std::abs(clip.x) <= clip.w) && (std::abs(clip.y) <= clip.w) && (std::abs(clip.z) <= clip.w) && (clip.w > 0.0);
				return isInside ? std::optional<double>(clip.y / clip.w) : std::nullopt;
			};

			int triangleCount = 0;
			while (triangleCount < kindTriangleCount)
			{
				SceneDrawSettings settings;
				const bool isKind = (random() % 4) != 0;
				settings.fragmentShaderType = isKind ? kind : (((random() % 2) == 0) ? FragmentShaderType::Opaque : FragmentShaderType::AlphaTested);
				settings.textureID = textureIDs[random() % textureIDs.size()];
				const int layerID = layerIDs[random() % layerIDs.size()];
				if ((settings.fragmentShaderType == FragmentShaderType::OpaqueWithAlphaTestLayer) ||
					(settings.fragmentShaderType == FragmentShaderType::OpaqueScreenSpaceAnimationWithAlphaTestLayer))
				{
					settings.secondTextureID = layerID;
				}
				else if (settings.fragmentShaderType == FragmentShaderType::AlphaTestedWithPaletteIndexLookup)
				{
					settings.secondTextureID = lookupID;
				}

				settings.lightingType = ((random() % 5) == 0) ? RenderLightingType::PerMesh : RenderLightingType::PerPixel;
				settings.meshLightPercent = unit(random);
				const double minimums[] = { 0.0, 0.5, 0.9, 1.0, (unit(random) * 1.5) - 0.25 };
				settings.texCoordAnimPercent = minimums[random() % 5];
				settings.enableBackFaceCulling = (random() % 2) == 0;
				settings.enableDepthRead = (random() % 3) != 0;
				settings.enableDepthWrite = (random() % 3) != 0;
				const bool isMirror = settings.fragmentShaderType == FragmentShaderType::AlphaTestedWithHorizonMirrorSecondPass;
				if (transform)
				{
					transform(settings);
				}

				std::vector<double> positions, texCoords;
				std::vector<int32_t> indices;
				const int count = 1 + static_cast<int>(random() % 200);
				for (int t = 0; t < count; t++)
				{
					const double size = ((random() % 4) == 0) ? 6.0 : 0.3;
					const Double3 centre((unit(random) - 0.5) * 8.0, (unit(random) - 0.5) * 3.0, -1.0 - (unit(random) * 12.0));
					Double3 corners[3];
					bool isUsable = true;
					for (Double3 &corner : corners)
					{
						corner = centre + Double3((unit(random) - 0.5) * size, (unit(random) - 0.5) * size, (unit(random) - 0.5) * size);
						const std::optional<double> ndcY = toNdc(corner);
						isUsable = isUsable && ndcY.has_value() && (!isMirror || (*ndcY > 0.1));
					}

					if (!isUsable)
					{
						continue;
					}

					for (const Double3 &corner : corners)
					{
						indices.emplace_back(static_cast<int32_t>(positions.size() / 3));
						positions.insert(positions.end(), { corner.x, corner.y, corner.z });
						const double u = unit(random), v = unit(random);
						texCoords.insert(texCoords.end(), texCoordsInUnit ? std::initializer_list<double> { 0.01 + (u * 0.98), 0.01 + (v * 0.98) } :
							std::initializer_list<double> { (u * 4.0) - 2.0, (v * 4.0) - 2.0 });
					}
				}

				if (indices.empty())
				{
					continue;
				}

				triangleCount += isKind ? static_cast<int>(indices.size() / 3) : 0;
				scene.addDrawCall(positions, texCoords, indices, settings);
			}
		}

		FrameResult draw(DitheringMode mode)
		{
			scene.setDithering(mode);
			scene.clear();
			scene.draw(projection);
			return RasterizerTest::getResult(scene);
		}
	};

	std::string getKindName(FragmentShaderType kind)
	{
		return RenderShaderUtils::getFragmentShaderName(kind);
	}

	// The palette index that a per-pixel-lit shader writes for a single pixel at frame position (x, y) whose
	// interpolated texture coordinates are exactly (u, v), lit by the frame's ambient percent; nothing when it
	// discards the pixel.
	template<typename Shader>
	std::optional<int> shadePerPixel(RasterizerScene &scene, const DrawCallCache &drawCall, double u, double v, int x = 0, int y = 0)
	{
		scene.frame.paletteTexture = &scene.textures.get(scene.paletteTextureID);
		scene.frame.lightTableTexture = &scene.textures.get(scene.lightTableTextureID);
		RasterizerTriangle triangle {};
		triangle.clip0WRecip = 1.0;
		triangle.uv0Perspective = Double2(u, v);
		RasterizeMesh::Pixel pixels[4] {};
		bool passes[4] = { true, false, false, false };
		for (int k = 0; k < 4; k++)
		{
			pixels[k].x = x + k;
			pixels[k].y = y;
			pixels[k].pixelIndex = pixels[k].x + (y * scene.frame.frameBufferWidth);
			pixels[k].weight0 = 1.0;
			pixels[k].w = 1.0;
		}

		const Shader shader(scene.frame, drawCall);
		EXPECT_TRUE(shader.isUsable());
		const RasterizeMesh::PixelLighting<RasterizeMesh::NoDithering> lighting(scene.frame, drawCall);
		uint8_t out[4] = {};
		if (!shader.shadeBlock(scene.frame, lighting.beginBlock(pixels), triangle, pixels, passes, out) || !passes[0])
		{
			return std::nullopt;
		}

		return out[0];
	}
}

class RasterizeMeshPerPixelKinds : public testing::TestWithParam<int> { };

// 10,000 random triangles of each kind, most lit per pixel, over tiles of 0, 4 and 32 lights whose falloff
// bands hold most of the scene, in every dithering mode and depth variant: buffers and counters bit for bit
// those of the reference rasterizer, from the baseline build and from the AVX2 one where the processor has it.
TEST_P(RasterizeMeshPerPixelKinds, AgreeWithReferenceOnRandomTriangles)
{
	const FragmentShaderType kind = static_cast<FragmentShaderType>(GetParam());
	RandomScene random(true, 31 + GetParam());
	random.addDrawCalls(kind, 10000, false, nullptr);
	for (const DitheringMode mode : { DitheringMode::None, DitheringMode::Classic, DitheringMode::Modern })
	{
		for (const bool usesAvx2 : RasterizerTest::getAvx2Choices())
		{
			const RasterizerTest::ScopedAvx2 instructionSet(usesAvx2);
			const FrameResult result = random.draw(mode);
			TestKit::ReferenceRasterizer reference;
			ASSERT_TRUE(reference.draw(random.scene, random.projection));
			const std::string what = getKindName(kind) + ", mode " + std::to_string(static_cast<int>(mode)) + ", " +
				RasterizerTest::getAvx2Name(usesAvx2);
			EXPECT_GT(reference.colorWrites, 0) << what;
			EXPECT_EQ(reference.presentedTriangles, random.scene.frame.totalPresentedTriangleCount.load()) << what;
			RasterizerTest::expectSameResult(FrameResult { reference.paletteIndices, reference.colors, reference.depths, reference.coverageTests,
				reference.depthTests, reference.colorWrites }, result, what);
		}
	}
}

INSTANTIATE_TEST_SUITE_P(EveryKind, RasterizeMeshPerPixelKinds, testing::Range(0, static_cast<int>(LAST_KIND) + 1),
	[](const testing::TestParamInfo<int> &info) { return getKindName(static_cast<FragmentShaderType>(info.param)); });

// Kinds that must draw alike, per pixel with lights in every dithering mode: an identity lookup and kind 4,
// an all-transparent layer and its base kind, a layer without transparent texels and kind 0 on the layer,
// a texture-coordinate minimum of 0 and kind 4 for coordinates in [0, 1), and the mirror per pixel and per
// mesh. Without lights and dithering, every kind per pixel and per mesh at the ambient percent.
TEST(RasterizeMeshPerPixel, KindEquivalences)
{
	using Transform = std::function<void(const RandomScene&, SceneDrawSettings&)>;
	struct Case
	{
		std::string name;
		FragmentShaderType kind;
		bool withLights, texCoordsInUnit;
		Transform first, second;
	};

	auto ofKind = [](FragmentShaderType kind, const std::function<void(const RandomScene&, SceneDrawSettings&)> &change) -> Transform
	{
		return [kind, change](const RandomScene &scene, SceneDrawSettings &settings)
		{
			if (settings.fragmentShaderType == kind)
			{
				change(scene, settings);
			}
		};
	};

	auto toKind = [&](FragmentShaderType from, FragmentShaderType to)
	{
		return ofKind(from, [to](const RandomScene&, SceneDrawSettings &settings) { settings.fragmentShaderType = to; });
	};

	auto withSecond = [&](FragmentShaderType kind, int RandomScene::*id)
	{
		return ofKind(kind, [id](const RandomScene &scene, SceneDrawSettings &settings) { settings.secondTextureID = scene.*id; });
	};

	auto toOpaqueOnLayer = [&](FragmentShaderType kind)
	{
		return ofKind(kind, [](const RandomScene &scene, SceneDrawSettings &settings)
		{
			settings.fragmentShaderType = FragmentShaderType::Opaque;
			settings.textureID = scene.opaqueLayerID;
		});
	};

	auto withMinimum0 = [&](FragmentShaderType kind)
	{
		return ofKind(kind, [](const RandomScene&, SceneDrawSettings &settings) { settings.texCoordAnimPercent = 0.0; });
	};

	auto withLighting = [&](FragmentShaderType kind, RenderLightingType lightingType)
	{
		return ofKind(kind, [lightingType](const RandomScene&, SceneDrawSettings &settings) { settings.lightingType = lightingType; });
	};

	const FragmentShaderType LAYER = FragmentShaderType::OpaqueWithAlphaTestLayer;
	const FragmentShaderType ANIMATED_LAYER = FragmentShaderType::OpaqueScreenSpaceAnimationWithAlphaTestLayer;
	const FragmentShaderType U_MIN = FragmentShaderType::AlphaTestedWithVariableTexCoordUMin;
	const FragmentShaderType V_MIN = FragmentShaderType::AlphaTestedWithVariableTexCoordVMin;
	const FragmentShaderType LOOKUP = FragmentShaderType::AlphaTestedWithPaletteIndexLookup;
	const FragmentShaderType MIRROR = FragmentShaderType::AlphaTestedWithHorizonMirrorSecondPass;
	std::vector<Case> cases =
	{
		{ "identity lookup", LOOKUP, true, false, withSecond(LOOKUP, &RandomScene::identityLookupID), toKind(LOOKUP, FragmentShaderType::AlphaTested) },
		{ "transparent layer", LAYER, true, false, withSecond(LAYER, &RandomScene::transparentLayerID), toKind(LAYER, FragmentShaderType::Opaque) },
		{ "transparent layer over the animation", ANIMATED_LAYER, true, false, withSecond(ANIMATED_LAYER, &RandomScene::transparentLayerID),
			toKind(ANIMATED_LAYER, FragmentShaderType::OpaqueScreenSpaceAnimation) },
		{ "opaque layer", LAYER, true, false, withSecond(LAYER, &RandomScene::opaqueLayerID), toOpaqueOnLayer(LAYER) },
		{ "opaque layer over the animation", ANIMATED_LAYER, true, false, withSecond(ANIMATED_LAYER, &RandomScene::opaqueLayerID),
			toOpaqueOnLayer(ANIMATED_LAYER) },
		{ "u minimum 0", U_MIN, true, true, withMinimum0(U_MIN), toKind(U_MIN, FragmentShaderType::AlphaTested) },
		{ "v minimum 0", V_MIN, true, true, withMinimum0(V_MIN), toKind(V_MIN, FragmentShaderType::AlphaTested) },
		{ "mirror per pixel and per mesh", MIRROR, true, false, withLighting(MIRROR, RenderLightingType::PerPixel),
			withLighting(MIRROR, RenderLightingType::PerMesh) },
	};

	for (int kind = 0; kind <= static_cast<int>(LAST_KIND); kind++)
	{
		const Transform perPixel = [](const RandomScene&, SceneDrawSettings &settings) { settings.lightingType = RenderLightingType::PerPixel; };
		const Transform perMesh = [](const RandomScene &scene, SceneDrawSettings &settings)
		{
			settings.lightingType = RenderLightingType::PerMesh;
			settings.meshLightPercent = scene.scene.frame.ambientPercent;
		};

		const FragmentShaderType type = static_cast<FragmentShaderType>(kind);
		cases.push_back(Case { "unlit " + getKindName(type), type, false, false, perPixel, perMesh });
	}

	for (const Case &c : cases)
	{
		RandomScene first(c.withLights, 7), second(c.withLights, 7);
		first.addDrawCalls(c.kind, 2000, c.texCoordsInUnit, [&](SceneDrawSettings &settings) { c.first(first, settings); });
		second.addDrawCalls(c.kind, 2000, c.texCoordsInUnit, [&](SceneDrawSettings &settings) { c.second(second, settings); });
		const std::vector<DitheringMode> modes = c.withLights ?
			std::vector<DitheringMode> { DitheringMode::None, DitheringMode::Classic, DitheringMode::Modern } : std::vector<DitheringMode> { DitheringMode::None };
		for (const DitheringMode mode : modes)
		{
			const FrameResult expected = second.draw(mode);
			EXPECT_GT(expected.colorWrites, 0) << c.name;
			RasterizerTest::expectSameResult(expected, first.draw(mode), c.name + ", mode " + std::to_string(static_cast<int>(mode)));
		}
	}
}

// Kind 8 lit per pixel over a pixel holding 40: texels 1 to 13 re-shade it through rows 0 to 12 at any light
// percent and in every dithering mode (texel 5: element 1064 of the light table); 14, 15 and 16 are lit as
// indices 158, 159 and 16 (texel 14 at full light: element 158, in the dark: 3230). A second light-level
// texel re-shades the first one's result.
TEST(RasterizeMeshPerPixel, LightLevelOpacityTexels)
{
	struct Case
	{
		std::vector<int> texels; // One draw call each, in order.
		double percent;
		DitheringMode mode;
		int element; // -1: texel 3, then texel 7.
	};

	const Case cases[] =
	{
		{ { 5 }, 1.0, DitheringMode::None, 1064 },
		{ { 5 }, 0.0, DitheringMode::Classic, 1064 },
		{ { 5 }, 0.5, DitheringMode::Modern, 1064 },
		{ { 5 }, 0.25, DitheringMode::Classic, 1064 },
		{ { 13 }, 0.7, DitheringMode::Modern, (12 * 256) + 40 },
		{ { 14 }, 1.0, DitheringMode::None, 158 },
		{ { 14 }, 0.0, DitheringMode::None, 3230 },
		{ { 15 }, 1.0, DitheringMode::None, 159 },
		{ { 16 }, 1.0, DitheringMode::None, 16 },
		{ { 16 }, 0.0, DitheringMode::None, (12 * 256) + 16 },
		{ { 3, 7 }, 0.6, DitheringMode::Modern, -1 },
	};

	for (const Case &c : cases)
	{
		RasterizerScene scene(8, 4);
		scene.setLightTableRows(LIGHT_LEVELS);
		scene.setDithering(c.mode);
		scene.frame.ambientPercent = c.percent;
		SceneDrawSettings background;
		background.textureID = scene.addTexture(1, 1, { 40 });
		addPixelQuad(scene, 0, 0, 8, 4, 0.8, background);
		for (const int texel : c.texels)
		{
			SceneDrawSettings settings = makePerPixelSettings(scene.addTexture(1, 1, { static_cast<uint8_t>(texel) }),
				FragmentShaderType::AlphaTestedWithLightLevelOpacity);
			settings.enableDepthRead = false;
			addPixelQuad(scene, 0, 0, 8, 4, 0.5, settings);
		}

		scene.draw(Matrix4d::identity());
		const uint8_t *table = scene.textures.get(scene.lightTableTextureID).texels8Bit;
		const int expected = (c.element >= 0) ? table[c.element] : table[(6 * 256) + table[(2 * 256) + 40]];
		const std::string what = std::to_string(c.texels[0]) + " at " + std::to_string(c.percent) + ", mode " + std::to_string(static_cast<int>(c.mode));
		EXPECT_EQ(scene.paletteIndices, std::vector<uint8_t>(32, static_cast<uint8_t>(expected))) << what;
		EXPECT_EQ(scene.colors, std::vector<uint32_t>(32, RasterizerScene::getPaletteColor(expected))) << what;
		EXPECT_EQ(scene.frame.totalColorWrites.load(), 32 * (1 + static_cast<int64_t>(c.texels.size()))) << what;
	}
}

// Kind 7 lit per pixel: texel 37 through a lookup whose element 37 is 112, at light-table row 5, draws
// element 5 x 256 + 112 = 1392 of the light table; texel 0 is transparent though element 0 of the lookup is 99.
TEST(RasterizeMeshPerPixel, PaletteLookupTexels)
{
	RasterizerScene scene(8, 4);
	scene.setLightTableRows(LIGHT_LEVELS);
	scene.frame.ambientPercent = 0.56; // 7.28 of 13: level 7, row 5.
	SceneDrawSettings background;
	background.textureID = scene.addTexture(1, 1, { 40 });
	addPixelQuad(scene, 0, 0, 8, 4, 0.8, background);
	std::vector<uint8_t> lookup(256, 0);
	lookup[37] = 112;
	lookup[0] = 99;
	SceneDrawSettings settings = makePerPixelSettings(scene.addTexture(2, 1, { 37, 0 }), FragmentShaderType::AlphaTestedWithPaletteIndexLookup);
	settings.secondTextureID = scene.addTexture(256, 1, lookup);
	addPixelQuad(scene, 0, 0, 8, 4, 0.5, settings);
	scene.draw(Matrix4d::identity());

	const uint8_t drawn = scene.textures.get(scene.lightTableTextureID).texels8Bit[1392];
	for (int i = 0; i < 32; i++)
	{
		EXPECT_EQ(scene.paletteIndices[i], ((i % 8) < 4) ? drawn : 40) << i;
	}

	EXPECT_EQ(scene.frame.totalColorWrites.load(), 32 + 16);
}

// Kinds 5 and 6 per pixel map u (v) onto m..1 and hold it there before it wraps, here in a texture 64 wide
// (high): at m = 0.5, u = 0, 0.5, 1, -0.25 and 1.5 read columns 32, 48, 0, 32 and 0; at m = 0, -0.25 and 1.25
// read column 0 where kind 4 reads 48 and 16; at m = 0.9 only columns 57 to 63 are read, at m = 1 only
// column 0. The other coordinate wraps as in kind 4: 1.75 reads the texture's second half.
TEST(RasterizeMeshPerPixel, TexCoordMinimumColumns)
{
	struct Case
	{
		double m, t;
		int index; // Column (kind 5) or row (kind 6).
	};

	const Case cases[] =
	{
		{ 0.5, 0.0, 32 }, { 0.5, 0.5, 48 }, { 0.5, 1.0, 0 }, { 0.5, -0.25, 32 }, { 0.5, 1.5, 0 },
		{ 0.0, 0.25, 16 }, { 0.0, -0.25, 0 }, { 0.0, 1.25, 0 },
		{ 0.9, 0.0, 57 }, { 0.9, 0.5, 60 }, { 0.9, 0.99, 63 },
		{ 1.0, 0.3, 0 }, { 1.0, -2.0, 0 },
	};

	RasterizerScene scene(8, 4);
	scene.setLightTableRows(LIGHT_LEVELS);
	scene.frame.ambientPercent = 1.0; // Row 0, which leaves indices as they are.
	DrawCallCache uMin, vMin;
	uMin.textureIDs[0] = scene.addTexture(64, 2, makeTexels(64, 2, [](int x, int y) { return 1 + x + (64 * y); }));
	vMin.textureIDs[0] = scene.addTexture(2, 64, makeTexels(2, 64, [](int x, int y) { return 1 + y + (64 * x); }));
	for (const Case &c : cases)
	{
		uMin.texCoordAnimPercent = c.m;
		vMin.texCoordAnimPercent = c.m;
		using UMinShader = RasterizeMesh::AlphaTestedShader<RasterizeMesh::UMinTexels>;
		using VMinShader = RasterizeMesh::AlphaTestedShader<RasterizeMesh::VMinTexels>;
		EXPECT_EQ(shadePerPixel<UMinShader>(scene, uMin, c.t, 1.75), 1 + c.index + 64) << c.m << " " << c.t;
		EXPECT_EQ(shadePerPixel<VMinShader>(scene, vMin, 1.75, c.t), 1 + c.index + 64) << c.m << " " << c.t;
	}
}

// Kind 1 per pixel: a 64 x 64 layer over a 2 x 2 base shows, at each transparent layer texel, the base texel
// of the quarter it lies in; a coordinate a hair below 0, whose fraction rounds to 1, reads the last column
// and row of the layer and, where that is transparent, of the base. Kind 3 at the worked example: pixel
// (100, 49) of a 640 x 200 frame, a 64 x 32 layer at (-0.25, 1.5) reads layer texel 1072; where that is 0,
// the 320 x 400 sheet at percent 0.6 shows its row 249, column 50.
TEST(RasterizeMeshPerPixel, LayersOverBases)
{
	RasterizerScene scene(8, 4);
	scene.setLightTableRows(LIGHT_LEVELS);
	scene.frame.ambientPercent = 1.0;
	DrawCallCache drawCall;
	drawCall.textureIDs[0] = scene.addTexture(2, 2, { 10, 11, 12, 13 });
	drawCall.textureIDs[1] = scene.addTexture(64, 64, std::vector<uint8_t>(64 * 64, 0));
	uint8_t *layer = scene.textures.get(drawCall.textureIDs[1]).texels8Bit;
	layer[32 + (32 * 64)] = 200;
	struct Case
	{
		double u, v;
		int expected;
	};

	const double tiny = -1.0e-17;
	for (const Case &c : { Case { 0.1, 0.2, 10 }, Case { 0.7, 0.3, 11 }, Case { 0.2, 0.9, 12 }, Case { 0.99, 0.6, 13 }, Case { 0.5, 0.5, 200 },
		Case { tiny, tiny, 13 } })
	{
		EXPECT_EQ(shadePerPixel<RasterizeMesh::LayeredShader>(scene, drawCall, c.u, c.v), c.expected) << c.u << " " << c.v;
	}

	layer[63 + (63 * 64)] = 201;
	EXPECT_EQ(shadePerPixel<RasterizeMesh::LayeredShader>(scene, drawCall, tiny, tiny), 201);
	EXPECT_EQ(shadePerPixel<RasterizeMesh::AnimatedLayeredShader>(scene, drawCall, tiny, tiny), 201);

	RasterizerScene wide(640, 200);
	wide.setLightTableRows(LIGHT_LEVELS);
	wide.frame.ambientPercent = 1.0;
	wide.frame.screenSpaceAnimPercent = 0.6;
	drawCall.textureIDs[0] = wide.addTexture(320, 400, makeTexels(320, 400, [](int x, int y) { return (y + (2 * x)) % 256; }));
	drawCall.textureIDs[1] = wide.addTexture(64, 32, std::vector<uint8_t>(64 * 32, 0));
	wide.textures.get(drawCall.textureIDs[1]).texels8Bit[1072] = 17;
	EXPECT_EQ(shadePerPixel<RasterizeMesh::AnimatedLayeredShader>(wide, drawCall, -0.25, 1.5, 100, 49), 17);
	wide.textures.get(drawCall.textureIDs[1]).texels8Bit[1072] = 0;
	EXPECT_EQ(shadePerPixel<RasterizeMesh::AnimatedLayeredShader>(wide, drawCall, -0.25, 1.5, 100, 49), (249 + (2 * 50)) % 256);
}

// Kind 2 per pixel pins the current frame to the screen. The 320 x 400 sheet at percent 0.6 in a 640 x 200
// frame shows frame 2: pixels (100, 49) and (100, 149) its row 249, column 50, frame rows 0 and 100 its row
// 200, rows 99 and 199 its row 299. Percents 0, 0.99999, 1 and -0.1 show frames 0, 3, 3 and 0; a 250-row
// sheet at 0.6 shows rows 125 to 249. The middle row of a 201-row frame reads a one-frame sheet's first row,
// that of a 103-row frame its last.
TEST(RasterizeMeshPerPixel, AnimationSheetRows)
{
	// The index that the sheet gives each pixel of a full-frame quad.
	auto drawSheet = [](int width, int height, int sheetHeight, double percent)
	{
		RasterizerScene scene(width, height);
		scene.setLightTableRows(LIGHT_LEVELS);
		scene.setDithering(DitheringMode::Modern); // Never at full light.
		scene.frame.ambientPercent = 1.0;
		scene.frame.screenSpaceAnimPercent = percent;
		const int sheetID = scene.addTexture(320, sheetHeight, makeTexels(320, sheetHeight, [](int x, int y) { return (y + (2 * x)) % 256; }));
		addPixelQuad(scene, 0, 0, width, height, 0.5, makePerPixelSettings(sheetID, FragmentShaderType::OpaqueScreenSpaceAnimation), 0.3, 0.7, 0.1, 0.2);
		scene.draw(Matrix4d::identity());
		return scene.paletteIndices;
	};

	auto sheetTexel = [](int row, int column) { return (row + (2 * column)) % 256; };
	struct Pixel
	{
		int x, y, row, column;
	};

	const std::vector<uint8_t> frame2 = drawSheet(640, 200, 400, 0.6);
	for (const Pixel &p : { Pixel { 100, 49, 249, 50 }, Pixel { 100, 149, 249, 50 }, Pixel { 0, 0, 200, 0 }, Pixel { 0, 100, 200, 0 },
		Pixel { 639, 99, 299, 319 }, Pixel { 639, 199, 299, 319 } })
	{
		EXPECT_EQ(frame2[p.x + (p.y * 640)], sheetTexel(p.row, p.column)) << p.x << "," << p.y;
	}

	struct Case
	{
		double percent;
		int frame;
	};

	for (const Case &c : { Case { 0.0, 0 }, Case { 0.99999, 3 }, Case { 1.0, 3 }, Case { -0.1, 0 } })
	{
		EXPECT_EQ(drawSheet(640, 200, 400, c.percent)[0], sheetTexel(100 * c.frame, 0)) << c.percent;
	}

	const std::vector<uint8_t> twoFrames = drawSheet(640, 200, 250, 0.6);
	EXPECT_EQ(twoFrames[0], sheetTexel(125, 0));
	EXPECT_EQ(twoFrames[199 * 640], sheetTexel(249, 0));

	// Frame heights that the walk doesn't draw (not multiples of 4), through the shader alone.
	struct MiddleRow
	{
		int frameHeight, y, sheetRow;
	};

	for (const MiddleRow &m : { MiddleRow { 201, 100, 0 }, MiddleRow { 103, 51, 99 } })
	{
		RasterizerScene scene(8, m.frameHeight);
		scene.setLightTableRows(LIGHT_LEVELS);
		scene.frame.ambientPercent = 1.0;
		DrawCallCache drawCall;
		drawCall.textureIDs[0] = scene.addTexture(320, 100, makeTexels(320, 100, [](int x, int y) { return (y + (2 * x)) % 256; }));
		EXPECT_EQ(shadePerPixel<RasterizeMesh::AnimatedShader>(scene, drawCall, 0.0, 0.0, 0, m.y), sheetTexel(m.sheetRow, 20)) << m.frameHeight;
	}
}

// Kind 9 per pixel draws over a stored colour of 63 in every channel, not over one with a single channel of
// 64; a quad whose four stored colours are all bright counts its 4 coverage tests and no depth test.
TEST(RasterizeMeshPerPixel, BrightnessLimit)
{
	struct Case
	{
		std::vector<int> background; // Per column.
		std::vector<int> drawn;
	};

	// 10 is dark, 11 to 13 have one channel of 64; in the first case the right quad is all bright.
	const Case cases[] =
	{
		{ { 10, 11, 12, 13, 11, 12, 13, 11 }, { 77, 11, 12, 13, 11, 12, 13, 11 } },
		{ std::vector<int>(8, 10), std::vector<int>(8, 77) },
		{ std::vector<int>(8, 12), std::vector<int>(8, 12) },
	};

	int64_t darkDepthTests = 0;
	for (const Case &c : cases)
	{
		RasterizerScene scene(8, 4);
		scene.setLightTableRows(LIGHT_LEVELS);
		scene.frame.ambientPercent = 1.0;
		SoftwareObjectTexture &palette = scene.textures.get(scene.paletteTextureID);
		palette.texels32Bit[10] = 0xFF3F3F3Fu;
		palette.texels32Bit[11] = 0x00400000u;
		palette.texels32Bit[12] = 0xFF004000u;
		palette.texels32Bit[13] = 0xFF000040u;
		palette.texels32Bit[77] = 0xFFFFFFFFu;
		SceneDrawSettings background;
		background.textureID = scene.addTexture(8, 4, makeTexels(8, 4, [&](int x, int) { return c.background[x]; }));
		addPixelQuad(scene, 0, 0, 8, 4, 0.8, background);
		scene.draw(Matrix4d::identity());
		const FrameResult before = RasterizerTest::getResult(scene);
		scene.drawCalls.clear();
		scene.models.clear();
		scene.frame.resetCounters();
		const SceneDrawSettings stars = makePerPixelSettings(scene.addTexture(1, 1, { 77 }), FragmentShaderType::AlphaTestedWithPreviousBrightnessLimit);
		addPixelQuad(scene, 0, 0, 8, 4, 0.5, stars);
		scene.draw(Matrix4d::identity());

		for (int i = 0; i < 32; i++)
		{
			EXPECT_EQ(scene.paletteIndices[i], c.drawn[i % 8]) << c.background[0] << " " << i;
		}

		const int64_t drawnCount = 4 * std::count(c.drawn.begin(), c.drawn.end(), 77);
		EXPECT_EQ(scene.frame.totalColorWrites.load(), drawnCount) << c.background[0];
		EXPECT_EQ(scene.frame.totalCoverageTests.load(), before.coverageTests) << c.background[0];
		const int64_t depthTests = scene.frame.totalDepthTests.load();
		if (drawnCount == 32)
		{
			darkDepthTests = depthTests;
			EXPECT_EQ(depthTests, before.depthTests);
		}
		else if (drawnCount == 0)
		{
			EXPECT_EQ(depthTests, 0);
		}
		else
		{
			EXPECT_GT(depthTests, 0);
			EXPECT_LT(depthTests, before.depthTests);
		}
	}

	EXPECT_GT(darkDepthTests, 0);
}

// The mirror's second pass per pixel copies, unlit and undithered, the index on the row mirrored about the
// horizon: with the horizon at 100.25 in a frame 256 rows high, row 50 reads row 150 and row 100 itself (its
// colour taken again from the palette); at 0.4, row 1 reads row 0 (it mirrors to -0.7) and row 2 the sky; at
// 160, row 48 the sky and row 102 row 217. The first pass leaves its transparent and mirror texels undrawn.
TEST(RasterizeMeshPerPixel, HorizonMirrorPasses)
{
	struct Case
	{
		double horizonY;
		int y, sourceRow; // -1: the sky.
	};

	const Case cases[] = { { 100.25, 50, 150 }, { 100.25, 100, 100 }, { 0.4, 1, 0 }, { 0.4, 2, -1 }, { 160.0, 48, -1 }, { 160.0, 102, 217 } };
	for (const Case &c : cases)
	{
		RasterizerScene scene(8, 256); // Pixel centres are exact.
		scene.setLightTableRows(LIGHT_LEVELS);
		scene.setDithering(DitheringMode::Modern);
		scene.frame.ambientPercent = 0.3;
		SceneDrawSettings background;
		background.textureID = scene.addTexture(8, 256, makeTexels(8, 256, [](int, int y) { return y; }));
		addPixelQuad(scene, 0, 0, 8, 256, 0.8, background);
		scene.draw(Matrix4d::identity());
		std::fill(scene.colors.begin() + (100 * 8), scene.colors.begin() + (101 * 8), 0x12345678u);
		scene.drawCalls.clear();
		scene.models.clear();

		scene.skyTextureID = scene.addTexture(1, 1, { 222 });
		scene.frame.horizonScreenSpaceY = c.horizonY;
		addPixelQuad(scene, 0, 0, 8, 104, 0.3, makePerPixelSettings(scene.addTexture(1, 1, { 30 }),
			FragmentShaderType::AlphaTestedWithHorizonMirrorSecondPass));
		scene.draw(Matrix4d::identity());
		const int expected = (c.sourceRow < 0) ? 222 : c.sourceRow;
		for (int x = 0; x < 8; x++)
		{
			const int i = x + (c.y * 8);
			EXPECT_EQ(scene.paletteIndices[i], expected) << c.horizonY << " " << x << "," << c.y;
			EXPECT_EQ(scene.colors[i], RasterizerScene::getPaletteColor(expected)) << c.horizonY << " " << x << "," << c.y;
			EXPECT_DOUBLE_EQ(scene.depths[i], 0.3) << c.horizonY << " " << x << "," << c.y;
		}
	}

	RasterizerScene first(8, 4);
	first.setLightTableRows(LIGHT_LEVELS);
	first.frame.ambientPercent = 1.0;
	SceneDrawSettings background;
	background.textureID = first.addTexture(1, 1, { 40 });
	addPixelQuad(first, 0, 0, 8, 4, 0.8, background);
	addPixelQuad(first, 0, 0, 8, 4, 0.5, makePerPixelSettings(first.addTexture(4, 1, { 0, 30, 5, 30 }),
		FragmentShaderType::AlphaTestedWithHorizonMirrorFirstPass));
	first.draw(Matrix4d::identity());
	for (int i = 0; i < 32; i++)
	{
		const bool isDrawn = ((i % 8) / 2) == 2;
		EXPECT_EQ(first.paletteIndices[i], isDrawn ? 5 : 40) << i;
		EXPECT_DOUBLE_EQ(first.depths[i], isDrawn ? 0.5 : 0.8) << i;
	}
}

// A dithering mode outside 0 to 2 draws and counts nothing in any per-pixel kind.
TEST(RasterizeMeshPerPixel, InvalidDitheringModeDrawsNothing)
{
	for (int kind = 0; kind <= static_cast<int>(LAST_KIND); kind++)
	{
		RasterizerScene scene(8, 4);
		scene.setLightTableRows(LIGHT_LEVELS);
		scene.skyTextureID = scene.addTexture(1, 1, { 9 });
		SceneDrawSettings settings = makePerPixelSettings(scene.addTexture(1, 1, { 30 }), static_cast<FragmentShaderType>(kind));
		settings.secondTextureID = scene.addTexture(256, 1, std::vector<uint8_t>(256, 30));
		addPixelQuad(scene, 0, 0, 8, 4, 0.5, settings);
		scene.frame.ditheringMode = 3;
		scene.draw(Matrix4d::identity());
		EXPECT_EQ(scene.frame.totalCoverageTests.load() + scene.frame.totalDepthTests.load() + scene.frame.totalColorWrites.load(), 0) << kind;
		EXPECT_EQ(scene.paletteIndices, std::vector<uint8_t>(32, 0)) << kind;
	}
}
