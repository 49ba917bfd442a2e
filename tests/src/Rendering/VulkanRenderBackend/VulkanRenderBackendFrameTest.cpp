#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "gmock/gmock.h"
#include "gtest/gtest.h"

#include "LavapipeBackendFixture.h"
#include "VulkanCallFaults.h"
#include "VulkanTestUtils.h"
#include "../RenderingTestUtils.h"

#include "Math/Color.h"
#include "Rendering/VulkanRenderBackend/VulkanHeapManager.h"
#include "Rendering/VulkanRenderBackend/VulkanLightBinGeometry.h"
#include "Rendering/VulkanRenderBackend/VulkanMemoryUtils.h"
#include "Rendering/VulkanRenderBackend/VulkanSetupUtils.h"
#include "Rendering/RenderCamera.h"
#include "Rendering/RenderDrawCall.h"
#include "Rendering/RenderDrawCommandList.h"
#include "Rendering/RenderFrameSettings.h"
#include "Rendering/RenderMaterialKey.h"
#include "UI/RenderElement2D.h"
#include "UI/Surface.h"
#include "UI/UiDrawCommandList.h"

// AddressSanitizer replaces malloc, and keeps its own count of the bytes in use.
#if defined(__SANITIZE_ADDRESS__)
#define GREYVAULT_TEST_HAS_ASAN
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GREYVAULT_TEST_HAS_ASAN
#endif
#endif

#ifdef GREYVAULT_TEST_HAS_ASAN
#include <sanitizer/allocator_interface.h>
#else
#include <malloc.h>
#endif

using RenderingTest::captureStderr;
using testing::ElementsAre;
using VulkanTest::getLogMessages;
using VulkanTest::readBackDeviceLocalInts;

namespace
{
	// A window 600 pixels high has a classic scene view of 441 rows above the interface bar.
	constexpr int FRAME_WINDOW_WIDTH = 320;
	constexpr int FRAME_WINDOW_HEIGHT = 600;
	constexpr int FRAME_SCENE_VIEW_HEIGHT = 441;
	constexpr int FRAME_MATERIAL_COUNT = 3;
	constexpr int FRAME_LIGHT_CAPACITY = 300;

	// The bytes the process holds in live heap allocations, from the sanitizer's allocator when there is one.
	int64_t getHeapAllocatedByteCount()
	{
#ifdef GREYVAULT_TEST_HAS_ASAN
		return static_cast<int64_t>(__sanitizer_get_current_allocated_bytes());
#else
		const struct mallinfo2 info = mallinfo2();
		return static_cast<int64_t>(info.uordblks + info.hblkhd);
#endif
	}

	void writeFrameFloats(Span<std::byte> bytes, const std::vector<float> &values)
	{
		ASSERT_GE(bytes.getCount(), static_cast<int>(values.size() * sizeof(float)));
		std::memcpy(bytes.begin(), values.data(), values.size() * sizeof(float));
	}

	// One quad in front of the camera, drawn with materials on three different pipelines, and the frame's
	// palette, light table and visible lights.
	class VulkanFramesOnLavapipe : public LavapipeBackendFixture
	{
	protected:
		int paletteID = -1, lightTableID = -1, textureID = -1, uiTextureID = -1;
		int positionBufferID = -1, attributeBufferID = -1, indexBufferID = -1, transformBufferID = -1, lightsBufferID = -1;
		int materialIDs[FRAME_MATERIAL_COUNT] = { -1, -1, -1 };
		int materialInstanceID = -1;
		RenderCamera camera;
		RenderFrameSettings settings;

		static void SetUpTestSuite()
		{
			startSuite(FRAME_WINDOW_WIDTH, FRAME_WINDOW_HEIGHT);
		}

