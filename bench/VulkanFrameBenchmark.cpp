#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "benchmark/benchmark.h"

#include "kit/VulkanRig.h"

#include "Math/Color.h"
#include "Rendering/RenderCamera.h"
#include "Rendering/RenderDrawCall.h"
#include "Rendering/RenderDrawCommandList.h"
#include "Rendering/RenderFrameSettings.h"
#include "Rendering/RenderMaterialKey.h"
#include "Rendering/VulkanRenderBackend/VulkanRenderBackend.h"
#include "UI/UiDrawCommandList.h"

// Whole Vulkan frames on lavapipe without validation at the classic internal 320 x 200: a scene of quads on
// three pipelines with a multipass span in the middle, and visible lights to repack and bin, in a small window
// and in a 1920 x 1080 one, where the window-sized work (conversion, UI pass, presenting) dominates. The time
// covers the CPU's recording and the GPU's work, since every frame waits for the present queue.
namespace
{
	constexpr int FRAME_BENCH_LIGHT_COUNT = 64;
	constexpr int FRAME_BENCH_MATERIAL_COUNT = 3;

	void fillBytes(Span<std::byte> bytes, const void *values, size_t byteCount)
	{
		if (bytes.isValid() && (static_cast<size_t>(bytes.getCount()) >= byteCount))
		{
			std::memcpy(bytes.begin(), values, byteCount);
		}
	}

	void BM_VulkanFrame(benchmark::State &state)
	{
		TestKit::VulkanRig rig;
		VulkanRenderBackend backend;
		if (!rig.start(static_cast<int>(state.range(1)), static_cast<int>(state.range(2))) ||
			!rig.initBackend(backend, false, 320, 200))
		{
			state.SkipWithError("The Vulkan backend didn't start on lavapipe.");
			backend.shutdown();
			return;
		}

		const int paletteID = backend.createObjectTexture(256, 1, 4);
		const int lightTableID = backend.createObjectTexture(256, 13, 1);
		const int textureID = backend.createObjectTexture(64, 64, 1);
		for (const int id : { paletteID, lightTableID, textureID })
		{
			backend.lockObjectTexture(id);
			backend.unlockObjectTexture(id);
		}

		const int positionBufferID = backend.createVertexPositionBuffer(4, 3, 4);
		const int attributeBufferID = backend.createVertexAttributeBuffer(4, 2, 4);
		const int indexBufferID = backend.createIndexBuffer(6, 4);
		const int drawCallCount = static_cast<int>(state.range(0));
		const int transformBufferID = backend.createUniformBuffer(drawCallCount, 64, 16);
		const int lightsBufferID = backend.createUniformBuffer(FRAME_BENCH_LIGHT_COUNT, 5 * sizeof(float), 4);

		const float positions[] = { -1.0f, -1.0f, 2.0f, 1.0f, -1.0f, 2.0f, 1.0f, 1.0f, 2.0f, -1.0f, 1.0f, 2.0f };
		fillBytes(backend.lockVertexPositionBuffer(positionBufferID).bytes, positions, sizeof(positions));
		backend.unlockVertexPositionBuffer(positionBufferID);
		const float texCoords[] = { 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f };
		fillBytes(backend.lockVertexAttributeBuffer(attributeBufferID).bytes, texCoords, sizeof(texCoords));
		backend.unlockVertexAttributeBuffer(attributeBufferID);
		const int32_t indices[] = { 0, 1, 2, 2, 3, 0 };
		fillBytes(backend.lockIndexBuffer(indexBufferID).bytes, indices, sizeof(indices));
		backend.unlockIndexBuffer(indexBufferID);

		const LockedBuffer transforms = backend.lockUniformBuffer(transformBufferID);
		for (int i = 0; i < transforms.elementCount; i++)
		{
			const float offset = static_cast<float>(i % 16) * 0.1f;
			const float matrix[] = { 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, offset, 0.0f, offset, 1.0f };
			fillBytes(Span<std::byte>(transforms.bytes.begin() + (i * transforms.bytesPerStride), transforms.bytesPerElement), matrix,
				sizeof(matrix));
		}

		backend.unlockUniformBuffer(transformBufferID);

		const LockedBuffer lights = backend.lockUniformBuffer(lightsBufferID);
		for (int i = 0; i < lights.elementCount; i++)
		{
			const float light[] = { static_cast<float>(i % 8) - 4.0f, 0.0f, static_cast<float>(i / 8), 0.5f, 3.0f };
			fillBytes(Span<std::byte>(lights.bytes.begin() + (i * lights.bytesPerStride), lights.bytesPerElement), light, sizeof(light));
		}

		backend.unlockUniformBuffer(lightsBufferID);

		int materialIDs[FRAME_BENCH_MATERIAL_COUNT];
		const FragmentShaderType fragmentShaderTypes[] = { FragmentShaderType::Opaque, FragmentShaderType::AlphaTested,
			FragmentShaderType::OpaqueWithAlphaTestLayer };
		for (int i = 0; i < FRAME_BENCH_MATERIAL_COUNT; i++)
		{
			RenderMaterialKey key;
			const int textureIDs[] = { textureID, textureID };
			const int textureCount = (fragmentShaderTypes[i] == FragmentShaderType::OpaqueWithAlphaTestLayer) ? 2 : 1;
			key.init(VertexShaderType::Basic, fragmentShaderTypes[i], Span<const int>(textureIDs, textureCount), RenderLightingType::PerPixel,
				true, true, true);
			materialIDs[i] = backend.createMaterial(key);
		}

		// Thirds by material; the middle third is a ghost-and-fog span, which copies the scene once.
		std::vector<RenderDrawCall> drawCalls(static_cast<size_t>(drawCallCount));
		for (int i = 0; i < drawCallCount; i++)
		{
			RenderDrawCall &drawCall = drawCalls[static_cast<size_t>(i)];
			const int third = (i * FRAME_BENCH_MATERIAL_COUNT) / drawCallCount;
			drawCall.transformBufferID = transformBufferID;
			drawCall.transformIndex = i;
			drawCall.positionBufferID = positionBufferID;
			drawCall.texCoordBufferID = attributeBufferID;
			drawCall.indexBufferID = indexBufferID;
			drawCall.materialID = materialIDs[third];
			drawCall.multipassType = (third == 1) ? 2 : 0;
		}

		RenderDrawCommandList drawCommandList;
		drawCommandList.addDrawCalls(Span<const RenderDrawCall>(drawCalls.data(), drawCallCount));
		const UiDrawCommandList uiCommandList;
		RenderCamera camera;
		camera.init(Double3(0.0, 0.0, -1.0), 0.0, 0.0, 60.0, 1.6, RenderCamera::TALL_PIXEL_RATIO);
		RenderFrameSettings settings;
		settings.init(Color(0, 0, 0, 255), 0.5, lightsBufferID, FRAME_BENCH_LIGHT_COUNT, 0.0, paletteID, lightTableID, -1, -1, 0,
			DitheringMode::None);

		for (auto _ : state)
		{
			backend.submitFrame(drawCommandList, uiCommandList, camera, settings);
		}

		state.SetItemsProcessed(state.iterations() * drawCallCount);
		backend.shutdown();
	}
}

BENCHMARK(BM_VulkanFrame)
	->ArgNames({ "draws", "width", "height" })
	->Args({ 30, 320, 240 })
	->Args({ 3000, 320, 240 })
	->Args({ 30, 1920, 1080 })
	->Unit(benchmark::kMillisecond);
