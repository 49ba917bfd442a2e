#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "RenderVoxelTestScene.h"
#include "RenderingTestUtils.h"

#include "Rendering/RenderVoxelChunkManager.h"
#include "Voxels/VoxelFaceCombineChunk.h"

using namespace RenderVoxelTest;
using RenderingTest::captureStderr;
using RenderingTest::countOccurrences;
using TestKit::SyntheticVoxelMap;

namespace
{
	// A room of floor, border walls and ceiling, 16 x 16 in chunk (0, 0).
	struct Room
	{
		SyntheticVoxelMap map;
		int wall, ceiling;

		Room() : map(16, 3, 16)
		{
			this->wall = this->map.addSet(DovraVoxelType::Wall, { TextureAsset("WALL.IMG") });
			this->ceiling = this->map.addSet(DovraVoxelType::Ceiling, { TextureAsset("CEIL.IMG") });
			this->map.fill(Int3(0, 0, 0), Int3(15, 0, 15), SyntheticVoxelMap::FLOOR_SET);
			this->map.fill(Int3(0, 2, 0), Int3(15, 2, 15), this->ceiling);
			this->map.fill(Int3(0, 1, 0), Int3(15, 1, 0), this->wall);
			this->map.fill(Int3(0, 1, 15), Int3(15, 1, 15), this->wall);
			this->map.fill(Int3(0, 1, 0), Int3(0, 1, 15), this->wall);
			this->map.fill(Int3(15, 1, 0), Int3(15, 1, 15), this->wall);
		}
	};

	class RenderVoxelChunkManagerTest : public RenderVoxelTestScene
	{
	protected:
		void SetUp() override
		{
			RenderVoxelTestScene::SetUp();
			writeFlatImg(this->folder, SyntheticVoxelMap::FLOOR_TEXTURE, 10);
			writeFlatImg(this->folder, "WALL.IMG", 20);
			writeFlatImg(this->folder, "CEIL.IMG", 30);
			writeFlatImg(this->folder, "DIAG.IMG", 40);
			writeFlatImg(this->folder, "DOOR.IMG", 50);
			writeFlatImg(this->folder, SyntheticVoxelMap::FLOOR_REPLACEMENT_WALL_TEXTURE, 5);
		}

		const RenderVoxelChunk &getRenderChunk(const Int2 &position) { return this->getManager().getChunkAtPosition(position); }

		const VoxelFaceCombineChunk &getFaceCombineChunk(const Int2 &position)
		{
			return this->scene.sceneManager.voxelFaceCombineChunkManager.getChunkAtPosition(position);
		}

		// The entry of the combined face covering the voxel's face; null when it has none.
		const RenderVoxelCombinedFaceDrawCallEntry *getFaceEntry(const Int2 &chunkPosition, const Int3 &voxel, VoxelFacing3D facing)
		{
			const int id = this->getFaceCombineChunk(chunkPosition).getCombinedFaceID(voxel.x, voxel.y, voxel.z, facing);
			return this->getRenderChunk(chunkPosition).tryGetCombinedFaceDrawCallEntry(id);
		}

		std::vector<double> getTexCoords(const RenderDrawCall &drawCall) const
		{
			const RecordingRenderBackend::BufferRecord *record = this->backend->tryGetVertexAttributeBuffer(drawCall.texCoordBufferID);
			EXPECT_NE(record, nullptr);
			return (record != nullptr) ? readDoubles(*record) : std::vector<double>();
		}

		std::vector<uint8_t> getTexels(int textureID) const
		{
			const RecordingRenderBackend::TextureRecord *record = this->backend->tryGetObjectTexture(textureID);
			EXPECT_NE(record, nullptr);
			std::vector<uint8_t> texels;
			if (record != nullptr)
			{
				for (const std::byte texel : record->texels)
				{
					texels.push_back(std::to_integer<uint8_t>(texel));
				}
			}

			return texels;
		}

		// Object textures of the backend of the size, by ID.
		std::vector<int> findObjectTextures(int width, int height) const
		{
			std::vector<int> ids;
			for (int id = 0; id < 64; id++)
			{
				const RecordingRenderBackend::TextureRecord *record = this->backend->tryGetObjectTexture(id);
				if ((record != nullptr) && (record->width == width) && (record->height == height))
				{
					ids.push_back(id);
				}
			}

			return ids;
		}

		double getMeshLightPercent(int materialInstanceID) const
		{
			const RecordingRenderBackend::MaterialInstanceRecord *record = this->backend->tryGetMaterialInstance(materialInstanceID);
			EXPECT_NE(record, nullptr);
			return (record != nullptr) ? record->meshLightPercent : -1.0;
		}
	};
} // namespace