		void SetUp() override
		{
			LavapipeBackendFixture::SetUp();
			this->paletteID = backend->createObjectTexture(256, 1, 4);
			this->lightTableID = backend->createObjectTexture(256, 13, 1);
			this->textureID = backend->createObjectTexture(8, 8, 1);
			this->uiTextureID = backend->createUiTexture(4, 4);
			this->positionBufferID = backend->createVertexPositionBuffer(4, 3, 4);
			this->attributeBufferID = backend->createVertexAttributeBuffer(4, 2, 4);
			this->indexBufferID = backend->createIndexBuffer(6, 4);
			this->transformBufferID = backend->createUniformBuffer(1, 64, 16);
			this->lightsBufferID = backend->createUniformBuffer(FRAME_LIGHT_CAPACITY, 5 * sizeof(float), 4);
			this->materialInstanceID = backend->createMaterialInstance();
			for (const int id : { this->paletteID, this->lightTableID, this->textureID, this->uiTextureID, this->positionBufferID,
				this->attributeBufferID, this->indexBufferID, this->transformBufferID, this->lightsBufferID, this->materialInstanceID })
			{
				ASSERT_GE(id, 0);
			}

			// Opaque culled and unculled, and alpha-tested: three pipelines.
			const struct { FragmentShaderType type; bool culling; } materialKinds[] =
			{
				{ FragmentShaderType::Opaque, true }, { FragmentShaderType::Opaque, false }, { FragmentShaderType::AlphaTested, true }
			};

			for (int i = 0; i < FRAME_MATERIAL_COUNT; i++)
			{
				RenderMaterialKey key;
				key.init(VertexShaderType::Basic, materialKinds[i].type, Span<const int>(&this->textureID, 1), RenderLightingType::PerMesh,
					materialKinds[i].culling, true, true);
				this->materialIDs[i] = backend->createMaterial(key);
				ASSERT_GE(this->materialIDs[i], 0);
			}

			// Every texture gets texels (a texture never written is never uploaded, and has no layout to sample).
			for (const int id : { this->paletteID, this->lightTableID, this->textureID })
			{
				const LockedTexture texture = backend->lockObjectTexture(id);
				for (int i = 0; i < texture.texels.getCount(); i++)
				{
					texture.texels.begin()[i] = static_cast<std::byte>(i & 0xFF);
				}

				backend->unlockObjectTexture(id);
			}

			const LockedTexture uiTexture = backend->lockUiTexture(this->uiTextureID);
			std::fill(uiTexture.texels.begin(), uiTexture.texels.end(), std::byte(0xFF));
			backend->unlockUiTexture(this->uiTextureID);

			writeFrameFloats(backend->lockVertexPositionBuffer(this->positionBufferID).bytes,
				{ -1.0f, -1.0f, 2.0f, 1.0f, -1.0f, 2.0f, 1.0f, 1.0f, 2.0f, -1.0f, 1.0f, 2.0f });
			backend->unlockVertexPositionBuffer(this->positionBufferID);
			writeFrameFloats(backend->lockVertexAttributeBuffer(this->attributeBufferID).bytes,
				{ 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f });
			backend->unlockVertexAttributeBuffer(this->attributeBufferID);
			const int32_t indices[] = { 0, 1, 2, 2, 3, 0 };
			const LockedBuffer lockedIndices = backend->lockIndexBuffer(this->indexBufferID);
			std::memcpy(lockedIndices.bytes.begin(), indices, sizeof(indices));
			backend->unlockIndexBuffer(this->indexBufferID);
			writeFrameFloats(backend->lockUniformBuffer(this->transformBufferID).bytes,
				{ 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f });
			backend->unlockUniformBuffer(this->transformBufferID);

			this->camera.init(Double3(0.0, 0.0, 0.0), 0.0, 0.0, 60.0, static_cast<double>(FRAME_WINDOW_WIDTH) / FRAME_SCENE_VIEW_HEIGHT,
				RenderCamera::TALL_PIXEL_RATIO);
			this->settings.init(Color(10, 20, 30, 255), 1.0, this->lightsBufferID, 0, 0.0, this->paletteID, this->lightTableID, -1, -1, 0,
				DitheringMode::None);
		}

		void TearDown() override
		{
			if (backend->getDevice())
			{
				for (const int id : this->materialIDs)
				{
					if (id >= 0)
					{
						backend->freeMaterial(id);
					}
				}

				auto freeIfLive = [](int id, auto freeFunc)
				{
					if (id >= 0)
					{
						(backend.get()->*freeFunc)(id);
					}
				};

				freeIfLive(this->materialInstanceID, &VulkanRenderBackend::freeMaterialInstance);
				freeIfLive(this->paletteID, &VulkanRenderBackend::freeObjectTexture);
				freeIfLive(this->lightTableID, &VulkanRenderBackend::freeObjectTexture);
				freeIfLive(this->textureID, &VulkanRenderBackend::freeObjectTexture);
				freeIfLive(this->uiTextureID, &VulkanRenderBackend::freeUiTexture);
				freeIfLive(this->positionBufferID, &VulkanRenderBackend::freeVertexPositionBuffer);
				freeIfLive(this->attributeBufferID, &VulkanRenderBackend::freeVertexAttributeBuffer);
				freeIfLive(this->indexBufferID, &VulkanRenderBackend::freeIndexBuffer);
				freeIfLive(this->transformBufferID, &VulkanRenderBackend::freeUniformBuffer);
				freeIfLive(this->lightsBufferID, &VulkanRenderBackend::freeUniformBuffer);
				EXPECT_EQ(this->submit({}), "");
				EXPECT_EQ(backend->getFreeCommandCount(), 0);
			}

			LavapipeBackendFixture::TearDown();
		}

