#include <cstdint>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "RenderVoxelTestScene.h"
#include "RenderingTestUtils.h"

#include "Assets/BinaryAssetLibrary.h"
#include "Assets/ExeData.h"
#include "Entities/EntityDefinitionLibrary.h"
#include "Math/DovraRandom.h"
#include "Rendering/RenderVoxelChunkManager.h"
#include "Voxels/DovraVoxelType.h"
#include "Voxels/VoxelFaceCombineChunk.h"
#include "World/MapDefinition.h"
#include "World/MapGenerationInteriorInfo.h"
#include "World/MapGenerationLibraries.h"
#include "kit/GameTables.h"
#include "kit/InfWriter.h"
#include "kit/LevelLayerKit.h"
#include "kit/MifWriter.h"

using namespace RenderVoxelTest;
using RenderingTest::captureStderr;

namespace
{
	constexpr int LEVEL_SIZE = 16;

	// Texture list: 0 CEIL, 1 FLOOR, 2 WALL, 3 DRY (dry chasm walls), 4 WET (wet chasm walls), 5 DOOR, 6 DIAG.
	const std::vector<std::string> LEVEL_INF_LINES = { "*CEILING", "CEIL.IMG",  "FLOOR.IMG", "@WALLS",   "WALL.IMG", "*DRYCHASM",
		                                               "DRY.IMG",  "*WETCHASM", "WET.IMG",   "DOOR.IMG", "DIAG.IMG" };

	constexpr uint16_t FLOOR = 0x0100;
	constexpr uint16_t DRY_CHASM = 0x0C00;
	constexpr uint16_t WET_CHASM = 0x0D00;
	constexpr uint16_t WALL = 0x0303;
	constexpr uint16_t SWINGING_DOOR = 0xB006;
	constexpr uint16_t DIAGONAL = 0xD007;

	// A file cell (x, y) is level voxel (y, 1, x) of its storey.
	const Int3 DOOR_VOXEL(8, 1, 4);
	const Int3 DIAGONAL_VOXEL(8, 1, 6);
	const Int3 DRY_CHASM_VOXEL(8, 0, 8);
	const Int3 WET_CHASM_VOXEL(10, 0, 8);

	// One level of 16 x 16: floor, border walls, a swinging door, a diagonal, a dry and a wet chasm.
	std::vector<uint8_t> writeLevelMif()
	{
		std::vector<uint16_t> flor, map1;
		for (int y = 0; y < LEVEL_SIZE; y++)
		{
			for (int x = 0; x < LEVEL_SIZE; x++)
			{
				const Int3 voxel(y, 1, x);
				const bool isBorder = (x == 0) || (y == 0) || (x == (LEVEL_SIZE - 1)) || (y == (LEVEL_SIZE - 1));
				flor.push_back((voxel.x == DRY_CHASM_VOXEL.x) && (voxel.z == DRY_CHASM_VOXEL.z)   ? DRY_CHASM
				               : (voxel.x == WET_CHASM_VOXEL.x) && (voxel.z == WET_CHASM_VOXEL.z) ? WET_CHASM
				                                                                                  : FLOOR);
				map1.push_back(isBorder ? WALL : (voxel == DOOR_VOXEL) ? SWINGING_DOOR : (voxel == DIAGONAL_VOXEL) ? DIAGONAL : 0);
			}
		}

		TestKit::MifWriter::Level level;
		level.addText("INFO", "LEVEL.INF");
		level.addLayer("FLOR", flor);
		level.addLayer("MAP1", map1);
		TestKit::MifWriter writer(LEVEL_SIZE, LEVEL_SIZE);
		writer.addLevel(level);
		return writer.build();
	}

	// A level read by the engine's own readers and generator from kit-written files, drawn over the recording backend.
	class RenderVoxelChunkManagerLevelTest : public RenderVoxelTestScene
	{
	protected:
		ExeData exeData;
		MapDefinition mapDef;

