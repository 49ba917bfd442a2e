#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "RenderingTestUtils.h"
#include "kit/RasterizerScene.h"
#include "kit/SoftwareRendererScene.h"

#include "Rendering/RenderCamera.h"
#include "Rendering/RenderDrawCall.h"
#include "Rendering/RenderDrawCommandList.h"
#include "Rendering/RenderFrameSettings.h"
#include "Rendering/SoftwareRenderer.h"

using TestKit::RasterizerScene;
using TestKit::SceneDrawSettings;
using TestKit::SoftwareRendererScene;

namespace
{
	// A quad over the middle half of the frame at one depth.
	void addQuad(RasterizerScene &scene, double z, const SceneDrawSettings &settings)
	{
		scene.addDrawCall({ -0.5, 0.5, z, 0.5, 0.5, z, 0.5, -0.5, z, -0.5, -0.5, z }, { 0.0, 0.0, 1.0, 0.0, 1.0, 1.0, 0.0, 1.0 }, { 0, 2, 1, 0, 3, 2 },
			settings);
	}

	template<typename T>
	void fill(LockedBuffer locked, const std::vector<T> &values)
	{
		ASSERT_EQ(locked.bytes.getCount(), static_cast<int>(values.size() * sizeof(T)));
		std::memcpy(locked.bytes.begin(), values.data(), values.size() * sizeof(T));
	}
}

// A frame's draw calls go from the resource pools through the stages into the colour buffer; a draw call
// whose indices name a vertex its buffers don't hold is refused with an error and draws nothing, also after
// a lock has changed indices that were checked before.
TEST(SoftwareRendererFrame, DrawsResourcesAndRefusesBadIndices)
{
	SoftwareRenderer renderer;
	renderer.init(32, 32, 0);
	const int paletteID = renderer.createObjectTexture(256, 1, 4);
	LockedTexture palette = renderer.lockObjectTexture(paletteID);
	for (int i = 0; i < 256; i++)
	{
		reinterpret_cast<uint32_t*>(palette.texels.begin())[i] = 0xFF000000u | static_cast<uint32_t>(i);
	}

	const int lightTableID = renderer.createObjectTexture(256, 1, 1);
	LockedTexture lightTable = renderer.lockObjectTexture(lightTableID);
	for (int i = 0; i < 256; i++)
	{
		lightTable.texels.begin()[i] = static_cast<std::byte>(255 - i);
	}

	const int textureID = renderer.createObjectTexture(1, 1, 1);
	renderer.lockObjectTexture(textureID).texels.begin()[0] = std::byte(5);

	const int positionID = renderer.createVertexPositionBuffer(3, 3, 8);
	fill<double>(renderer.lockVertexPositionBuffer(positionID), { -1.0, 1.0, 0.0, -1.0, -1.0, 0.0, 1.0, -1.0, 0.0 });
	const int texCoordID = renderer.createVertexAttributeBuffer(3, 2, 8);
	fill<double>(renderer.lockVertexAttributeBuffer(texCoordID), { 0.0, 0.0, 0.0, 0.0, 0.0, 0.0 });
	const int goodIndicesID = renderer.createIndexBuffer(3, 4);
	fill<int32_t>(renderer.lockIndexBuffer(goodIndicesID), { 0, 1, 2 });
	const int badIndicesID = renderer.createIndexBuffer(3, 4);
	fill<int32_t>(renderer.lockIndexBuffer(badIndicesID), { 0, 1, 3 });
	const int transformID = renderer.createUniformBuffer(1, sizeof(Matrix4d), alignof(Matrix4d));
	fill<Matrix4d>(renderer.lockUniformBuffer(transformID), { Matrix4d::identity() });

	RenderMaterialKey key;
	const int textureIDs[] = { textureID };
	key.init(VertexShaderType::Basic, FragmentShaderType::Opaque, Span<const int>(textureIDs, 1), RenderLightingType::PerMesh, false, true, true);
	const int materialID = renderer.createMaterial(key);

	RenderDrawCall drawCalls[2];
	for (int i = 0; i < 2; i++)
	{
		drawCalls[i].transformBufferID = transformID;
		drawCalls[i].transformIndex = 0;
		drawCalls[i].positionBufferID = positionID;
		drawCalls[i].texCoordBufferID = texCoordID;
		drawCalls[i].indexBufferID = (i == 0) ? badIndicesID : goodIndicesID;
		drawCalls[i].materialID = materialID;
	}

	RenderCamera camera;
	camera.viewMatrix = Matrix4d::identity();
	camera.projectionMatrix = Matrix4d::identity();
	RenderFrameSettings settings;
	settings.paletteTextureID = paletteID;
	settings.lightTableTextureID = lightTableID;
	for (int drawCallCount = 1; drawCallCount <= 2; drawCallCount++)
	{
		RenderDrawCommandList list;
		list.addDrawCalls(Span<const RenderDrawCall>(drawCalls, drawCallCount));
		std::vector<uint32_t> colors(32 * 32, 0);
		const std::string log = RenderingTest::captureStderr([&]() { renderer.submitFrame(list, camera, settings, colors.data()); });
		EXPECT_NE(log.find("names vertices outside its buffers"), std::string::npos) << log;

		// The lower-left half-square: pixel (2, 29) is inside, (29, 2) outside.
		const uint32_t drawn = 0xFF000000u | 250u;
		EXPECT_EQ(colors[2 + (29 * 32)], (drawCallCount == 2) ? drawn : 0u);
		EXPECT_EQ(colors[29 + (2 * 32)], 0u);
		EXPECT_EQ(renderer.rasterizerFrame.totalPresentedTriangleCount.load(), drawCallCount - 1);
	}

	// The good indices go bad and the bad ones good: the second draw call is now the one refused.
	fill<int32_t>(renderer.lockIndexBuffer(goodIndicesID), { 0, 3, 2 });
	fill<int32_t>(renderer.lockIndexBuffer(badIndicesID), { 2, 1, 0 });
	RenderDrawCommandList list;
	list.addDrawCalls(Span<const RenderDrawCall>(drawCalls, 2));
	std::vector<uint32_t> colors(32 * 32, 0);
	const std::string log = RenderingTest::captureStderr([&]() { renderer.submitFrame(list, camera, settings, colors.data()); });
	EXPECT_NE(log.find("names vertices outside its buffers"), std::string::npos) << log;
	EXPECT_EQ(colors[2 + (29 * 32)], 0xFF000000u | 250u);
	EXPECT_EQ(renderer.rasterizerFrame.totalPresentedTriangleCount.load(), 1);
}