		RenderDrawCall makeDrawCall(int materialIndex, int multipassType) const
		{
			RenderDrawCall drawCall;
			drawCall.transformBufferID = this->transformBufferID;
			drawCall.transformIndex = 0;
			drawCall.positionBufferID = this->positionBufferID;
			drawCall.texCoordBufferID = this->attributeBufferID;
			drawCall.indexBufferID = this->indexBufferID;
			drawCall.materialID = this->materialIDs[materialIndex];
			drawCall.multipassType = multipassType;
			return drawCall;
		}

		// One frame of the draw calls (one span) and UI elements (one span); its log.
		std::string submit(const std::vector<RenderDrawCall> &drawCalls, const std::vector<RenderElement2D> &elements = {}) const
		{
			RenderDrawCommandList drawCommandList;
			drawCommandList.addDrawCalls(Span<const RenderDrawCall>(drawCalls.data(), static_cast<int>(drawCalls.size())));
			UiDrawCommandList uiCommandList;
			if (!elements.empty())
			{
				uiCommandList.addElements(Span<const RenderElement2D>(elements.data(), static_cast<int>(elements.size())));
			}

			return captureStderr([&]() { backend->submitFrame(drawCommandList, uiCommandList, this->camera, this->settings); });
		}
	};
}

// Without draw calls there is no scene: the UI pass clears the whole window and draws the UI, the queued
// uploads go to the GPU and the profiler says so.
TEST_F(VulkanFramesOnLavapipe, EmptyListClearsTheWindowAndDrawsTheUi)
{
	EXPECT_EQ(this->submit({}, { RenderElement2D(this->uiTextureID, Rect(2, 3, 40, 50), Rect()) }), "");
	const VulkanFrameRecord &record = backend->getLastFrameRecord();
	EXPECT_FALSE(record.drewScene);
	EXPECT_EQ(record.scenePassCount, 0);
	EXPECT_EQ(record.drawnUiElementCount, 1);
	EXPECT_EQ(record.uiClearRect, vk::Rect2D(vk::Offset2D(0, 0), vk::Extent2D(FRAME_WINDOW_WIDTH, FRAME_WINDOW_HEIGHT)));
	EXPECT_TRUE(backend->getBufferTransferCommands().empty());
	EXPECT_TRUE(backend->getImageTransferCommands().empty());
	EXPECT_LT(backend->getAcquiredSwapchainImageIndex(), static_cast<uint32_t>(backend->getSwapchainImageCount()));

	const RendererProfilerData3D data3D = backend->getProfilerData3D();
	EXPECT_EQ(data3D.drawCallCount, 0);
	EXPECT_EQ(data3D.objectTextureCount, 3);
	EXPECT_EQ(data3D.objectTextureByteCount, (256 * 4) + (256 * 13) + (8 * 8));
	EXPECT_EQ(data3D.materialCount, FRAME_MATERIAL_COUNT);
	EXPECT_EQ(data3D.threadCount, 1);
	const RendererProfilerData2D data2D = backend->getProfilerData2D();
	EXPECT_EQ(data2D.uiTextureCount, 1);
	EXPECT_EQ(data2D.uiTextureByteCount, 4 * 4 * 4);
}

// The screenshot is the last presented frame at the window's size with its interface, opaque, whatever the
// swapchain's byte order. Frames copy nothing out for it; the screenshot copies its image once.
TEST_F(VulkanFramesOnLavapipe, ScreenshotHoldsTheLastFrame)
{
	const Rect uiRect(2, 3, 40, 50);
	const std::vector<RenderElement2D> elements = { RenderElement2D(this->uiTextureID, uiRect, Rect()) };
	for (const Color &clearColor : { Color(10, 20, 30, 40), Color(200, 100, 50, 255) })
	{
		this->settings.clearColor = clearColor;
		VulkanCallFaults::reset();
		for (int frame = 0; frame < 3; frame++)
		{
			EXPECT_EQ(this->submit({}, elements), "");
		}

		EXPECT_EQ(VulkanCallFaults::getCallCounts()["vkCmdCopyImageToBuffer"], 0);
		Surface screenshot;
		EXPECT_EQ(captureStderr([&]() { screenshot = backend->getScreenshot(); }), "");
		EXPECT_EQ(VulkanCallFaults::getCallCounts()["vkCmdCopyImageToBuffer"], 1);
		ASSERT_TRUE(screenshot.isValid());
		ASSERT_EQ(screenshot.getWidth(), FRAME_WINDOW_WIDTH);
		ASSERT_EQ(screenshot.getHeight(), FRAME_WINDOW_HEIGHT);

		// The UI texture is white.
		const uint32_t expectedClear = static_cast<uint32_t>(clearColor.r | (clearColor.g << 8) | (clearColor.b << 16)) | 0xFF000000u;
		const uint32_t *pixels = static_cast<const uint32_t*>(screenshot.getPixels());
		int wrongPixelCount = 0;
		for (int y = 0; y < FRAME_WINDOW_HEIGHT; y++)
		{
			for (int x = 0; x < FRAME_WINDOW_WIDTH; x++)
			{
				const bool isInUi = (x >= uiRect.x) && (x < (uiRect.x + uiRect.width)) && (y >= uiRect.y) && (y < (uiRect.y + uiRect.height));
				wrongPixelCount += (pixels[(y * FRAME_WINDOW_WIDTH) + x] != (isInUi ? 0xFFFFFFFFu : expectedClear)) ? 1 : 0;
			}
		}

		EXPECT_EQ(wrongPixelCount, 0);
	}
}