TEST_F(RenderVoxelChunkManagerTest, WallsAndFloorsAreDrawnAsCombinedFacesOnly)
{
	const Room room;
	this->frame(room.map, Double3(8.5, 1.5, 8.5));

	// Only the empty instance of air: every wall, floor and ceiling face is a shared quad.
	const RenderVoxelChunk &chunk = this->getRenderChunk(Int2(0, 0));
	EXPECT_EQ(1u, chunk.meshInsts.size());
	EXPECT_EQ(this->getFaceCombineChunk(Int2(0, 0)).getCombinedFaceCount(), chunk.combinedFaceDrawCallEntryCount);
	EXPECT_EQ(1, this->backend->getCount(Kind::IndexBuffer));

	const Span<const RenderDrawCall> drawCalls = this->getManager().getDrawCalls();
	ASSERT_GT(drawCalls.getCount(), 0);
	const RecordingRenderBackend::BufferRecord *indices = this->backend->tryGetIndexBuffer(drawCalls[0].indexBufferID);
	ASSERT_NE(indices, nullptr);
	std::vector<int> indexValues(indices->bytes.size() / sizeof(int));
	std::memcpy(indexValues.data(), indices->bytes.data(), indices->bytes.size());
	EXPECT_EQ(std::vector<int>({ 0, 1, 2, 2, 3, 0 }), indexValues);
	std::set<int> heapIDs; // Beyond the room, the level's floor replacement fills every chunk.
	for (int i = 0; i < this->getManager().getChunkCount(); i++)
	{
		heapIDs.insert(this->getManager().getChunkAtIndex(i).transformHeap.uniformBufferID);
	}

	for (const RenderDrawCall &drawCall : drawCalls)
	{
		EXPECT_TRUE(heapIDs.contains(drawCall.transformBufferID));
		EXPECT_EQ(drawCalls[0].indexBufferID, drawCall.indexBufferID);
		EXPECT_EQ(0, drawCall.multipassType);
		const RenderMaterialKey &key = this->getMaterialKey(drawCall);
		EXPECT_EQ(RenderLightingType::PerPixel, key.lightingType);
		EXPECT_TRUE(key.enableBackFaceCulling);
		EXPECT_TRUE(key.enableDepthRead && key.enableDepthWrite);
	}

	// Only what has been handed out of the heap is uploaded, and only once while nothing changes.
	const RecordingRenderBackend::BufferRecord *heap = this->backend->tryGetUniformBuffer(chunk.transformHeap.uniformBufferID);
	ASSERT_NE(heap, nullptr);
	EXPECT_EQ(RenderTransformHeap::Count, heap->elementCount);
	EXPECT_EQ(chunk.combinedFaceDrawCallEntryCount, chunk.transformHeapUsedCount);
	for (const RenderVoxelCombinedFaceDrawCallEntry &entry : chunk.combinedFaceDrawCallEntries)
	{
		if (entry.transformIndex >= 0)
		{
			EXPECT_EQ(RenderVoxelChunkManager::makeVoxelTranslation(Int2(0, 0), entry.min, 1.0, Double3(0.0, 0.0, 0.0)),
			          readMatrix(*heap, entry.transformIndex));
		}
	}
}

TEST_F(RenderVoxelChunkManagerTest, DiagonalsAndDoorsGetAMeshInEveryChunk)
{
	SyntheticVoxelMap map(4, 3, 4);
	const int diagonal = map.addSet(DovraVoxelType::Diagonal, { TextureAsset("DIAG.IMG") });
	const int door = map.addSet(DovraVoxelType::Door, { TextureAsset("DOOR.IMG") }, { FragmentShaderType::AlphaTested });
	map.set(Int3(1, 1, 1), diagonal);
	map.setDoor(Int3(2, 1, 1), door, map.addDoorDef(DovraDoorType::Swinging));
	this->frame(map, Double3(1.5, 1.5, 3.5), 180.0);

	// Nine chunks, each with the diagonal's and the door's mesh whether it holds them or not.
	ASSERT_EQ(9, this->getManager().getChunkCount());
	for (int i = 0; i < this->getManager().getChunkCount(); i++)
	{
		EXPECT_EQ(3u, this->getManager().getChunkAtIndex(i).meshInsts.size());
	}

	const RenderVoxelChunk &chunk = this->getRenderChunk(Int2(0, 0));
	const RenderMeshInstance *diagonalMesh = chunk.tryGetMeshInst(diagonal + 1); // Chunk IDs follow the chunk's own air.
	ASSERT_NE(diagonalMesh, nullptr);
	const RecordingRenderBackend::BufferRecord *positions = this->backend->tryGetVertexPositionBuffer(diagonalMesh->positionBufferID);
	ASSERT_NE(positions, nullptr);
	EXPECT_EQ(12, positions->elementCount);

	ASSERT_EQ(1u, chunk.nonCombinedDrawCallEntries.size());
	const RenderVoxelNonCombinedDrawCallEntry &diagonalEntry = chunk.nonCombinedDrawCallEntries[0];
	EXPECT_EQ(Int3(1, 1, 1), diagonalEntry.voxel);
	EXPECT_EQ(diagonalMesh->indexBufferID, diagonalEntry.drawCall.indexBufferID);
	EXPECT_FALSE(this->getMaterialKey(diagonalEntry.drawCall).enableBackFaceCulling);
	const RecordingRenderBackend::BufferRecord *transform = this->backend->tryGetUniformBuffer(diagonalEntry.transformBufferID);
	ASSERT_NE(transform, nullptr);
	EXPECT_EQ(Matrix4d::translation(1.0, 1.0, 1.0), readMatrix(*transform, 0));
	ASSERT_EQ(1u, chunk.doorDrawCallsEntries.size());
}