// A draw call whose kind reads a texture that doesn't exist (none, or freed) is refused with an error line,
// per-mesh and per-pixel alike, and the frame's other draw calls are drawn; a second texture that the kind
// doesn't read may be missing.
TEST(SoftwareRendererFrame, RefusesDrawCallsReadingMissingTextures)
{
	struct Case
	{
		FragmentShaderType kind;
		RenderLightingType lightingType;
		bool firstMissing, firstFreed, secondMissing, secondFreed;
		bool refused;
	};

	const Case cases[] =
	{
		{ FragmentShaderType::Opaque, RenderLightingType::PerMesh, true, false, false, false, true },
		{ FragmentShaderType::Opaque, RenderLightingType::PerPixel, false, true, false, false, true },
		{ FragmentShaderType::AlphaTested, RenderLightingType::PerPixel, true, false, false, false, true },
		{ FragmentShaderType::OpaqueWithAlphaTestLayer, RenderLightingType::PerMesh, false, false, true, false, true },
		{ FragmentShaderType::OpaqueScreenSpaceAnimationWithAlphaTestLayer, RenderLightingType::PerPixel, false, false, false, true, true },
		{ FragmentShaderType::AlphaTestedWithPaletteIndexLookup, RenderLightingType::PerMesh, false, false, false, true, true },
		{ FragmentShaderType::Opaque, RenderLightingType::PerPixel, false, false, true, false, false },
		{ FragmentShaderType::AlphaTestedWithLightLevelOpacity, RenderLightingType::PerMesh, false, false, false, true, false },
	};

	// Each case's quad over its own 8 columns.
	constexpr int CASE_COUNT = static_cast<int>(std::size(cases));
	RasterizerScene scene(CASE_COUNT * 8, 8);
	scene.setLightTableRows(13); // Enough rows for the light-level texels.
	std::vector<int> freedIDs, refusedFreedIDs;
	for (int i = 0; i < CASE_COUNT; i++)
	{
		const Case &c = cases[i];
		const int firstID = scene.addTexture(1, 1, { 7 });
		const int secondID = scene.addTexture(256, 1, std::vector<uint8_t>(256, 8));
		SceneDrawSettings settings;
		settings.fragmentShaderType = c.kind;
		settings.lightingType = c.lightingType;
		settings.textureID = c.firstMissing ? -1 : firstID;
		settings.secondTextureID = c.secondMissing ? -1 : secondID;
		if (c.firstFreed || c.secondFreed)
		{
			freedIDs.emplace_back(c.firstFreed ? firstID : secondID);
			if (c.refused)
			{
				refusedFreedIDs.emplace_back(freedIDs.back());
			}
		}

		const double x0 = (static_cast<double>(i) / CASE_COUNT * 2.0) - 1.0, x1 = (static_cast<double>(i + 1) / CASE_COUNT * 2.0) - 1.0;
		scene.addDrawCall({ x0, 1.0, 0.5, x1, 1.0, 0.5, x1, -1.0, 0.5, x0, -1.0, 0.5 }, { 0.0, 0.0, 1.0, 0.0, 1.0, 1.0, 0.0, 1.0 },
			{ 0, 2, 1, 0, 3, 2 }, settings);
	}

	SoftwareRendererScene rendererScene(scene);
	SoftwareRenderer &renderer = rendererScene.renderer;
	for (const int id : freedIDs)
	{
		renderer.freeObjectTexture(id);
	}

	const std::string log = RenderingTest::captureStderr([&]() { rendererScene.draw(Matrix4d::identity(), 2); });
	EXPECT_EQ(RenderingTest::countOccurrences(log, "reads texture -1, which doesn't exist."), 3) << log;
	EXPECT_EQ(RenderingTest::countOccurrences(log, "which doesn't exist."), 6) << log;
	for (const int id : refusedFreedIDs)
	{
		EXPECT_EQ(RenderingTest::countOccurrences(log, "reads texture " + std::to_string(id) + ", which doesn't exist."), 1) << id << " " << log;
	}

	for (int i = 0; i < CASE_COUNT; i++)
	{
		EXPECT_EQ(renderer.paletteIndexBuffer.get((i * 8) + 4, 4) != 0, !cases[i].refused) << i;
	}
}