// Entering multipass type 1, 2 or 3 copies the scene so far into the other colour buffer and draws on there;
// leaving one only restarts the pass; a pipeline change elsewhere keeps the pass open. Only the strip below
// the scene view is cleared.
TEST_F(VulkanFramesOnLavapipe, MultipassTypesCopyAndRestartScenePasses)
{
	struct MultipassCase
	{
		std::vector<int> materialIndices;
		std::vector<int> multipassTypes;
		int copyCount, passCount, finalColorBufferIndex, pipelineBindCount;
	};

	const MultipassCase cases[] =
	{
		{ { 0 }, { 1 }, 1, 1, 1, 1 },
		{ { 0, 1, 2 }, { 0, 2, 3 }, 2, 3, 0, 3 },
		{ { 0, 0 }, { 1, 0 }, 1, 1, 1, 1 },
		{ { 0, 1 }, { 0, 0 }, 0, 1, 0, 2 },
		{ { 0, 1 }, { 2, 0 }, 1, 2, 1, 2 },
		{ { 0, 1, 0 }, { 0, 0, 0 }, 0, 1, 0, 3 }
	};

	for (const MultipassCase &multipassCase : cases)
	{
		std::vector<RenderDrawCall> drawCalls;
		for (size_t i = 0; i < multipassCase.materialIndices.size(); i++)
		{
			drawCalls.emplace_back(this->makeDrawCall(multipassCase.materialIndices[i], multipassCase.multipassTypes[i]));
		}

		const int caseIndex = static_cast<int>(&multipassCase - cases);
		EXPECT_EQ(this->submit(drawCalls), "") << caseIndex;
		const VulkanFrameRecord &record = backend->getLastFrameRecord();
		EXPECT_TRUE(record.drewScene) << caseIndex;
		EXPECT_EQ(record.colorBufferCopyCount, multipassCase.copyCount) << caseIndex;
		EXPECT_EQ(record.scenePassCount, multipassCase.passCount) << caseIndex;
		EXPECT_EQ(record.finalColorBufferIndex, multipassCase.finalColorBufferIndex) << caseIndex;
		EXPECT_EQ(record.pipelineBindCount, multipassCase.pipelineBindCount) << caseIndex;
		EXPECT_EQ(record.indexBufferBindCount, 1) << caseIndex;
		EXPECT_EQ(record.drawnCallCount, static_cast<int>(drawCalls.size())) << caseIndex;
		EXPECT_EQ(record.uiClearRect, vk::Rect2D(vk::Offset2D(0, FRAME_SCENE_VIEW_HEIGHT),
			vk::Extent2D(FRAME_WINDOW_WIDTH, FRAME_WINDOW_HEIGHT - FRAME_SCENE_VIEW_HEIGHT))) << caseIndex;

		const RendererProfilerData3D data3D = backend->getProfilerData3D();
		EXPECT_EQ(data3D.drawCallCount, static_cast<int>(drawCalls.size())) << caseIndex;
		EXPECT_EQ(data3D.presentedTriangleCount, 2 * static_cast<int>(drawCalls.size())) << caseIndex;
	}
}

// A draw without an instance pushes 0; with one, its value.
TEST_F(VulkanFramesOnLavapipe, DrawsPushTheirInstanceValue)
{
	backend->setMaterialInstanceMeshLightPercent(this->materialInstanceID, 0.25);
	RenderDrawCall withInstance = this->makeDrawCall(0, 0);
	withInstance.materialInstanceID = this->materialInstanceID;
	const struct { RenderDrawCall drawCall; float value; } cases[] = { { this->makeDrawCall(0, 0), 0.0f }, { withInstance, 0.25f } };
	for (const auto &pushCase : cases)
	{
		EXPECT_EQ(this->submit({ pushCase.drawCall }), "");
		const VulkanFrameRecord &record = backend->getLastFrameRecord();
		EXPECT_EQ(record.lastPushConstantCount, 1);
		EXPECT_EQ(record.lastPushConstants[0], pushCase.value);
	}
}