TEST_F(RenderVoxelChunkManagerTest, TexturesAreLoadedOncePerFileAndImage)
{
	writeFlatSet(this->folder, "TILES.SET", { 41, 42 });
	SyntheticVoxelMap map(100, 3, 8);
	const int firstTile = map.addSet(DovraVoxelType::Wall, { TextureAsset("TILES.SET", 0) });
	const int secondTile = map.addSet(DovraVoxelType::Wall, { TextureAsset("TILES.SET", 1) });
	const int missing = map.addSet(DovraVoxelType::Wall, { TextureAsset("MISSING.IMG") });
	map.fill(Int3(0, 0, 0), Int3(99, 0, 7), SyntheticVoxelMap::FLOOR_SET);
	map.set(Int3(2, 1, 2), firstTile);
	map.set(Int3(70, 1, 2), secondTile);
	map.set(Int3(4, 1, 2), missing);
	const std::string log = captureStderr([&]() { this->frame(map, Double3(60.5, 1.5, 4.5), 90.0); });

	// Nine chunks hold the same texture definitions: one texture per file and image, here the floor, the two tiles,
	// and the floor replacement chasm's wall and floor.
	EXPECT_EQ(5, this->countCalls("createObjectTexture"));
	const int firstTileID = this->getManager().getTextureID(TextureAsset("TILES.SET", 0));
	const int secondTileID = this->getManager().getTextureID(TextureAsset("TILES.SET", 1));
	ASSERT_GE(firstTileID, 0);
	ASSERT_GE(secondTileID, 0);
	EXPECT_NE(firstTileID, secondTileID);
	EXPECT_EQ(std::vector<uint8_t>(64 * 64, 41), this->getTexels(firstTileID));
	EXPECT_EQ(std::vector<uint8_t>(64 * 64, 42), this->getTexels(secondTileID));
	EXPECT_EQ(-1, this->getManager().getTextureID(TextureAsset("TILES.SET"))); // No image index is another asset.

	// A file that can't be read costs its faces, not the program; it is tried again with each new chunk.
	EXPECT_EQ(9, countOccurrences(log, "Warning: Couldn't load voxel texture \"MISSING.IMG\"."));
	EXPECT_EQ(-1, this->getManager().getTextureID(TextureAsset("MISSING.IMG")));
	EXPECT_EQ(nullptr, this->getFaceEntry(Int2(0, 0), Int3(4, 1, 2), VoxelFacing3D::PositiveX));
	ASSERT_NE(nullptr, this->getFaceEntry(Int2(0, 0), Int3(2, 1, 2), VoxelFacing3D::PositiveX));
	for (const RenderDrawCall &drawCall : this->getManager().getDrawCalls())
	{
		EXPECT_GE(drawCall.materialID, 0);
		EXPECT_GE(this->getMaterialKey(drawCall).textureIDs[0], 0);
	}

	// The file appears; faces without an entry are tried again every frame.
	writeFlatImg(this->folder, "MISSING.IMG", 77);
	this->frame(map, Double3(70.5, 1.5, 4.5), 90.0);
	EXPECT_GE(this->getManager().getTextureID(TextureAsset("MISSING.IMG")), 0);
	EXPECT_NE(nullptr, this->getFaceEntry(Int2(0, 0), Int3(4, 1, 2), VoxelFacing3D::PositiveX));
}