		void SetUp() override
		{
			RenderVoxelTestScene::SetUp();
			TestKit::initShippedMeshLibrary();
			const std::pair<const char *, uint8_t> textures[] = { { "CEIL.IMG", 30 }, { "FLOOR.IMG", 10 }, { "WALL.IMG", 20 },
				                                                  { "DRY.IMG", 60 },  { "WET.IMG", 61 },   { "DOOR.IMG", 50 },
				                                                  { "DIAG.IMG", 40 } };
			for (const auto &[name, paletteIndex] : textures)
			{
				writeFlatImg(this->folder, name, paletteIndex);
			}

			std::vector<std::vector<uint8_t>> waterScreens;
			for (uint8_t frame = 0; frame < 3; frame++)
			{
				waterScreens.emplace_back(320 * 100, static_cast<uint8_t>(100 + frame));
			}

			this->folder.writeFile("WATERANI.RCI", TestKit::RawTileWriter::writeRci(waterScreens));
			this->folder.writeFile("LEVEL.MIF", writeLevelMif());
			const std::string infText = TestKit::InfWriter::writePlain(LEVEL_INF_LINES);
			this->folder.writeFile("LEVEL.INF", std::vector<uint8_t>(infText.begin(), infText.end()));

			MapGenerationLibraries libraries;
			libraries.charClassLibrary = &TestKit::getCharacterClassLibrary();
			libraries.entityDefLibrary = &EntityDefinitionLibrary::getInstance();
			libraries.binaryAssetLibrary = &BinaryAssetLibrary::getInstance();
			libraries.exeData = &this->exeData;
			libraries.npcNameGenerator = [](int, bool, DovraRandom &) { return std::string("Name"); };

			MapGenerationInteriorInfo info;
			info.type = MapGenerationInteriorType::Prefab;
			info.prefab.init("LEVEL.MIF", DovraInteriorType::House, std::nullopt, "A House", std::nullopt);
			bool isBuilt = false;
			const std::string log = captureStderr([&]() { isBuilt = this->mapDef.initInterior(info, this->textureManager, libraries); });
			ASSERT_TRUE(isBuilt) << log;
		}

		// The material key of the combined face covering the voxel's face; null when it has none.
		const RenderMaterialKey *findFaceKey(const Int3 &voxel, VoxelFacing3D facing)
		{
			const SceneManager &sceneManager = this->scene.sceneManager;
			const int faceCombineResultID = sceneManager.voxelFaceCombineChunkManager.getChunkAtPosition(Int2(0, 0))
			                                    .getCombinedFaceID(voxel.x, voxel.y, voxel.z, facing);
			const RenderVoxelChunk &renderChunk = sceneManager.renderVoxelChunkManager.getChunkAtPosition(Int2(0, 0));
			const RenderVoxelCombinedFaceDrawCallEntry *entry = renderChunk.tryGetCombinedFaceDrawCallEntry(faceCombineResultID);
			return (entry != nullptr) ? &this->getMaterialKey(entry->drawCall) : nullptr;
		}
	};
} // namespace