// Resources that aren't live leave out what needs them with an error line, never the whole program: a draw
// call naming one, or the scene when a frame-settings texture is missing.
TEST_F(VulkanFramesOnLavapipe, DeadResourcesAreLeftOutWithAnErrorLine)
{
	RenderDrawCall deadMaterial = this->makeDrawCall(0, 0);
	deadMaterial.materialID = 4096;
	RenderDrawCall badTransformIndex = this->makeDrawCall(1, 0);
	badTransformIndex.transformIndex = 1;
	std::string log = this->submit({ deadMaterial, this->makeDrawCall(2, 0), badTransformIndex });
	EXPECT_THAT(getLogMessages(log), ElementsAre(
		"Error: Draw call with transform " + std::to_string(this->transformBufferID) + "/0, positions " +
			std::to_string(this->positionBufferID) + ", texture coordinates " + std::to_string(this->attributeBufferID) + ", indices " +
			std::to_string(this->indexBufferID) + ", material 4096 and instance -1 names a resource that doesn't exist.",
		testing::HasSubstr("/1, positions")));
	EXPECT_EQ(backend->getLastFrameRecord().drawnCallCount, 1);

	// Every draw call left out: no pass was opened, and none is ended.
	log = this->submit({ deadMaterial });
	EXPECT_EQ(getLogMessages(log).size(), 1u);
	EXPECT_EQ(backend->getLastFrameRecord().scenePassCount, 0);
	EXPECT_TRUE(backend->getLastFrameRecord().drewScene);

	this->settings.paletteTextureID = 4096;
	log = this->submit({ this->makeDrawCall(0, 0) });
	EXPECT_THAT(getLogMessages(log), ElementsAre("Error: Can't draw the scene without a palette (4096) and a light table (" +
		std::to_string(this->lightTableID) + ")."));
	EXPECT_FALSE(backend->getLastFrameRecord().drewScene);
	EXPECT_EQ(backend->getLastFrameRecord().uiClearRect.extent.height, static_cast<uint32_t>(FRAME_WINDOW_HEIGHT));

	this->settings.paletteTextureID = this->paletteID;
	this->settings.ditherTextureID = 4096;
	log = this->submit({ this->makeDrawCall(0, 0) });
	EXPECT_THAT(getLogMessages(log), ElementsAre("Error: Can't draw the scene with dither texture 4096, which doesn't exist."));
	EXPECT_FALSE(backend->getLastFrameRecord().drewScene);

	this->settings.ditherTextureID = -1;
	this->settings.visibleLightCount = 1;
	this->settings.visibleLightsBufferID = 4096;
	log = this->submit({ this->makeDrawCall(0, 0) });
	EXPECT_THAT(getLogMessages(log), ElementsAre("Error: Can't read 1 visible lights from uniform buffer 4096: its elements aren't light records."));
	EXPECT_FALSE(backend->getLastFrameRecord().drewScene);
}

// A clip rectangle applies only with both sides non-zero, is cut to the window (a scissor can't reach outside
// it) and leaves nothing to draw when it lies outside. A UI texture without a descriptor set is skipped.
TEST_F(VulkanFramesOnLavapipe, UiClipRectanglesAndMissingTextures)
{
	const Rect rect(0, 0, 16, 16);
	const struct { Rect clipRect; int drawnCount; } cases[] =
	{
		{ Rect(0, 0, 5, 0), 1 }, { Rect(-10, -10, 20, 20), 1 }, { Rect(FRAME_WINDOW_WIDTH, 0, 10, 10), 0 }
	};

	for (const auto &clipCase : cases)
	{
		EXPECT_EQ(this->submit({}, { RenderElement2D(this->uiTextureID, rect, clipCase.clipRect) }), "");
		EXPECT_EQ(backend->getLastFrameRecord().drawnUiElementCount, clipCase.drawnCount) << clipCase.clipRect.x;
	}

	const std::string log = this->submit({}, { RenderElement2D(4096, rect, Rect(1, 1, 4, 4)), RenderElement2D(this->uiTextureID, rect, Rect()) });
	EXPECT_THAT(getLogMessages(log), ElementsAre("Error: Couldn't find descriptor set for UI texture 4096."));
	EXPECT_EQ(backend->getLastFrameRecord().drawnUiElementCount, 1);
}