TEST_F(RenderVoxelChunkManagerTest, ChasmFloorsAreSharedSheetsAndWallsASecondTexture)
{
	writeFlatSet(this->folder, "WATER.SET", { 60, 61, 62, 63, 64 });
	writeFlatImg(this->folder, "WALLA.IMG", 70);
	writeFlatImg(this->folder, "WALLB.IMG", 71);
	writeFlatImg(this->folder, "ODD0.IMG", 80, 8, 8);
	writeFlatImg(this->folder, "ODD1.IMG", 81, 4, 8);
	writeFlatImg(this->folder, "ODD2.IMG", 82, 8, 8);

	SyntheticVoxelMap map(16, 3, 16);
	std::vector<TextureAsset> waterFrames;
	for (int i = 0; i < 5; i++)
	{
		waterFrames.emplace_back("WATER.SET", i);
	}

	const int wetA = map.addChasmDef(DovraChasmType::Wet, TextureAsset("WALLA.IMG"), waterFrames);
	const int wetB = map.addChasmDef(DovraChasmType::Wet, TextureAsset("WALLB.IMG"), waterFrames);
	const int dry = map.addChasmDef(DovraChasmType::Dry, TextureAsset("WALLA.IMG"));
	const int odd = map.addChasmDef(DovraChasmType::Wet, TextureAsset("WALLB.IMG"),
	                                { TextureAsset("ODD0.IMG"), TextureAsset("ODD1.IMG"), TextureAsset("ODD2.IMG") });
	const int noWall = map.addChasmDef(DovraChasmType::Dry, TextureAsset("NOWALL.IMG"));
	const int wetSet = map.addChasmSet(DovraChasmType::Wet, TextureAsset("WALLA.IMG"));
	const int drySet = map.addChasmSet(DovraChasmType::Dry, TextureAsset("WALLA.IMG"));
	map.fill(Int3(0, 0, 0), Int3(15, 0, 15), SyntheticVoxelMap::FLOOR_SET);
	const Int3 chasmA(3, 0, 3), chasmB(6, 0, 3), dryChasm(9, 0, 3), oddChasm(12, 0, 3), noWallChasm(3, 0, 9);
	map.setChasm(chasmA, wetSet, wetA);
	map.setChasm(chasmB, wetSet, wetB);
	map.setChasm(dryChasm, drySet, dry);
	map.setChasm(oddChasm, wetSet, odd);
	map.setChasm(noWallChasm, drySet, noWall);
	const std::string log = captureStderr([&]() { this->frame(map, Double3(8.5, 1.5, 8.5)); });

	// Five frames of 64 x 64 stacked in one 64 x 320 sheet, shared by both chasms of that frame list.
	const std::vector<int> sheets = this->findObjectTextures(64, 320);
	ASSERT_EQ(1u, sheets.size());
	const std::vector<uint8_t> sheetTexels = this->getTexels(sheets[0]);
	for (int frame = 0; frame < 5; frame++)
	{
		EXPECT_EQ(60 + frame, sheetTexels[frame * 64 * 64]);
		EXPECT_EQ(60 + frame, sheetTexels[((frame + 1) * 64 * 64) - 1]);
	}

	struct Case
	{
		const char *name;
		Int3 voxel;
		int floorTextureID, wallTextureID;
	};

	const std::vector<int> drySheets = this->findObjectTextures(1, 1);
	ASSERT_EQ(1u, drySheets.size());
	EXPECT_EQ(std::vector<uint8_t>({ 112 }), this->getTexels(drySheets[0]));

	// The odd frame list: the frame of another size is skipped and the next one moves up.
	const std::vector<int> oddSheets = this->findObjectTextures(8, 24);
	ASSERT_EQ(1u, oddSheets.size());
	std::vector<uint8_t> expectedOddTexels(8 * 24, 0);
	std::fill(expectedOddTexels.begin(), expectedOddTexels.begin() + 64, 80);
	std::fill(expectedOddTexels.begin() + 64, expectedOddTexels.begin() + 128, 82);
	EXPECT_EQ(expectedOddTexels, this->getTexels(oddSheets[0]));
	EXPECT_EQ(1, countOccurrences(log, "Warning: Chasm texture frame \"ODD1.IMG\" is 4x8, not 8x8 like the first frame; skipped."));

	const int wallA = this->getManager().getTextureID(TextureAsset("WALLA.IMG"));
	const int wallB = this->getManager().getTextureID(TextureAsset("WALLB.IMG"));
	const Case cases[] = {
		{ "first wet chasm", chasmA, sheets[0], wallA },
		{ "second wet chasm", chasmB, sheets[0], wallB },
		{ "dry chasm", dryChasm, drySheets[0], wallA },
		{ "odd chasm", oddChasm, oddSheets[0], wallB },
	};

	for (const Case &c : cases)
	{
		SCOPED_TRACE(c.name);

		// The floor has the floor texture alone; every wall face both.
		const RenderVoxelCombinedFaceDrawCallEntry *floorEntry = this->getFaceEntry(Int2(0, 0), c.voxel, VoxelFacing3D::NegativeY);
		ASSERT_NE(floorEntry, nullptr);
		const RenderMaterialKey &floorKey = this->getMaterialKey(floorEntry->drawCall);
		EXPECT_EQ(1, floorKey.textureCount);
		EXPECT_EQ(c.floorTextureID, floorKey.textureIDs[0]);
		for (const VoxelFacing3D facing :
		     { VoxelFacing3D::PositiveX, VoxelFacing3D::NegativeX, VoxelFacing3D::PositiveZ, VoxelFacing3D::NegativeZ })
		{
			const RenderVoxelCombinedFaceDrawCallEntry *wallEntry = this->getFaceEntry(Int2(0, 0), c.voxel, facing);
			ASSERT_NE(wallEntry, nullptr);
			const RenderMaterialKey &wallKey = this->getMaterialKey(wallEntry->drawCall);
			EXPECT_EQ(2, wallKey.textureCount);
			EXPECT_EQ(c.floorTextureID, wallKey.textureIDs[0]);
			EXPECT_EQ(c.wallTextureID, wallKey.textureIDs[1]);
			EXPECT_EQ(FragmentShaderType::OpaqueScreenSpaceAnimationWithAlphaTestLayer == wallKey.fragmentShaderType, c.voxel != dryChasm);
		}
	}

	// A chasm whose wall texture can't be loaded has no key and draws nothing, until a new chunk brings a retry.
	EXPECT_EQ(nullptr, this->getFaceEntry(Int2(0, 0), noWallChasm, VoxelFacing3D::NegativeY));
	writeFlatImg(this->folder, "NOWALL.IMG", 90);
	this->frame(map, Double3(8.5, 1.5, 8.5));
	EXPECT_EQ(nullptr, this->getFaceEntry(Int2(0, 0), noWallChasm, VoxelFacing3D::NegativeY));
	this->frame(map, Double3(70.5, 1.5, 8.5));
	this->frame(map, Double3(8.5, 1.5, 8.5));
	const RenderVoxelCombinedFaceDrawCallEntry *retriedEntry = this->getFaceEntry(Int2(0, 0), noWallChasm, VoxelFacing3D::PositiveX);
	ASSERT_NE(retriedEntry, nullptr);
	EXPECT_EQ(this->getManager().getTextureID(TextureAsset("NOWALL.IMG")), this->getMaterialKey(retriedEntry->drawCall).textureIDs[1]);
}

