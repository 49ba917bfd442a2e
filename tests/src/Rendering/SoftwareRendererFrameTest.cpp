#include <cstring>
#include <vector>

#include "gtest/gtest.h"

#include "RenderingTestUtils.h"

#include "Rendering/RenderCamera.h"
#include "Rendering/RenderDrawCall.h"
#include "Rendering/RenderDrawCommandList.h"
#include "Rendering/RenderFrameSettings.h"
#include "Rendering/SoftwareRenderer.h"

namespace
{
	template<typename T>
	void fill(LockedBuffer locked, const std::vector<T> &values)
	{
		ASSERT_EQ(locked.bytes.getCount(), static_cast<int>(values.size() * sizeof(T)));
		std::memcpy(locked.bytes.begin(), values.data(), values.size() * sizeof(T));
	}
}

// A frame's draw calls go from the resource pools through the stages into the colour buffer; a draw call
// whose indices name a vertex its buffers don't hold is refused with an error and draws nothing.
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
}