// At most 256 lights are repacked, binned and reported.
TEST_F(VulkanFramesOnLavapipe, VisibleLightsAreCappedAt256)
{
	const LockedBuffer lights = backend->lockUniformBuffer(this->lightsBufferID);
	for (int i = 0; i < FRAME_LIGHT_CAPACITY; i++)
	{
		writeFrameFloats(Span<std::byte>(lights.bytes.begin() + (i * lights.bytesPerStride), lights.bytesPerElement),
			{ static_cast<float>(i % 7) - 3.0f, 0.0f, 3.0f, 0.5f, 2.0f });
	}

	backend->unlockUniformBuffer(this->lightsBufferID);
	this->settings.visibleLightCount = FRAME_LIGHT_CAPACITY;
	EXPECT_EQ(this->submit({ this->makeDrawCall(0, 0) }), "");
	EXPECT_EQ(backend->getProfilerData3D().visibleLightCount, 256);

	const VulkanBuffer &lightBinDimensions = *backend->getPerFrameBuffers()[8];
	int dimensions[6];
	std::memcpy(dimensions, lightBinDimensions.stagingHostMappedBytes.begin(), sizeof(dimensions));
	EXPECT_THAT(dimensions, ElementsAre(16, 16, 5, 5, 256, 0));

	const VulkanBuffer &optimizedLights = *backend->getPerFrameBuffers()[5];
	float record[8];
	std::memcpy(record, optimizedLights.stagingHostMappedBytes.begin() + (255 * 32), sizeof(record));
	EXPECT_THAT(record, ElementsAre(static_cast<float>(255 % 7) - 3.0f, 0.0f, 3.0f, 0.5f, 0.25f, 2.0f, 4.0f, 1.0f / 1.5f));
}

// A hundred frames of uploads, frees, multipass spans and UI keep the validation layer silent (the fixture
// checks the count).
TEST_F(VulkanFramesOnLavapipe, HundredFramesStayValid)
{
	for (int frame = 0; frame < 100; frame++)
	{
		const int bufferID = backend->createIndexBuffer(3, 4);
		ASSERT_GE(bufferID, 0);
		backend->unlockIndexBuffer(bufferID);
		backend->lockObjectTexture(this->textureID);
		backend->unlockObjectTexture(this->textureID);
		backend->freeIndexBuffer(bufferID);
		const std::vector<RenderDrawCall> drawCalls = { this->makeDrawCall(frame % 3, 0), this->makeDrawCall(1, 1 + (frame % 3)),
			this->makeDrawCall(2, 0) };
		ASSERT_EQ(this->submit(drawCalls, { RenderElement2D(this->uiTextureID, Rect(0, 0, 8, 8), Rect(0, 0, 4, 4)) }), "") << frame;
		EXPECT_EQ(backend->getFreeCommandCount(), 0);
	}
}

// Frames of many draws, each binding its material, leave the process's heap as it was: nothing the driver or the
// layer makes for a draw outlives its frame. (Lavapipe once compiled a shader again for every bind of a material
// whose light mode came from a uniform buffer, and kept each copy: over half a megabyte per draw.)
TEST_F(VulkanFramesOnLavapipe, FramesOfManyDrawsKeepTheHeapFlat)
{
	std::vector<RenderDrawCall> drawCalls;
	for (int i = 0; i < 12; i++)
	{
		drawCalls.emplace_back(this->makeDrawCall(i % FRAME_MATERIAL_COUNT, (i == 6) ? 1 : 0));
	}

	const std::vector<RenderElement2D> elements = { RenderElement2D(this->uiTextureID, Rect(0, 0, 8, 8), Rect()) };
	// The descriptor writes this program records are forgotten each frame (their list keeps its capacity).
	auto submitFrames = [&](int frameCount)
	{
		for (int frame = 0; frame < frameCount; frame++)
		{
			ASSERT_EQ(this->submit(drawCalls, elements), "") << frame;
			VulkanCallFaults::reset();
		}
	};

	// The first frames fill the caches that last (pipeline variants, the layer's tables).
	ASSERT_NO_FATAL_FAILURE(submitFrames(10));
	const int64_t bytesBefore = getHeapAllocatedByteCount();
	ASSERT_NO_FATAL_FAILURE(submitFrames(50));
	const int64_t bytesAfter = getHeapAllocatedByteCount();

	// 600 draws: a leak of 128 bytes each crosses the margin.
	EXPECT_LT(bytesAfter - bytesBefore, 64 * 1024) << "before " << bytesBefore << ", after " << bytesAfter;
}