TEST_F(RenderVoxelChunkManagerTest, CombinedFaceQuadsAreKeyedBySizeShapeAndFacing)
{
	SyntheticVoxelMap map(16, 5, 16);
	const int ceiling = map.addSet(DovraVoxelType::Ceiling, { TextureAsset("CEIL.IMG") });
	const int wall = map.addSet(DovraVoxelType::Wall, { TextureAsset("WALL.IMG") });
	map.fill(Int3(1, 0, 1), Int3(3, 0, 1), SyntheticVoxelMap::FLOOR_SET);
	map.fill(Int3(1, 4, 5), Int3(3, 4, 5), ceiling);
	map.fill(Int3(8, 0, 3), Int3(8, 3, 3), wall);
	map.fill(Int3(8, 0, 7), Int3(8, 3, 7), wall);
	this->frame(map, Double3(12.5, 2.5, 12.5));

	struct Case
	{
		const char *name;
		Int3 voxel;
		VoxelFacing3D facing;
		Int3 max;
		double maxU, maxV; // Of the quad's texture coordinates.
		double maxPositionAxis[3];
	};

	const Case cases[] = {
		// Width 3 along x; the last repeat of the texture stops just short of 3.
		{ "floor strip", Int3(1, 0, 1), VoxelFacing3D::PositiveY, Int3(3, 0, 1), 2.99997, 0.99999, { 3.0, 1.0, 1.0 } },
		// The ceiling's underside runs u along x: its scales are swapped.
		{ "ceiling strip", Int3(1, 4, 5), VoxelFacing3D::NegativeY, Int3(3, 4, 5), 2.99997, 0.99999, { 3.0, 0.0, 1.0 } },
		// Width 1 (z), height 4 (y).
		{ "wall column", Int3(8, 0, 3), VoxelFacing3D::PositiveX, Int3(8, 3, 3), 0.99999, 3.99996, { 1.0, 4.0, 1.0 } },
	};

	for (const Case &c : cases)
	{
		SCOPED_TRACE(c.name);
		const RenderVoxelCombinedFaceDrawCallEntry *entry = this->getFaceEntry(Int2(0, 0), c.voxel, c.facing);
		ASSERT_NE(entry, nullptr);
		EXPECT_EQ(c.voxel, entry->min);
		EXPECT_EQ(c.max, entry->max);

		const std::vector<double> texCoords = this->getTexCoords(entry->drawCall);
		ASSERT_EQ(8u, texCoords.size());
		double maxU = 0.0, maxV = 0.0;
		for (int i = 0; i < 4; i++)
		{
			maxU = std::max(maxU, texCoords[i * 2]);
			maxV = std::max(maxV, texCoords[(i * 2) + 1]);
		}

		EXPECT_DOUBLE_EQ(c.maxU, maxU);
		EXPECT_DOUBLE_EQ(c.maxV, maxV);

		const RecordingRenderBackend::BufferRecord *positions = this->backend->tryGetVertexPositionBuffer(entry->drawCall.positionBufferID);
		ASSERT_NE(positions, nullptr);
		const std::vector<double> positionValues = readDoubles(*positions);
		ASSERT_EQ(12u, positionValues.size());
		for (int axis = 0; axis < 3; axis++)
		{
			double maxValue = 0.0;
			for (int i = 0; i < 4; i++)
			{
				maxValue = std::max(maxValue, positionValues[(i * 3) + axis]);
			}

			EXPECT_EQ(c.maxPositionAxis[axis], maxValue) << "axis " << axis;
		}
	}

	// Two wall columns of the same size share one quad; every other facing of theirs is a quad of its own size.
	const RenderVoxelCombinedFaceDrawCallEntry *first = this->getFaceEntry(Int2(0, 0), Int3(8, 0, 3), VoxelFacing3D::PositiveX);
	const RenderVoxelCombinedFaceDrawCallEntry *second = this->getFaceEntry(Int2(0, 0), Int3(8, 0, 7), VoxelFacing3D::PositiveX);
	ASSERT_NE(second, nullptr);
	EXPECT_EQ(first->drawCall.positionBufferID, second->drawCall.positionBufferID);
	EXPECT_EQ(first->drawCall.texCoordBufferID, second->drawCall.texCoordBufferID);
	EXPECT_NE(first->transformIndex, second->transformIndex);
	EXPECT_EQ(first->drawCall.materialID, second->drawCall.materialID);
	const RenderVoxelCombinedFaceDrawCallEntry *otherFacing = this->getFaceEntry(Int2(0, 0), Int3(8, 0, 7), VoxelFacing3D::NegativeX);
	ASSERT_NE(otherFacing, nullptr);
	EXPECT_NE(first->drawCall.positionBufferID, otherFacing->drawCall.positionBufferID);
}