TEST_F(RenderVoxelChunkManagerLevelTest, AGeneratedLevelIsDrawnFromItsOwnFiles)
{
	this->scene.frame(this->mapDef, 0, Double3(8.5, 1.5, 1.5), 0.0, 0.0, this->textureManager, *this->renderer);

	// Only the door and the diagonal have meshes of their own; walls, floors and chasms are combined faces.
	const RenderVoxelChunk &chunk = this->getManager().getChunkAtPosition(Int2(0, 0));
	const VoxelChunk &voxelChunk = this->getVoxelChunk(Int2(0, 0));
	ASSERT_EQ(3u, chunk.meshInsts.size());
	for (const Int3 &voxel : { DOOR_VOXEL, DIAGONAL_VOXEL })
	{
		EXPECT_NE(nullptr, chunk.tryGetMeshInst(voxelChunk.getShapeDefID(voxel.x, voxel.y, voxel.z)));
	}

	ASSERT_EQ(1u, chunk.doorDrawCallsEntries.size());
	EXPECT_EQ(DOOR_VOXEL, chunk.doorDrawCallsEntries[0].voxel);
	EXPECT_EQ(DovraDoorType::Swinging, chunk.doorDrawCallsEntries[0].doorType);
	ASSERT_EQ(1u, chunk.nonCombinedDrawCallEntries.size());
	EXPECT_EQ(DIAGONAL_VOXEL, chunk.nonCombinedDrawCallEntries[0].voxel);

	struct Case
	{
		const char *name;
		Int3 voxel;
		VoxelFacing3D facing;
		const char *textureName; // Of the first texture.
		int textureCount;
	};

	const Case cases[] = {
		{ "wall", Int3(8, 1, 0), VoxelFacing3D::PositiveZ, "WALL.IMG", 1 },
		{ "floor", Int3(8, 0, 2), VoxelFacing3D::PositiveY, "FLOOR.IMG", 1 },
		{ "ceiling", Int3(8, 2, 2), VoxelFacing3D::NegativeY, "CEIL.IMG", 1 },
	};

	for (const Case &c : cases)
	{
		SCOPED_TRACE(c.name);
		const RenderMaterialKey *key = this->findFaceKey(c.voxel, c.facing);
		ASSERT_NE(key, nullptr);
		EXPECT_EQ(c.textureCount, key->textureCount);
		EXPECT_EQ(this->getManager().getTextureID(TextureAsset(c.textureName)), key->textureIDs[0]);
		EXPECT_GE(key->textureIDs[0], 0);
	}

	// The chasms' floors: the dry one a 1 x 1 colour, the wet one a sheet of the three animation screens; their
	// sides add the wall texture of their kind.
	const RenderMaterialKey *dryFloor = this->findFaceKey(DRY_CHASM_VOXEL, VoxelFacing3D::NegativeY);
	const RenderMaterialKey *dryWall = this->findFaceKey(DRY_CHASM_VOXEL, VoxelFacing3D::PositiveX);
	const RenderMaterialKey *wetFloor = this->findFaceKey(WET_CHASM_VOXEL, VoxelFacing3D::NegativeY);
	const RenderMaterialKey *wetWall = this->findFaceKey(WET_CHASM_VOXEL, VoxelFacing3D::NegativeX);
	ASSERT_TRUE((dryFloor != nullptr) && (dryWall != nullptr) && (wetFloor != nullptr) && (wetWall != nullptr));
	const RecordingRenderBackend::TextureRecord *drySheet = this->backend->tryGetObjectTexture(dryFloor->textureIDs[0]);
	const RecordingRenderBackend::TextureRecord *wetSheet = this->backend->tryGetObjectTexture(wetFloor->textureIDs[0]);
	ASSERT_TRUE((drySheet != nullptr) && (wetSheet != nullptr));
	EXPECT_EQ(1, drySheet->width * drySheet->height);
	EXPECT_EQ(320, wetSheet->width);
	EXPECT_EQ(300, wetSheet->height);
	EXPECT_EQ(std::byte { 102 }, wetSheet->texels.back());
	EXPECT_EQ(1, dryFloor->textureCount);
	EXPECT_EQ(1, wetFloor->textureCount);
	EXPECT_EQ(2, dryWall->textureCount);
	EXPECT_EQ(2, wetWall->textureCount);
	EXPECT_EQ(dryFloor->textureIDs[0], dryWall->textureIDs[0]);
	EXPECT_EQ(wetFloor->textureIDs[0], wetWall->textureIDs[0]);
	EXPECT_EQ(this->getManager().getTextureID(TextureAsset("DRY.IMG")), dryWall->textureIDs[1]);
	EXPECT_EQ(this->getManager().getTextureID(TextureAsset("WET.IMG")), wetWall->textureIDs[1]);

	// The door and the diagonal ahead are drawn with their own textures.
	EXPECT_FALSE(this->getDrawCallsWithTexture(this->getManager().getTextureID(TextureAsset("DOOR.IMG"))).empty());
	EXPECT_EQ(1u, this->getDrawCallsWithTexture(this->getManager().getTextureID(TextureAsset("DIAG.IMG"))).size());
}