// A dither texture that can't serve the frame's mode (missing, not 8-bit, sides that aren't powers of two,
// or for Modern shorter than four square masks) gets one error line per frame, and the frame is drawn as
// without dithering.
TEST(SoftwareRendererFrame, DitherTextureIsCheckedOncePerFrame)
{
	struct Case
	{
		DitheringMode mode;
		int width, height, bytesPerTexel; // 0 wide: no texture.
		bool usable;
	};

	const Case cases[] =
	{
		{ DitheringMode::Classic, 0, 0, 1, false },
		{ DitheringMode::Classic, 2, 2, 4, false },
		{ DitheringMode::Modern, 2, 2, 1, false },
		{ DitheringMode::Modern, 2, 7, 1, false },
		{ DitheringMode::Modern, 0, 0, 1, false },
		{ DitheringMode::Classic, 3, 2, 1, false },
		{ DitheringMode::Classic, 2, 3, 1, false },
		{ DitheringMode::Modern, 3, 36, 1, false },
		{ DitheringMode::Modern, 4, 64, 1, true },
		{ DitheringMode::Classic, 2, 2, 1, true },
		{ DitheringMode::Modern, 2, 8, 1, true },
		{ DitheringMode::None, 0, 0, 1, true },
	};

	RasterizerScene scene(32, 32);
	scene.setLightTableRows(13);
	scene.frame.ambientPercent = 0.5;
	for (int i = 0; i < 2; i++)
	{
		SceneDrawSettings settings;
		settings.textureID = scene.addTexture(1, 1, { static_cast<uint8_t>(20 + i) });
		settings.lightingType = RenderLightingType::PerPixel;
		addQuad(scene, 0.5 - (i * 0.1), settings);
	}

	SoftwareRendererScene rendererScene(scene);
	SoftwareRenderer &renderer = rendererScene.renderer;
	rendererScene.draw(Matrix4d::identity(), 3);
	const std::vector<uint8_t> undithered(renderer.paletteIndexBuffer.begin(), renderer.paletteIndexBuffer.end());
	for (const Case &c : cases)
	{
		int ditherID = -1;
		if (c.width > 0)
		{
			ditherID = renderer.createObjectTexture(c.width, c.height, c.bytesPerTexel);
			LockedTexture locked = renderer.lockObjectTexture(ditherID);
			std::fill(locked.texels.begin(), locked.texels.end(), std::byte(1));
		}

		rendererScene.frameSettings.ditheringMode = c.mode;
		rendererScene.frameSettings.ditherTextureID = ditherID;
		const std::string log = RenderingTest::captureStderr([&]() { rendererScene.draw(Matrix4d::identity(), 3); });
		const std::string what = std::to_string(static_cast<int>(c.mode)) + " " + std::to_string(c.width) + "x" + std::to_string(c.height);
		EXPECT_EQ(RenderingTest::countOccurrences(log, "can't serve dithering mode"), c.usable ? 0 : 1) << what << " " << log;
		const std::vector<uint8_t> indices(renderer.paletteIndexBuffer.begin(), renderer.paletteIndexBuffer.end());
		EXPECT_EQ(indices == undithered, !c.usable || (c.mode == DitheringMode::None)) << what;
		EXPECT_EQ(renderer.rasterizerFrame.totalPresentedTriangleCount.load(), 4) << what;
	}
}