TEST_F(RenderVoxelChunkManagerTest, FadesAndEmissiveChasmsAreLitPerMesh)
{
	writeFlatSet(this->folder, "LAVA.SET", { 100, 101 });
	SyntheticVoxelMap map(16, 3, 16);
	const int diagonal = map.addSet(DovraVoxelType::Diagonal, { TextureAsset("DIAG.IMG") });
	const int lavaSet = map.addChasmSet(DovraChasmType::Lava, TextureAsset("WALL.IMG"));
	const int lava =
	    map.addChasmDef(DovraChasmType::Lava, TextureAsset("WALL.IMG"), { TextureAsset("LAVA.SET", 0), TextureAsset("LAVA.SET", 1) });
	map.fill(Int3(0, 0, 0), Int3(15, 0, 15), SyntheticVoxelMap::FLOOR_SET);
	map.set(Int3(5, 1, 9), diagonal);
	map.setChasm(Int3(8, 0, 9), lavaSet, lava);
	map.setFloorReplacement(lavaSet, lava);
	this->frame(map, Double3(8.5, 1.5, 2.5));

	// The lava is lit by its shared instance, the floor per pixel.
	const RenderVoxelCombinedFaceDrawCallEntry *lavaEntry = this->getFaceEntry(Int2(0, 0), Int3(8, 0, 9), VoxelFacing3D::NegativeY);
	ASSERT_NE(lavaEntry, nullptr);
	const int lavaInstanceID = lavaEntry->drawCall.materialInstanceID;
	ASSERT_GE(lavaInstanceID, 0);
	EXPECT_EQ(RenderLightingType::PerMesh, this->getMaterialKey(lavaEntry->drawCall).lightingType);
	EXPECT_EQ(1.0, this->getMeshLightPercent(lavaInstanceID));
	const RenderVoxelCombinedFaceDrawCallEntry *floorEntry = this->getFaceEntry(Int2(0, 0), Int3(0, 0, 0), VoxelFacing3D::PositiveY);
	ASSERT_NE(floorEntry, nullptr);
	EXPECT_EQ(RenderLightingType::PerPixel, this->getMaterialKey(floorEntry->drawCall).lightingType);
	EXPECT_EQ(-1, floorEntry->drawCall.materialInstanceID);

	// A diagonal a quarter faded is drawn at three quarters of the light; a floor fading away is one combined face
	// of its own at its fade.
	VoxelChunk &voxelChunk = this->getVoxelChunk(Int2(0, 0));
	VoxelFadeAnimationInstance diagonalFade;
	diagonalFade.init(5, 1, 9, 0.0, 0.25);
	voxelChunk.addFadeAnimInst(std::move(diagonalFade));
	VoxelFadeAnimationInstance floorFade;
	floorFade.init(2, 0, 9, 0.0, 0.5);
	voxelChunk.addFadeAnimInst(std::move(floorFade));
	this->frame(map, Double3(8.5, 1.5, 2.5));

	const RenderVoxelChunk &renderChunk = this->getRenderChunk(Int2(0, 0));
	ASSERT_EQ(1u, renderChunk.nonCombinedDrawCallEntries.size());
	const RenderDrawCall &diagonalDraw = renderChunk.nonCombinedDrawCallEntries[0].drawCall;
	EXPECT_EQ(RenderLightingType::PerMesh, this->getMaterialKey(diagonalDraw).lightingType);
	EXPECT_EQ(0.75, this->getMeshLightPercent(diagonalDraw.materialInstanceID));
	const RenderVoxelCombinedFaceDrawCallEntry *fadingFloor = this->getFaceEntry(Int2(0, 0), Int3(2, 0, 9), VoxelFacing3D::PositiveY);
	ASSERT_NE(fadingFloor, nullptr);
	EXPECT_EQ(fadingFloor->min, fadingFloor->max);
	EXPECT_EQ(RenderLightingType::PerMesh, this->getMaterialKey(fadingFloor->drawCall).lightingType);
	EXPECT_EQ(0.5, this->getMeshLightPercent(fadingFloor->drawCall.materialInstanceID));
	EXPECT_EQ(2u, renderChunk.fadeMaterialInstEntries.size());

	// Fully faded: the diagonal is gone and the floor becomes lava, which glows at once though its fade is still
	// listed this frame; the fade instances are freed.
	voxelChunk.getFadeAnimInst(0).percentFaded = 1.0;
	voxelChunk.getFadeAnimInst(1).percentFaded = 1.0;
	const int instancesBefore = this->backend->getCount(Kind::MaterialInstance);
	this->frame(map, Double3(8.5, 1.5, 2.5));
	EXPECT_TRUE(renderChunk.nonCombinedDrawCallEntries.empty());
	EXPECT_TRUE(renderChunk.fadeMaterialInstEntries.empty());
	EXPECT_EQ(instancesBefore - 2, this->backend->getCount(Kind::MaterialInstance));
	const RenderVoxelCombinedFaceDrawCallEntry *newLava = this->getFaceEntry(Int2(0, 0), Int3(2, 0, 9), VoxelFacing3D::NegativeY);
	ASSERT_NE(newLava, nullptr);
	EXPECT_EQ(lavaInstanceID, newLava->drawCall.materialInstanceID);
	EXPECT_EQ(RenderLightingType::PerMesh, this->getMaterialKey(newLava->drawCall).lightingType);
}