// The light-binning shader puts a light into a bin when its sphere of reach touches the bin's part of the view
// frustum. Read back, the bins hold every light clearly inside that reach and none clearly outside it, in
// ascending order; bins past the frame's edge stay empty.
TEST_F(VulkanFramesOnLavapipe, LightBinsMatchTheCpuRule)
{
	// Lights scattered around and in front of the eye, some reaching into the view and some not.
	this->camera.init(Double3(0.5, 0.25, -0.5), 20.0, 10.0, 70.0, 1.3, RenderCamera::TALL_PIXEL_RATIO);
	struct Light { float x, y, z, startRadius, endRadius; };
	std::vector<Light> lights;
	for (int i = 0; i < 40; i++)
	{
		const Double3 point = this->camera.floatingWorldPoint + (this->camera.forward * (static_cast<double>((i * 7) % 11) - 1.0)) +
			(this->camera.right * (static_cast<double>((i * 37) % 19) - 9.0)) + (this->camera.up * (static_cast<double>((i * 11) % 9) - 4.0));
		lights.push_back({ static_cast<float>(point.x), static_cast<float>(point.y), static_cast<float>(point.z), 0.25f,
			0.5f + static_cast<float>(i % 4) });
	}

	const LockedBuffer lockedLights = backend->lockUniformBuffer(this->lightsBufferID);
	for (size_t i = 0; i < lights.size(); i++)
	{
		const Light &light = lights[i];
		writeFrameFloats(Span<std::byte>(lockedLights.bytes.begin() + (static_cast<int>(i) * lockedLights.bytesPerStride),
			lockedLights.bytesPerElement), { light.x, light.y, light.z, light.startRadius, light.endRadius });
	}

	backend->unlockUniformBuffer(this->lightsBufferID);
	this->settings.visibleLightCount = static_cast<int>(lights.size());
	ASSERT_EQ(this->submit({ this->makeDrawCall(0, 0) }), "");

	const std::vector<std::vector<int32_t>> contents = readBackDeviceLocalInts(getDevice(), getPhysicalDevice(), getQueueFamilyIndex(),
		{ backend->getPerFrameBuffers()[6], backend->getPerFrameBuffers()[7] });
	ASSERT_EQ(contents.size(), 2u);
	const std::vector<int32_t> &binLights = contents[0];
	const std::vector<int32_t> &binCounts = contents[1];

	const VulkanLightBinGeometry geometry = VulkanLightBinGeometry::make(64, 64);
	ASSERT_EQ(static_cast<int>(binCounts.size()), geometry.getBinCount());
	constexpr double MARGIN = 0.01;
	int binnedLightCount = 0;
	for (int binY = 0; binY < geometry.binCountY; binY++)
	{
		for (int binX = 0; binX < geometry.binCountX; binX++)
		{
			const int binIndex = binX + (binY * geometry.binCountX);
			const int count = binCounts[static_cast<size_t>(binIndex)];
			const auto first = binLights.begin() + (binIndex * 32);
			const std::vector<int32_t> binned(first, first + std::clamp(count, 0, 32));
			const int startX = binX * geometry.binWidth;
			const int startY = binY * geometry.binHeight;
			if ((startX >= 64) || (startY >= 64))
			{
				EXPECT_EQ(count, 0) << binIndex;
				continue;
			}

			Double3 dirs[4], normals[5];
			this->camera.createFrustumVectors(startX / 64.0, std::min(startX + geometry.binWidth, 64) / 64.0, startY / 64.0,
				std::min(startY + geometry.binHeight, 64) / 64.0, &dirs[0], &dirs[1], &dirs[2], &dirs[3], &normals[0], &normals[1],
				&normals[2], &normals[3]);
			normals[4] = this->camera.forward;

			std::vector<int32_t> surelyIn;
			std::set<int32_t> maybeIn;
			for (size_t i = 0; i < lights.size(); i++)
			{
				const Light &light = lights[i];
				const Double3 eyeToLight = Double3(light.x, light.y, light.z) - this->camera.floatingWorldPoint;
				double nearest = 1.0e9;
				for (const Double3 &normal : normals)
				{
					nearest = std::min(nearest, normal.dot(eyeToLight) + light.endRadius);
				}

				if (nearest > MARGIN)
				{
					surelyIn.emplace_back(static_cast<int32_t>(i));
				}

				if (nearest > -MARGIN)
				{
					maybeIn.insert(static_cast<int32_t>(i));
				}
			}

			EXPECT_TRUE(std::is_sorted(binned.begin(), binned.end())) << binIndex;
			EXPECT_TRUE(std::includes(binned.begin(), binned.end(), surelyIn.begin(), surelyIn.end())) << binIndex;
			EXPECT_TRUE(std::includes(maybeIn.begin(), maybeIn.end(), binned.begin(), binned.end())) << binIndex;
			binnedLightCount += count;
		}
	}

	EXPECT_GT(binnedLightCount, 0);
	EXPECT_LT(binnedLightCount, static_cast<int>(lights.size()) * 16);
}

