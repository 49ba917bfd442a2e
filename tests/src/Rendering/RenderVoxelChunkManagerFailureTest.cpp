#include <algorithm>
#include <string>

#include "gtest/gtest.h"

#include "RenderVoxelTestScene.h"
#include "RenderingTestUtils.h"

#include "Rendering/RenderVoxelChunkManager.h"

using namespace RenderVoxelTest;
using RenderingTest::captureStderr;
using RenderingTest::countOccurrences;
using TestKit::SyntheticVoxelMap;

namespace
{
	class RenderVoxelChunkManagerFailureTest : public RenderVoxelTestScene
	{
	protected:
		void SetUp() override
		{
			RenderVoxelTestScene::SetUp();
			writeFlatImg(this->folder, SyntheticVoxelMap::FLOOR_TEXTURE, 10);
			writeFlatImg(this->folder, "WALL.IMG", 20);
			writeFlatImg(this->folder, "DIAG.IMG", 40);
			writeFlatImg(this->folder, SyntheticVoxelMap::FLOOR_REPLACEMENT_WALL_TEXTURE, 5);
		}

		void setCreateFailure(Kind kind, bool fails) { this->backend->failures.creates[static_cast<int>(kind)] = fails; }

		const RenderVoxelChunk &getChunk() { return this->getManager().getChunkAtPosition(Int2(0, 0)); }

		// Every draw call names resources the backend holds.
		void expectDrawCallsComplete() const
		{
			for (const RenderDrawCall &drawCall : this->scene.sceneManager.renderVoxelChunkManager.getDrawCalls())
			{
				const RecordingRenderBackend::BufferRecord *transforms = this->backend->tryGetUniformBuffer(drawCall.transformBufferID);
				ASSERT_NE(transforms, nullptr);
				EXPECT_LT(drawCall.transformIndex, transforms->elementCount);
				EXPECT_GE(drawCall.transformIndex, 0);
				EXPECT_NE(this->backend->tryGetVertexPositionBuffer(drawCall.positionBufferID), nullptr);
				EXPECT_NE(this->backend->tryGetVertexAttributeBuffer(drawCall.normalBufferID), nullptr);
				EXPECT_NE(this->backend->tryGetVertexAttributeBuffer(drawCall.texCoordBufferID), nullptr);
				EXPECT_NE(this->backend->tryGetIndexBuffer(drawCall.indexBufferID), nullptr);
				EXPECT_NE(this->backend->tryGetMaterial(drawCall.materialID), nullptr);
			}
		}
	};
} // namespace

TEST_F(RenderVoxelChunkManagerFailureTest, AFullTransformHeapIsLoggedOncePerChunk)
{
	// A checkerboard of single walls: six faces each, more than the heap holds.
	SyntheticVoxelMap map(64, 3, 64);
	const int wall = map.addSet(DovraVoxelType::Wall, { TextureAsset("WALL.IMG") });
	for (int z = 0; z < 64; z++)
	{
		for (int x = z % 2; x < 64; x += 2)
		{
			map.set(Int3(x, 1, z), wall);
		}
	}

	const std::string log = captureStderr(
	    [&]()
	    {
		    this->frame(map, Double3(32.5, 1.5, 32.5));
		    this->frame(map, Double3(33.5, 1.5, 32.5));
	    });

	EXPECT_GT(this->scene.sceneManager.voxelFaceCombineChunkManager.getChunkAtPosition(Int2(0, 0)).getCombinedFaceCount(),
	          RenderTransformHeap::Count);
	EXPECT_EQ(RenderTransformHeap::Count, this->getChunk().combinedFaceDrawCallEntryCount);
	EXPECT_EQ(1, countOccurrences(log, "Couldn't allocate combined face transform starting at"));
	EXPECT_EQ(1, countOccurrences(log, "in chunk (0, 0)."));
	EXPECT_EQ(0, countOccurrences(log, "No more free indices"));
	this->expectDrawCallsComplete();
}