TEST_F(RenderVoxelChunkManagerTest, CrossingAChunkBorderRewritesEveryMatrix)
{
	SyntheticVoxelMap map(100, 3, 8);
	const int wall = map.addSet(DovraVoxelType::Wall, { TextureAsset("WALL.IMG") });
	const int diagonal = map.addSet(DovraVoxelType::Diagonal, { TextureAsset("DIAG.IMG") });
	map.fill(Int3(0, 0, 0), Int3(99, 0, 7), SyntheticVoxelMap::FLOOR_SET);
	map.fill(Int3(10, 1, 2), Int3(80, 1, 2), wall);
	map.set(Int3(70, 1, 5), diagonal);
	this->frame(map, Double3(60.5, 1.5, 4.5), 90.0);

	// Standing still: nothing changed, nothing is uploaded.
	this->backend->clearCalls();
	this->frame(map, Double3(61.5, 1.5, 4.5), 90.0);
	EXPECT_EQ(0, this->countCalls("lockUniformBuffer"));

	// One voxel starts fading: its chunk's heap is uploaded, no other.
	VoxelFadeAnimationInstance fade;
	fade.init(20, 1, 2, 0.0, 0.5);
	this->getVoxelChunk(Int2(0, 0)).addFadeAnimInst(std::move(fade));
	this->backend->clearCalls();
	this->frame(map, Double3(62.5, 1.5, 4.5), 90.0);
	const int heapID = this->getRenderChunk(Int2(0, 0)).transformHeap.uniformBufferID;
	EXPECT_EQ(1, this->countCalls("lockUniformBuffer "));
	EXPECT_EQ(1, this->countCalls("lockUniformBuffer " + std::to_string(heapID)));

	// Into chunk (1, 0): every matrix of every chunk is relative to the new origin.
	this->backend->clearCalls();
	this->frame(map, Double3(65.5, 1.5, 4.5), 90.0);
	const Double3 origin(64.0, 0.0, 0.0);
	int checkedCount = 0;
	for (int i = 0; i < this->getManager().getChunkCount(); i++)
	{
		const RenderVoxelChunk &chunk = this->getManager().getChunkAtIndex(i);
		const RecordingRenderBackend::BufferRecord *heap = this->backend->tryGetUniformBuffer(chunk.transformHeap.uniformBufferID);
		ASSERT_NE(heap, nullptr);
		for (const RenderVoxelCombinedFaceDrawCallEntry &entry : chunk.combinedFaceDrawCallEntries)
		{
			if (entry.transformIndex >= 0)
			{
				const Matrix4d expected = RenderVoxelChunkManager::makeVoxelTranslation(chunk.getPosition(), entry.min, 1.0, origin);
				EXPECT_EQ(expected, readMatrix(*heap, entry.transformIndex));
				checkedCount++;
			}
		}

		for (const RenderVoxelNonCombinedDrawCallEntry &entry : chunk.nonCombinedDrawCallEntries)
		{
			const RecordingRenderBackend::BufferRecord *transform = this->backend->tryGetUniformBuffer(entry.transformBufferID);
			ASSERT_NE(transform, nullptr);
			EXPECT_EQ(Matrix4d::translation(6.0, 1.0, 5.0), readMatrix(*transform, 0));
			checkedCount++;
		}
	}

	EXPECT_GT(checkedCount, 10);
}