// A failed capability query ends the frame before anything is acquired. A failed submit keeps the frame's
// uploads for the next one, and leaves the image-available semaphore fit for the next acquire.
TEST_F(VulkanFramesOnLavapipe, FailuresEndTheFrameAndKeepTheUploads)
{
	VulkanCallFaults::arm("vkGetPhysicalDeviceSurfaceCapabilitiesKHR", 0, VulkanCallFaults::Kind::Fail);
	std::string log = this->submit({ this->makeDrawCall(0, 0) });
	EXPECT_TRUE(VulkanCallFaults::hasFired());
	EXPECT_THAT(getLogMessages(log), ElementsAre("Error: Couldn't query physical device getSurfaceCapabilitiesKHR() (-1).",
		"Error: Couldn't get surface capabilities for checking window."));
	EXPECT_EQ(VulkanCallFaults::getCallCounts()["vkQueueSubmit"], 0);

	// The set-up's uploads are still queued, and stay so through the failed submit, without the frame's own
	// light copies.
	const size_t queuedBufferCount = backend->getBufferTransferCommands().size();
	const size_t queuedImageCount = backend->getImageTransferCommands().size();
	ASSERT_GT(queuedBufferCount, 0u);
	ASSERT_GT(queuedImageCount, 0u);
	VulkanCallFaults::arm("vkQueueSubmit", 0, VulkanCallFaults::Kind::Fail);
	log = this->submit({ this->makeDrawCall(0, 0) });
	EXPECT_TRUE(VulkanCallFaults::hasFired());
	EXPECT_THAT(getLogMessages(log), ElementsAre("Error: Couldn't submit graphics queue (-1)."));
	EXPECT_EQ(backend->getBufferTransferCommands().size(), queuedBufferCount);
	EXPECT_EQ(backend->getImageTransferCommands().size(), queuedImageCount);

	VulkanCallFaults::reset();
	EXPECT_EQ(this->submit({ this->makeDrawCall(0, 0) }), "");
	EXPECT_TRUE(backend->getBufferTransferCommands().empty());
	EXPECT_TRUE(backend->getImageTransferCommands().empty());
	EXPECT_EQ(backend->getLastFrameRecord().drawnCallCount, 1);
}

// A present that fails after a successful submit (the swapchain out of date, the present still queued): the frame
// still waits for the queue to go idle, keeps its queued frees for a completed frame, and the next frame submits,
// presents and frees without a validation message (the fixture counts them).
TEST_F(VulkanFramesOnLavapipe, FailedPresentWaitsAndTheNextFrameWorks)
{
	const int bufferID = backend->createIndexBuffer(3, 4);
	ASSERT_GE(bufferID, 0);
	backend->freeIndexBuffer(bufferID);
	ASSERT_EQ(backend->getFreeCommandCount(), 1);

	VulkanCallFaults::arm("vkQueuePresentKHR", 0, VulkanCallFaults::Kind::FailAfterCall, VK_ERROR_OUT_OF_DATE_KHR);
	const std::string log = this->submit({ this->makeDrawCall(0, 0), this->makeDrawCall(2, 1) });
	EXPECT_TRUE(VulkanCallFaults::hasFired());
	EXPECT_THAT(getLogMessages(log), ElementsAre("Error: Couldn't execute present queue (-1000001004)."));
	std::map<std::string, int> callCounts = VulkanCallFaults::getCallCounts();
	EXPECT_EQ(callCounts["vkQueueSubmit"], 1);
	EXPECT_EQ(callCounts["vkQueueWaitIdle"], 1);
	EXPECT_EQ(backend->getFreeCommandCount(), 1);
	EXPECT_NE(backend->tryGetIndexBuffer(bufferID), nullptr);

	VulkanCallFaults::reset();
	EXPECT_EQ(this->submit({ this->makeDrawCall(0, 0), this->makeDrawCall(2, 1) }), "");
	callCounts = VulkanCallFaults::getCallCounts();
	EXPECT_EQ(callCounts["vkQueueSubmit"], 1);
	EXPECT_EQ(callCounts["vkQueuePresentKHR"], 1);
	EXPECT_EQ(backend->getFreeCommandCount(), 0);
	EXPECT_EQ(backend->tryGetIndexBuffer(bufferID), nullptr);
	EXPECT_EQ(backend->getLastFrameRecord().drawnCallCount, 2);
}