// A horizon mirror without a usable sky (none, freed, or without 8-bit texels) is left out of the frame with
// one error line, per-mesh and per-pixel alike, and the frame's other draw calls are drawn; with a sky it
// draws and nothing is said.
TEST(SoftwareRendererFrame, MirrorWithoutUsableSkyIsLeftOut)
{
	enum class Sky { Usable, None, Freed, ThirtyTwoBit };
	RasterizerScene scene(32, 32);
	SceneDrawSettings backdrop;
	backdrop.textureID = scene.addTexture(1, 1, { 7 });
	scene.addDrawCall({ -1.0, 1.0, 0.8, 1.0, 1.0, 0.8, 1.0, -1.0, 0.8, -1.0, -1.0, 0.8 }, { 0.0, 0.0, 1.0, 0.0, 1.0, 1.0, 0.0, 1.0 },
		{ 0, 2, 1, 0, 3, 2 }, backdrop);
	for (const RenderLightingType lightingType : { RenderLightingType::PerMesh, RenderLightingType::PerPixel })
	{
		SceneDrawSettings mirror;
		mirror.textureID = scene.addTexture(1, 1, { 30 });
		mirror.fragmentShaderType = FragmentShaderType::AlphaTestedWithHorizonMirrorSecondPass;
		mirror.lightingType = lightingType;
		mirror.enableDepthRead = false;
		addQuad(scene, 0.5, mirror);
	}

	scene.skyTextureID = scene.addTexture(1, 1, { 9 });
	SoftwareRendererScene rendererScene(scene);
	SoftwareRenderer &renderer = rendererScene.renderer;
	for (const Sky sky : { Sky::None, Sky::Usable, Sky::Freed, Sky::ThirtyTwoBit })
	{
		int skyID = scene.skyTextureID;
		if (sky == Sky::None)
		{
			skyID = -1;
		}
		else if (sky != Sky::Usable)
		{
			skyID = renderer.createObjectTexture(1, 1, (sky == Sky::Freed) ? 1 : 4);
			if (sky == Sky::Freed)
			{
				renderer.freeObjectTexture(skyID);
			}
		}

		rendererScene.frameSettings.skyBgTextureID = skyID;
		const std::string log = RenderingTest::captureStderr([&]() { rendererScene.draw(Matrix4d::identity(), 2); });
		const bool isUsable = sky == Sky::Usable;
		const std::string what = std::to_string(static_cast<int>(sky)) + " " + log;
		EXPECT_EQ(RenderingTest::countOccurrences(log, "Left out 2 horizon mirror draw calls: sky texture " + std::to_string(skyID)),
			isUsable ? 0 : 1) << what;
		EXPECT_EQ(renderer.paletteIndexBuffer.get(1, 1), 7) << what;
		EXPECT_EQ(renderer.depthBuffer.get(16, 16), isUsable ? 0.5 : 0.8) << what;
		// Each mirror quad covers 16 x 16 pixels, and the 16 whose centres lie on its diagonal twice.
		EXPECT_EQ(renderer.rasterizerFrame.totalColorWrites.load(), (32 * 32) + (isUsable ? (2 * ((16 * 16) + 16)) : 0)) << what;
	}
}