TEST_F(RenderVoxelChunkManagerTest, AFaceSeenOnlyInItsLastColumnIsDrawnOnce)
{
	SyntheticVoxelMap map(64, 3, 16);
	map.fill(Int3(0, 0, 10), Int3(63, 0, 10), SyntheticVoxelMap::FLOOR_SET);

	// Looking along +X from inside the strip's last column: every other column is behind the eye.
	this->frame(map, Double3(63.2, 1.5, 10.5), 90.0);
	const VoxelFrustumCullingChunk &culling = this->scene.sceneManager.voxelFrustumCullingChunkManager.getChunkAtPosition(Int2(0, 0));
	ASSERT_TRUE(culling.isLeafVisible(63, 10));
	ASSERT_FALSE(culling.isLeafVisible(62, 10));
	ASSERT_FALSE(culling.isLeafVisible(0, 10));

	const RenderVoxelCombinedFaceDrawCallEntry *top = this->getFaceEntry(Int2(0, 0), Int3(0, 0, 10), VoxelFacing3D::PositiveY);
	ASSERT_NE(top, nullptr);
	EXPECT_EQ(Int3(63, 0, 10), top->max);
	const Span<const RenderDrawCall> drawCalls = this->getManager().getDrawCalls();
	EXPECT_EQ(1, std::count_if(drawCalls.begin(), drawCalls.end(),
	                           [top](const RenderDrawCall &drawCall) {
		                           return (drawCall.transformBufferID == top->drawCall.transformBufferID) &&
		                                  (drawCall.transformIndex == top->transformIndex);
	                           }));

	// From the next chunk on, the strip's chunk is behind the eye: none of it is drawn.
	this->frame(map, Double3(64.5, 1.5, 10.5), 90.0);
	const Span<const RenderDrawCall> laterDrawCalls = this->getManager().getDrawCalls();
	EXPECT_GT(laterDrawCalls.getCount(), 0);
	EXPECT_EQ(0, std::count_if(laterDrawCalls.begin(), laterDrawCalls.end(),
	                           [top](const RenderDrawCall &drawCall)
	                           { return drawCall.transformBufferID == top->drawCall.transformBufferID; }));
}

TEST_F(RenderVoxelChunkManagerTest, CreatesAndFreesBalance)
{
	Room room;
	const int diagonal = room.map.addSet(DovraVoxelType::Diagonal, { TextureAsset("DIAG.IMG") });
	const int door =
	    room.map.addSet(DovraVoxelType::Door, { TextureAsset("DOOR.IMG") }, { FragmentShaderType::AlphaTestedWithVariableTexCoordUMin });
	room.map.set(Int3(4, 1, 4), diagonal);
	room.map.setDoor(Int3(6, 1, 4), door, room.map.addDoorDef(DovraDoorType::Sliding));
	this->frame(room.map, Double3(8.5, 1.5, 8.5), 180.0);

	VoxelChunk &voxelChunk = this->getVoxelChunk(Int2(0, 0));
	VoxelDoorAnimationInstance doorAnim;
	doorAnim.init(6, 1, 4, 0.0, 0.5, VoxelDoorAnimationInstance::StateType::Opening);
	voxelChunk.addDoorAnimInst(std::move(doorAnim));
	VoxelFadeAnimationInstance fade;
	fade.init(4, 1, 4, 0.0, 0.5);
	voxelChunk.addFadeAnimInst(std::move(fade));
	this->frame(room.map, Double3(8.5, 1.5, 8.5), 180.0);
	const RenderVoxelChunk &renderChunk = this->getRenderChunk(Int2(0, 0));
	ASSERT_EQ(1u, renderChunk.doorMaterialInstEntries.size());
	ASSERT_EQ(1u, renderChunk.fadeMaterialInstEntries.size());
	this->frame(room.map, Double3(70.5, 1.5, 8.5), 180.0);

	// After the scene, only what init made is left; after shutdown nothing.
	this->scene.unloadScene(*this->renderer);
	for (int kind = 0; kind < RecordingRenderBackend::RESOURCE_KIND_COUNT; kind++)
	{
		const Kind resourceKind = static_cast<Kind>(kind);
		const bool madeByInit = (resourceKind == Kind::IndexBuffer) || (resourceKind == Kind::MaterialInstance);
		EXPECT_EQ(madeByInit ? 1 : 0, this->backend->getCount(resourceKind)) << "kind " << kind;
	}

	EXPECT_EQ(0, this->getManager().getChunkCount());
	EXPECT_EQ(0, this->getManager().getDrawCalls().getCount());

	// The next scene starts from there.
	this->frame(room.map, Double3(8.5, 1.5, 8.5), 180.0);
	EXPECT_EQ(1u, this->getRenderChunk(Int2(0, 0)).doorDrawCallsEntries.size());
	EXPECT_GT(this->getManager().getDrawCalls().getCount(), 0);

	this->getManager().shutdown(*this->renderer);
	for (int kind = 0; kind < RecordingRenderBackend::RESOURCE_KIND_COUNT; kind++)
	{
		EXPECT_EQ(0, this->backend->getCount(static_cast<Kind>(kind))) << "kind " << kind;
	}

	EXPECT_EQ(0, countOccurrences(captureStderr([&]() { this->getManager().shutdown(*this->renderer); }), "Invalid key"));
}