TEST_F(RenderVoxelChunkManagerFailureTest, QuadsThatCantBeMadeAreTriedAgain)
{
	SyntheticVoxelMap map(8, 3, 8);
	map.set(Int3(2, 1, 2), map.addSet(DovraVoxelType::Wall, { TextureAsset("WALL.IMG") }));

	this->setCreateFailure(Kind::VertexAttributeBuffer, true);
	const std::string log = captureStderr([&]() { this->frame(map, Double3(4.5, 1.5, 0.5)); });
	EXPECT_GT(countOccurrences(log, "Error: Couldn't allocate combined face vertex normal buffer starting at (2, 1, 2) in chunk (0, 0)."),
	          0);
	EXPECT_EQ(0, this->getChunk().combinedFaceDrawCallEntryCount);
	EXPECT_EQ(0, this->getManager().getDrawCalls().getCount());
	EXPECT_EQ(0, this->backend->getCount(Kind::VertexPositionBuffer)); // Freed with the failed quad.

	this->setCreateFailure(Kind::VertexAttributeBuffer, false);
	this->frame(map, Double3(4.5, 1.5, 0.5));
	EXPECT_GT(this->getChunk().combinedFaceDrawCallEntryCount, 0);
	EXPECT_GT(this->getManager().getDrawCalls().getCount(), 0);
	this->expectDrawCallsComplete();
}

TEST_F(RenderVoxelChunkManagerFailureTest, AChunkWithoutItsMatrixBufferDrawsNoCombinedFaces)
{
	SyntheticVoxelMap map(8, 3, 8);
	map.set(Int3(2, 1, 2), map.addSet(DovraVoxelType::Wall, { TextureAsset("WALL.IMG") }));
	map.set(Int3(5, 1, 5), map.addSet(DovraVoxelType::Diagonal, { TextureAsset("DIAG.IMG") }));

	this->setCreateFailure(Kind::UniformBuffer, true);
	const std::string log = captureStderr([&]() { this->frame(map, Double3(4.5, 1.5, 0.5)); });
	EXPECT_EQ(9, countOccurrences(log, "Error: Couldn't create model matrix uniform buffer ID for chunk ("));
	EXPECT_EQ(1, countOccurrences(log, "Error: Couldn't create uniform buffer for transform at voxel (5, 1, 5)."));

	// Not tried again: nothing is built on, uploaded to or drawn from the missing buffer.
	this->setCreateFailure(Kind::UniformBuffer, false);
	this->backend->clearCalls();
	this->frame(map, Double3(4.5, 1.5, 0.5));
	EXPECT_EQ(-1, this->getChunk().transformHeap.uniformBufferID);
	EXPECT_EQ(0, this->getChunk().combinedFaceDrawCallEntryCount);
	EXPECT_EQ(0, this->backend->getCount(Kind::UniformBuffer));
	EXPECT_EQ(0, this->getManager().getDrawCalls().getCount());
	EXPECT_EQ(0, countOccurrences(captureStderr([&]() { this->frame(map, Double3(4.5, 1.5, 0.5)); }), "Error"));
}

TEST_F(RenderVoxelChunkManagerFailureTest, DiagonalsAndDoorsWithoutAMeshAreLeftOut)
{
	SyntheticVoxelMap map(8, 3, 8);
	map.set(Int3(2, 1, 2), map.addSet(DovraVoxelType::Wall, { TextureAsset("WALL.IMG") }));
	map.set(Int3(5, 1, 5), map.addSet(DovraVoxelType::Diagonal, { TextureAsset("DIAG.IMG") }));
	const int door = map.addSet(DovraVoxelType::Door, { TextureAsset("DIAG.IMG") }, { FragmentShaderType::AlphaTested });
	map.setDoor(Int3(3, 1, 5), door, map.addDoorDef(DovraDoorType::Swinging));

	this->setCreateFailure(Kind::IndexBuffer, true);
	const std::string log = captureStderr([&]() { this->frame(map, Double3(4.5, 1.5, 0.5)); });
	EXPECT_EQ(18, countOccurrences(log, "Error: Couldn't create index buffer for voxel shape def ID "));
	EXPECT_EQ(1, countOccurrences(log, "Warning: No mesh for the diagonal at (5, 1, 5) in chunk (0, 0); it isn't drawn."));
	// A new door is listed as changed in shape and in visibility: it is tried, and warned about, for each.
	EXPECT_EQ(2, countOccurrences(log, "Warning: No mesh for the door at (3, 1, 5) in chunk (0, 0); it isn't drawn."));
	EXPECT_TRUE(this->getChunk().nonCombinedDrawCallEntries.empty());
	EXPECT_TRUE(this->getChunk().doorDrawCallsEntries.empty());
	EXPECT_EQ(1u, this->getChunk().meshInsts.size());

	// Every chunk's three vertex buffers of each failed mesh were freed; the walls are drawn all the same.
	EXPECT_EQ(18, this->countCalls("freeVertexPositionBuffer"));
	EXPECT_EQ(36, this->countCalls("freeVertexAttributeBuffer"));
	EXPECT_GT(this->getChunk().combinedFaceDrawCallEntryCount, 0);
	this->expectDrawCallsComplete();
}
