#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "Assets/BinaryAssetLibrary.h"
#include "Assets/ExeData.h"
#include "Assets/TextureManager.h"
#include "Math/Constants.h"
#include "Entities/EntityDefinitionLibrary.h"
#include "World/LevelDefinition.h"
#include "World/LevelInfoDefinition.h"
#include "World/MapGenerationLayers.h"
#include "WorldMap/LocationDungeonDefinition.h"
#include "kit/CityGenerationNames.h"
#include "kit/GameFolder.h"
#include "kit/GameTables.h"
#include "kit/ImgWriter.h"
#include "kit/LevelLayerKit.h"
#include "kit/RawTileWriter.h"

#include "WorldTestUtils.h"

using WorldTest::captureStderr;

namespace
{
	// Voxel textures: 0 T0 (ceiling), 1 T1, 2 DRY, 3 WET, 4 LAVA, 5 W5, 6 SIDE (*BOXSIDE 2), 7 CAP (*BOXCAP 0), 8 TAVERN (*MENU 1),
	// 9 GATE (*MENU 7), 10 UP (*LEVELUP and *MENU 3), 11 DOWN (*LEVELDOWN), 12 EXIT (*MENU 0), 13 NOWHERE (*MENU 10), 14 to 44 padding,
	// 45 CAP45. Flats: 0 DECO, 1 NOFILE (no image), 2 to 36 PAD, 37 DOOR (*ITEM 15).
	std::vector<std::string> makeInfLines(const std::string &ceilingLine, bool withChasms)
	{
		std::vector<std::string> lines = { "@FLOORS", ceilingLine, "T0.IMG", "T1.IMG", "@WALLS" };
		const std::vector<std::string> chasmLines = withChasms ?
			std::vector<std::string> { "*DRYCHASM", "DRY.IMG", "*WETCHASM", "WET.IMG", "*LAVACHASM", "LAVA.IMG" } :
			std::vector<std::string> { "DRY.IMG", "WET.IMG", "LAVA.IMG" };
		lines.insert(lines.end(), chasmLines.begin(), chasmLines.end());
		const std::vector<std::string> wallLines = { "W5.IMG", "*BOXSIDE 2", "SIDE.IMG", "*BOXCAP 0", "CAP.IMG", "*MENU 1", "TAVERN.IMG",
			"*MENU 7", "GATE.IMG", "*MENU 3", "*LEVELUP", "UP.IMG", "*LEVELDOWN", "DOWN.IMG", "*MENU 0", "EXIT.IMG", "*MENU 10", "NOWHERE.IMG" };
		lines.insert(lines.end(), wallLines.begin(), wallLines.end());
		for (int i = 14; i < 45; i++)
		{
			lines.push_back("P" + std::to_string(i) + ".IMG");
		}

		lines.push_back("CAP45.IMG");
		lines.insert(lines.end(), { "@FLATS", "DECO.IMG", "NOFILE.IMG" });
		for (int i = 2; i < 37; i++)
		{
			lines.push_back("PAD.IMG");
		}

		lines.insert(lines.end(), { "*ITEM 15", "DOOR.IMG", "@SOUND", "close.voc 5", "open.voc 6", "slide.voc 14", "lift.voc 15" });
		return lines;
	}

	class LayerFixture
	{
	public:
		TestKit::GameFolder folder;
		TextureManager textureManager;
		ExeData exeData;
		EntityDefinitionLibrary entityDefLibrary;
		INFFile inf;
		LevelDefinition levelDef;
		LevelInfoDefinition levelInfoDef;
		MapGeneration::VoxelMappingCache floorMappings, map1Mappings, map2Mappings;
		MapGeneration::EntityMappingCache entityMappings;
		MapGeneration::ChasmMappingCache chasmMappings;
		MapGeneration::TransitionMappingCache transitionMappings;
		MapGeneration::DoorMappingCache doorMappings;
		LocationDungeonDefinition dungeonDef;

		explicit LayerFixture(const std::string &ceilingLine = "*CEILING 128 256", bool withChasms = true)
		{
			TestKit::initShippedMeshLibrary();
			for (const char *name : { "DECO.IMG", "PAD.IMG", "DOOR.IMG" })
			{
				TestKit::ImgWriter::Image image;
				image.width = 32;
				image.height = 32;
				image.pixels.assign(32 * 32, 1);
				this->folder.writeFile(name, TestKit::ImgWriter::write(image));
			}

			const std::vector<uint8_t> screen(320 * 100, 7);
			this->folder.writeFile("WATERANI.RCI", TestKit::RawTileWriter::writeRci({ screen, screen }));
			this->folder.writeFile("LAVAANI.RCI", TestKit::RawTileWriter::writeRci({ screen, screen, screen }));

			// Box y offsets (interior, city, wild) and heights (interior, city).
			auto &boxArrays = this->exeData.raisedPlatforms.boxArrays;
			boxArrays[1] = 16;
			boxArrays[9] = 24;
			boxArrays[17] = 32;
			boxArrays[24] = 64;
			boxArrays[25] = 0;
			boxArrays[40] = 48;
			TestKit::plantMenuMifPrefixes(this->exeData.locations);
			this->dungeonDef.seed = 77;

			this->inf = TestKit::makeInf(makeInfLines(ceilingLine, withChasms));
			this->levelDef.init(8, 5, 8);
			this->levelInfoDef.init(this->inf.getCeiling().height / 128.0);
		}

		std::string readFlor(int width, int depth, const std::vector<uint16_t> &values, MapType mapType = MapType::Interior)
		{
			const TestKit::MifLayers mif(width, depth, values, {});
			return captureStderr([&]()
			{
				MapGeneration::readDovraFLOR(mif.getLevel().getFLOR(), mapType, DovraInteriorType::Dungeon, std::nullopt, this->inf,
					TestKit::getCharacterClassLibrary(), this->entityDefLibrary, BinaryAssetLibrary::getInstance(), this->exeData,
					this->textureManager, &this->levelDef, &this->levelInfoDef, &this->floorMappings, &this->entityMappings,
					&this->chasmMappings);
			});
		}

		std::string readMap1(int width, int depth, const std::vector<uint16_t> &values, MapType mapType = MapType::Interior)
		{
			const TestKit::MifLayers mif(width, depth, {}, values);
			const bool isInterior = mapType == MapType::Interior;
			const std::optional<DovraInteriorType> interiorType = isInterior ? std::optional<DovraInteriorType>(DovraInteriorType::Dungeon) : std::nullopt;
			const std::optional<uint32_t> rulerSeed = isInterior ? std::nullopt : std::optional<uint32_t>(0x12345678);
			const std::optional<bool> flag = isInterior ? std::nullopt : std::optional<bool>(false);
			const std::optional<DovraCityType> cityType = isInterior ? std::nullopt : std::optional<DovraCityType>(DovraCityType::Town);
			const LocationDungeonDefinition *dungeon = (mapType == MapType::Wilderness) ? &this->dungeonDef : nullptr;
			return captureStderr([&]()
			{
				MapGeneration::readDovraMAP1(mif.getLevel().getMAP1(), mapType, interiorType, rulerSeed, flag, flag, cityType, dungeon, flag,
					this->inf, TestKit::getCharacterClassLibrary(), this->entityDefLibrary, BinaryAssetLibrary::getInstance(),
					this->exeData, this->textureManager, &this->levelDef, &this->levelInfoDef, &this->map1Mappings, &this->entityMappings,
					&this->transitionMappings, &this->doorMappings);
			});
		}

		std::string readMap2(int width, int depth, const std::vector<uint16_t> &values)
		{
			const TestKit::MifLayers mif(width, depth, {}, {}, values);
			return captureStderr([&]()
			{
				MapGeneration::readDovraMAP2(mif.getLevel().getMAP2(), this->inf, &this->levelDef, &this->levelInfoDef, &this->map2Mappings);
			});
		}

		const VoxelShapeDefinition &shapeAt(int x, int y, int z) const
		{
			return this->levelInfoDef.getVoxelShapeDef(this->levelDef.getVoxelShapeID(x, y, z));
		}

		const VoxelTraitsDefinition &traitsAt(int x, int y, int z) const
		{
			return this->levelInfoDef.getVoxelTraitsDef(this->levelDef.getVoxelTraitsID(x, y, z));
		}

		const VoxelShadingDefinition &shadingAt(int x, int y, int z) const
		{
			return this->levelInfoDef.getVoxelShadingDef(this->levelDef.getVoxelShadingID(x, y, z));
		}

		// The voxel's texture file names in slot order.
		std::vector<std::string> texturesAt(int x, int y, int z) const
		{
			const VoxelTextureDefinition &textureDef = this->levelInfoDef.getVoxelTextureDef(this->levelDef.getVoxelTextureID(x, y, z));
			std::vector<std::string> names;
			for (int i = 0; i < textureDef.textureCount; i++)
			{
				names.push_back(textureDef.getTextureAsset(i).filename);
			}

			return names;
		}

		std::vector<FragmentShaderType> shadersAt(int x, int y, int z) const
		{
			const VoxelShadingDefinition &shadingDef = this->shadingAt(x, y, z);
			return std::vector<FragmentShaderType>(shadingDef.fragmentShaderTypes.begin(),
				shadingDef.fragmentShaderTypes.begin() + shadingDef.fragmentShaderCount);
		}

		// The chasm definition placed at the voxel, if any.
		std::optional<int> chasmAt(const Int3 &voxel) const
		{
			for (const LevelChasmPlacementDefinition &placement : this->levelDef.getChasmPlacements())
			{
				for (const Int3 &placed : placement.voxels)
				{
					if (placed == voxel)
					{
						return placement.id;
					}
				}
			}

			return std::nullopt;
		}

		template<typename Placements>
		static std::optional<int> findPlacement(const Placements &placements, const Int3 &voxel)
		{
			for (const auto &placement : placements)
			{
				for (const Int3 &placed : placement.voxels)
				{
					if (placed == voxel)
					{
						return placement.id;
					}
				}
			}

			return std::nullopt;
		}
	};

	using FST = FragmentShaderType;
}

TEST(MapGenerationLayersTest, FlorFloorsChasmsAndFlats)
{
	LayerFixture fixture;
	// Rows of 4: the file's rows become the level's X.
	const std::string log = fixture.readFlor(4, 2, { 0x0000, 0x0C00, 0x0D05, 0x0E00, 0x0D05, 0x0101, 0x0C02, 0x0C00 });

	// Plain floor.
	EXPECT_EQ(DovraVoxelType::Floor, fixture.traitsAt(0, 0, 0).type);
	EXPECT_FALSE(fixture.traitsAt(0, 0, 0).floor.isWildWallColored);
	EXPECT_EQ(std::vector<std::string>({ "T0.IMG" }), fixture.texturesAt(0, 0, 0));
	EXPECT_EQ(std::vector<FST>({ FST::Opaque }), fixture.shadersAt(0, 0, 0));
	EXPECT_EQ(0, fixture.levelInfoDef.getVoxelShadingDef(fixture.levelDef.getVoxelShadingID(0, 0, 0)).vertexShaderType);
	EXPECT_EQ(VoxelShapeScaleType::ScaledFromMin, fixture.shapeAt(0, 0, 0).scaleType);
	EXPECT_FALSE(fixture.chasmAt(Int3(0, 0, 0)).has_value());

	struct ChasmCase
	{
		Int3 voxel;
		DovraChasmType type;
		const char *texture;
		double yOffset;
		VoxelShapeScaleType scaleType;
		std::vector<FST> shaders;
		int frameCount;
	};

	const ChasmCase chasmCases[] =
	{
		{ Int3(0, 0, 1), DovraChasmType::Dry, "DRY.IMG", -1.0, VoxelShapeScaleType::ScaledFromMin, { FST::Opaque, FST::OpaqueWithAlphaTestLayer }, 0 },
		{ Int3(0, 0, 2), DovraChasmType::Wet, "WET.IMG", -0.84375, VoxelShapeScaleType::UnscaledFromMax,
			{ FST::OpaqueScreenSpaceAnimation, FST::OpaqueScreenSpaceAnimationWithAlphaTestLayer }, 2 },
		{ Int3(0, 0, 3), DovraChasmType::Lava, "LAVA.IMG", -0.84375, VoxelShapeScaleType::UnscaledFromMax,
			{ FST::OpaqueScreenSpaceAnimation, FST::OpaqueScreenSpaceAnimationWithAlphaTestLayer }, 3 },
		{ Int3(1, 0, 2), DovraChasmType::Dry, "DRY.IMG", -1.0, VoxelShapeScaleType::ScaledFromMin, { FST::Opaque, FST::OpaqueWithAlphaTestLayer }, 0 },
	};

	for (const ChasmCase &c : chasmCases)
	{
		SCOPED_TRACE(static_cast<int>(c.type));
		const Int3 &v = c.voxel;
		ASSERT_EQ(DovraVoxelType::Chasm, fixture.traitsAt(v.x, v.y, v.z).type);
		EXPECT_EQ(c.type, fixture.traitsAt(v.x, v.y, v.z).chasm.type);
		EXPECT_EQ(std::vector<std::string>({ c.texture }), fixture.texturesAt(v.x, v.y, v.z));
		EXPECT_EQ(c.yOffset, fixture.shapeAt(v.x, v.y, v.z).box.yOffset);
		EXPECT_EQ(c.scaleType, fixture.shapeAt(v.x, v.y, v.z).scaleType);
		EXPECT_EQ(c.shaders, fixture.shadersAt(v.x, v.y, v.z));

		const std::optional<int> chasmDefID = fixture.chasmAt(v);
		ASSERT_TRUE(chasmDefID.has_value()); // Also where the cell's flat failed.
		const VoxelChasmDefinition &chasmDef = fixture.levelInfoDef.getChasmDef(*chasmDefID);
		EXPECT_EQ(c.texture, chasmDef.wallTextureAsset.filename);
		EXPECT_EQ(c.type == DovraChasmType::Lava, chasmDef.isDamaging);
		if (c.frameCount > 0)
		{
			ASSERT_EQ(VoxelChasmDefinition::AnimationType::Animated, chasmDef.animType);
			EXPECT_EQ(c.frameCount, chasmDef.animated.textureAssets.getCount());
		}
		else
		{
			EXPECT_EQ(VoxelChasmDefinition::AnimationType::SolidColor, chasmDef.animType);
		}
	}

	// One value, one set of definitions and one chasm, placed twice.
	EXPECT_EQ(fixture.levelDef.getVoxelShapeID(0, 0, 2), fixture.levelDef.getVoxelShapeID(1, 0, 0));
	EXPECT_EQ(fixture.chasmAt(Int3(0, 0, 2)), fixture.chasmAt(Int3(1, 0, 0)));
	EXPECT_EQ(fixture.chasmAt(Int3(0, 0, 1)), fixture.chasmAt(Int3(1, 0, 3)));
	EXPECT_NE(fixture.levelDef.getVoxelShapeID(0, 0, 1), fixture.levelDef.getVoxelShapeID(1, 0, 2)); // Same floor, other flat.
	EXPECT_NE(fixture.chasmAt(Int3(0, 0, 1)), fixture.chasmAt(Int3(1, 0, 2)));

	// Six distinct values after air, then the floor replacement; five chasm definitions with its own.
	EXPECT_EQ(8, fixture.levelInfoDef.getVoxelShapeDefCount());
	EXPECT_EQ(5, fixture.levelInfoDef.getChasmDefCount());

	// Flats: 0x05 is flat 4 at both of its cells, 0x01 flat 0; flat 1 has no image and is skipped.
	ASSERT_EQ(2, fixture.levelInfoDef.getEntityDefCount());
	const auto &entities = fixture.levelDef.getEntityPlacements();
	ASSERT_EQ(2u, entities.size());
	EXPECT_EQ(std::vector<Double2>({ Double2(0.5, 2.5), Double2(1.5, 0.5) }), entities[0].positions);
	EXPECT_EQ(std::vector<Double2>({ Double2(1.5, 1.5) }), entities[1].positions);
	EXPECT_EQ(1, WorldTest::countOccurrences(log, "Warning: Couldn't make entity definition from FLAT 1 with .INF \"TEST.INF\".")) << log;

	// The floor replacement is a wet chasm of the map's depth.
	const int replacementShapeID = fixture.levelDef.getFloorReplacementShapeDefID();
	EXPECT_EQ(7, replacementShapeID);
	EXPECT_EQ(-0.84375, fixture.levelInfoDef.getVoxelShapeDef(replacementShapeID).box.yOffset);
	EXPECT_EQ(DovraChasmType::Wet, fixture.levelInfoDef.getVoxelTraitsDef(fixture.levelDef.getFloorReplacementTraitsDefID()).chasm.type);
	EXPECT_EQ("WET.IMG", fixture.levelInfoDef.getVoxelTextureDef(fixture.levelDef.getFloorReplacementTextureDefID()).getTextureAsset(0).filename);
	EXPECT_EQ(4, fixture.levelDef.getFloorReplacementChasmDefID());
	EXPECT_TRUE(fixture.levelInfoDef.getChasmDef(4).allowsSwimming);
}

TEST(MapGenerationLayersTest, FlorChasmDepthsWildWallColoursAndMissingChasms)
{
	const struct { MapType mapType; double depth; } depthCases[] =
	{
		{ MapType::Interior, -108.0 / 128.0 }, { MapType::City, -1.0390625 }, { MapType::Wilderness, -0.7265625 }
	};

	for (const auto &c : depthCases)
	{
		LayerFixture fixture;
		fixture.readFlor(5, 1, { 0x0D00, 0x0100, 0x0700, 0x0200, 0x0000 }, c.mapType);
		EXPECT_EQ(c.depth, fixture.shapeAt(0, 0, 0).box.yOffset);
		EXPECT_EQ(c.depth, fixture.levelInfoDef.getVoxelShapeDef(fixture.levelDef.getFloorReplacementShapeDefID()).box.yOffset);

		const bool isWild = c.mapType == MapType::Wilderness;
		EXPECT_EQ(isWild, fixture.traitsAt(0, 0, 1).floor.isWildWallColored); // Kind 1.
		EXPECT_EQ(isWild, fixture.traitsAt(0, 0, 2).floor.isWildWallColored); // Kind 7.
		EXPECT_FALSE(fixture.traitsAt(0, 0, 3).floor.isWildWallColored); // Kind 2.
		EXPECT_FALSE(fixture.traitsAt(0, 0, 4).floor.isWildWallColored); // Kind 0.
	}

	LayerFixture noChasms("*CEILING 128 256", false);
	const std::string log = noChasms.readFlor(3, 1, { 0x0C00, 0x0D00, 0x0E00 });
	for (const char *message : { "Warning: Missing *DRYCHASM ID.", "Warning: Missing *WETCHASM ID.", "Warning: Missing *LAVACHASM ID.",
		"Error: Missing *WETCHASM index for floor replacement voxel info, defaulting to 0." })
	{
		EXPECT_NE(std::string::npos, log.find(message)) << message << ": " << log;
	}

	EXPECT_EQ(std::vector<std::string>({ "T0.IMG" }), noChasms.texturesAt(0, 0, 1));

	// An empty layer still adds a floor replacement.
	LayerFixture empty;
	empty.readFlor(0, 0, {});
	EXPECT_EQ(1, empty.levelInfoDef.getChasmDefCount());
	EXPECT_EQ(2, empty.levelInfoDef.getVoxelShapeDefCount());
}

TEST(MapGenerationLayersTest, Map2WallsAndCeiling)
{
	LayerFixture fixture;
	const std::string log = fixture.readMap2(6, 1, { 0x0081, 0x8001, 0x8081, 0x0001, 0x0080, 0x0081 });

	const int expectedTops[] = { 3, 4, 3, 2, 3, 3 };
	for (int z = 0; z < 6; z++)
	{
		for (int y = 2; y < 5; y++)
		{
			const bool filled = y <= expectedTops[z];
			EXPECT_EQ(filled, fixture.levelDef.getVoxelShapeID(0, y, z) != 0) << "z " << z << " y " << y;
		}

		EXPECT_EQ(DovraVoxelType::Wall, fixture.traitsAt(0, 2, z).type);
		EXPECT_EQ(std::vector<std::string>(3, "T0.IMG"), fixture.texturesAt(0, 2, z)); // Texture 0, and -1 falls back to it.
		EXPECT_EQ(std::vector<FST>(3, FST::Opaque), fixture.shadersAt(0, 2, z));
	}

	EXPECT_NE(std::string::npos, log.find("Warning: Invalid .INF voxel texture ID \"-1\", defaulting to filename at index 0.")) << log;
	EXPECT_EQ(fixture.levelDef.getVoxelShapeID(0, 2, 0), fixture.levelDef.getVoxelShapeID(0, 2, 5));
	EXPECT_EQ(6, fixture.levelInfoDef.getVoxelShapeDefCount()); // Air and five distinct values.

	// The ceiling covers every column of layer 2, over the walls too; each call adds a set.
	fixture.levelDef.init(3, 3, 2);
	MapGeneration::readDovraCeiling(fixture.inf, &fixture.levelDef, &fixture.levelInfoDef);
	for (int x = 0; x < 3; x++)
	{
		for (int z = 0; z < 2; z++)
		{
			EXPECT_EQ(DovraVoxelType::Ceiling, fixture.traitsAt(x, 2, z).type);
			EXPECT_EQ(0, fixture.levelDef.getVoxelShapeID(x, 1, z));
		}
	}

	EXPECT_EQ(std::vector<std::string>({ "T0.IMG" }), fixture.texturesAt(2, 2, 1));
	MapGeneration::readDovraCeiling(fixture.inf, &fixture.levelDef, &fixture.levelInfoDef);
	EXPECT_EQ(8, fixture.levelInfoDef.getVoxelShapeDefCount());
}

TEST(MapGenerationLayersTest, Map1VoxelKinds)
{
	LayerFixture fixture;
	fixture.levelDef.init(2, 3, 9);
	const std::string log = fixture.readMap1(9, 2,
		{
			0x0101, 0x0102, 0x0902, 0x0105, 0x9006, 0x9106, 0xA546, 0xA000, 0x0101,
			0xB006, 0xB046, 0xB086, 0xB0C6, 0xD006, 0xD106, 0xC000, 0xE123, 0xB006
		});

	struct Case
	{
		const char *name;
		Int3 voxel;
		DovraVoxelType type;
		std::vector<std::string> textures;
		std::vector<FST> shaders;
		std::function<void(const VoxelShapeDefinition&, const VoxelTraitsDefinition&)> check;
	};

	const std::vector<FST> opaque3(3, FST::Opaque);
	const std::vector<FST> raisedShaders = { FST::AlphaTested, FST::Opaque, FST::Opaque };
	const Case cases[] =
	{
		{ "solid wall", Int3(0, 1, 0), DovraVoxelType::Wall, { "T0.IMG", "CAP45.IMG", "CAP45.IMG" }, opaque3, nullptr },
		{ "raised platform", Int3(0, 1, 1), DovraVoxelType::Raised, { "SIDE.IMG", "T0.IMG", "CAP.IMG" }, raisedShaders,
			[](const VoxelShapeDefinition &shape, const VoxelTraitsDefinition&)
			{
				EXPECT_EQ(0.125, shape.box.yOffset);
				EXPECT_EQ(0.5, shape.box.height); // 64 scaled by a box scale of 256.
				EXPECT_EQ(VoxelShapeScaleType::UnscaledFromMin, shape.scaleType);
				EXPECT_TRUE(shape.isElevatedPlatform);
			} },
		{ "raised platform of thickness 0", Int3(0, 1, 2), DovraVoxelType::Raised, { "SIDE.IMG", "T0.IMG", "CAP.IMG" }, raisedShaders,
			[](const VoxelShapeDefinition &shape, const VoxelTraitsDefinition&) { EXPECT_EQ(1.0 / 128.0, shape.box.height); } },
		{ "raised platform without its side", Int3(0, 1, 3), DovraVoxelType::Raised, { "T0.IMG", "T0.IMG", "CAP.IMG" }, raisedShaders, nullptr },
		{ "transparent wall", Int3(0, 1, 4), DovraVoxelType::TransparentWall, { "W5.IMG" }, { FST::AlphaTested },
			[](const VoxelShapeDefinition&, const VoxelTraitsDefinition &traits) { EXPECT_TRUE(traits.transparentWall.collides); } },
		{ "walk-through transparent wall", Int3(0, 1, 5), DovraVoxelType::TransparentWall, { "W5.IMG" }, { FST::AlphaTested },
			[](const VoxelShapeDefinition&, const VoxelTraitsDefinition &traits) { EXPECT_FALSE(traits.transparentWall.collides); } },
		{ "solid mirrored edge", Int3(0, 1, 6), DovraVoxelType::Edge, { "W5.IMG" }, { FST::AlphaTested },
			[](const VoxelShapeDefinition &shape, const VoxelTraitsDefinition &traits)
			{
				EXPECT_EQ(VoxelFacing2D::PositiveZ, traits.edge.facing);
				EXPECT_TRUE(traits.edge.collides);
				EXPECT_EQ(0.125, shape.box.yOffset);
			} },
		{ "edge without texture", Int3(0, 1, 7), DovraVoxelType::Edge, { "T0.IMG" }, { FST::AlphaTested },
			[](const VoxelShapeDefinition &shape, const VoxelTraitsDefinition &traits)
			{
				EXPECT_EQ(VoxelFacing2D::NegativeX, traits.edge.facing);
				EXPECT_FALSE(traits.edge.collides);
				EXPECT_EQ(0.0, shape.box.yOffset);
			} },
		{ "swinging door", Int3(1, 1, 0), DovraVoxelType::Door, { "W5.IMG" }, { FST::AlphaTested }, nullptr },
		{ "sliding door", Int3(1, 1, 1), DovraVoxelType::Door, { "W5.IMG" }, { FST::AlphaTestedWithVariableTexCoordUMin }, nullptr },
		{ "raising door", Int3(1, 1, 2), DovraVoxelType::Door, { "W5.IMG" }, { FST::AlphaTestedWithVariableTexCoordVMin }, nullptr },
		{ "splitting door", Int3(1, 1, 3), DovraVoxelType::Door, { "W5.IMG" }, { FST::AlphaTested }, nullptr },
		{ "diagonal", Int3(1, 1, 4), DovraVoxelType::Diagonal, { "W5.IMG" }, { FST::Opaque },
			[](const VoxelShapeDefinition &shape, const VoxelTraitsDefinition&)
			{
				EXPECT_EQ(1.3642135623730949, shape.box.width);
				EXPECT_EQ(0.05, shape.box.depth);
				EXPECT_EQ(-Constants::PI / 4.0, shape.box.yRotation);
			} },
		{ "other diagonal", Int3(1, 1, 5), DovraVoxelType::Diagonal, { "W5.IMG" }, { FST::Opaque },
			[](const VoxelShapeDefinition &shape, const VoxelTraitsDefinition&) { EXPECT_EQ(Constants::PI / 4.0, shape.box.yRotation); } },
		{ "unrecognised", Int3(1, 1, 6), DovraVoxelType::None, {}, {}, nullptr },
	};

	for (const Case &c : cases)
	{
		SCOPED_TRACE(c.name);
		const Int3 &v = c.voxel;
		ASSERT_NE(0, fixture.levelDef.getVoxelTraitsID(v.x, v.y, v.z));
		EXPECT_EQ(c.type, fixture.traitsAt(v.x, v.y, v.z).type);
		EXPECT_EQ(c.textures, fixture.texturesAt(v.x, v.y, v.z));
		EXPECT_EQ(c.shaders, fixture.shadersAt(v.x, v.y, v.z));
		if (c.check)
		{
			c.check(fixture.shapeAt(v.x, v.y, v.z), fixture.traitsAt(v.x, v.y, v.z));
		}
	}

	// Kind 0xE is no voxel: logged and left empty.
	EXPECT_EQ(0, fixture.levelDef.getVoxelShapeID(1, 1, 7));
	for (const char *message : { "Warning: Missing *BOXSIDE ID \"5\" for raised platform side.",
		"Warning: Invalid texture index \"-1\" for type 0xA voxel; defaulting to 0.", "Warning: Unrecognized voxel type 0xC.",
		"Warning: Couldn't get open sound index for door type \"3\".", "Error: Unsupported voxel type 0xE in MAP1 value 0xE123" })
	{
		EXPECT_NE(std::string::npos, log.find(message)) << message << ": " << log;
	}

	EXPECT_EQ(2, WorldTest::countOccurrences(log, "Warning: Unrecognized door type \"12\", treating as splitting.")) << log;

	// Equal values share definitions; doors share their door definition.
	EXPECT_EQ(fixture.levelDef.getVoxelShapeID(0, 1, 0), fixture.levelDef.getVoxelShapeID(0, 1, 8));
	EXPECT_EQ(16, fixture.levelInfoDef.getVoxelShapeDefCount()); // Air and fifteen distinct values.

	ASSERT_EQ(3, fixture.levelInfoDef.getDoorDefCount());
	const struct { DovraDoorType type; const char *open, *close; VoxelDoorCloseSoundType closeType; } doorCases[] =
	{
		{ DovraDoorType::Swinging, "OPEN.VOC", "CLOSE.VOC", VoxelDoorCloseSoundType::OnClosed },
		{ DovraDoorType::Sliding, "SLIDE.VOC", "SLIDE.VOC", VoxelDoorCloseSoundType::OnClosing },
		{ DovraDoorType::Raising, "LIFT.VOC", "LIFT.VOC", VoxelDoorCloseSoundType::OnClosing },
	};

	for (int i = 0; i < 3; i++)
	{
		const VoxelDoorDefinition &doorDef = fixture.levelInfoDef.getDoorDef(i);
		EXPECT_EQ(doorCases[i].type, doorDef.type);
		EXPECT_EQ(doorCases[i].open, doorDef.openSoundFilename);
		EXPECT_EQ(doorCases[i].close, doorDef.closeSoundFilename);
		EXPECT_EQ(doorCases[i].closeType, doorDef.closeSoundType);
	}

	const auto &doors = fixture.levelDef.getDoorPlacements();
	ASSERT_EQ(3u, doors.size());
	EXPECT_EQ(std::vector<Int3>({ Int3(1, 1, 0), Int3(1, 1, 8) }), doors[0].voxels);
	EXPECT_FALSE(LayerFixture::findPlacement(doors, Int3(1, 1, 3)).has_value());
	EXPECT_TRUE(fixture.levelDef.getTransitionPlacements().empty());
}

TEST(MapGenerationLayersTest, Map1TransitionsByMapType)
{
	struct Expected
	{
		Int3 voxel;
		TransitionType type;
		std::optional<bool> isLevelUp; // InteriorLevelChange.
		std::string mifName; // EnterInterior.
		int interiorType;
	};

	struct Case
	{
		const char *name;
		MapType mapType;
		std::vector<uint16_t> row;
		std::vector<Expected> transitions; // Every voxel of the row not listed has none.
		int transitionDefCount;
	};

	using TT = TransitionType;
	const int tavern = static_cast<int>(DovraInteriorType::Tavern);
	const Case cases[] =
	{
		{ "interior", MapType::Interior, { 0x0B0B, 0x0C0C, 0x0D0D, 0x0606, 0xA00D, 0x0B0B },
			{
				{ Int3(0, 1, 0), TT::InteriorLevelChange, true, "", -1 }, // *LEVELUP wins over its *MENU.
				{ Int3(0, 1, 1), TT::InteriorLevelChange, false, "", -1 },
				{ Int3(0, 1, 2), TT::ExitInterior, std::nullopt, "", -1 },
				{ Int3(0, 1, 4), TT::ExitInterior, std::nullopt, "", -1 },
				{ Int3(0, 1, 5), TT::InteriorLevelChange, true, "", -1 },
			}, 5 },
		{ "city", MapType::City, { 0x0909, 0x0A0A, 0x0E0E, 0x0B0B, 0xA009, 0x0909 },
			{
				{ Int3(0, 1, 0), TT::EnterInterior, std::nullopt, "TAV1.MIF", tavern },
				{ Int3(0, 1, 1), TT::CityGate, std::nullopt, "", -1 },
				{ Int3(0, 1, 3), TT::EnterInterior, std::nullopt, "TEMPLE7.MIF", static_cast<int>(DovraInteriorType::Temple) },
				{ Int3(0, 1, 4), TT::EnterInterior, std::nullopt, "TAV1.MIF", tavern },
				{ Int3(0, 1, 5), TT::EnterInterior, std::nullopt, "TAV3.MIF", tavern },
			}, 5 },
		{ "wilderness", MapType::Wilderness, { 0x0A0A, 0x0E0E, 0x0909, 0x0D0D },
			{
				{ Int3(0, 1, 0), TT::CityGate, std::nullopt, "", -1 },
				{ Int3(0, 1, 2), TT::EnterInterior, std::nullopt, "WILD5.MIF", static_cast<int>(DovraInteriorType::WildDen) },
			}, 2 },
	};

	for (const Case &c : cases)
	{
		SCOPED_TRACE(c.name);
		LayerFixture fixture;
		fixture.levelDef.init(1, 3, static_cast<int>(c.row.size()));
		fixture.readMap1(static_cast<int>(c.row.size()), 1, c.row, c.mapType);
		EXPECT_EQ(c.transitionDefCount, fixture.levelInfoDef.getTransitionDefCount());

		const auto &placements = fixture.levelDef.getTransitionPlacements();
		for (int z = 0; z < static_cast<int>(c.row.size()); z++)
		{
			const Int3 voxel(0, 1, z);
			const std::optional<int> transitionDefID = LayerFixture::findPlacement(placements, voxel);
			const Expected *expected = nullptr;
			for (const Expected &e : c.transitions)
			{
				expected = (e.voxel == voxel) ? &e : expected;
			}

			ASSERT_EQ(expected != nullptr, transitionDefID.has_value()) << "z " << z;
			if (expected == nullptr)
			{
				continue;
			}

			const TransitionDefinition &def = fixture.levelInfoDef.getTransitionDef(*transitionDefID);
			EXPECT_EQ(expected->type, def.type) << "z " << z;
			if (expected->isLevelUp.has_value())
			{
				EXPECT_EQ(*expected->isLevelUp, def.isLevelUp) << "z " << z;
			}

			EXPECT_EQ(expected->mifName, def.prefab.mifName) << "z " << z;
			EXPECT_EQ(expected->interiorType, def.prefab.interiorType) << "z " << z;
		}
	}
}

TEST(MapGenerationLayersTest, Map1FlatsAndWildernessSpecifics)
{
	LayerFixture fixture;
	fixture.levelDef.init(2, 3, 4);
	const std::string interiorLog = fixture.readMap1(4, 2, { 0x8000, 0x0000, 0x8001, 0x0000, 0x0000, 0x0000, 0x0000, 0x8000 });
	ASSERT_EQ(1, fixture.levelInfoDef.getEntityDefCount());
	ASSERT_EQ(1u, fixture.levelDef.getEntityPlacements().size());
	EXPECT_EQ(std::vector<Double2>({ Double2(0.5, 0.5), Double2(1.5, 3.5) }), fixture.levelDef.getEntityPlacements()[0].positions);
	EXPECT_NE(std::string::npos, interiorLog.find("Warning: Couldn't make entity definition from FLAT 1 with .INF \"TEST.INF\".")) << interiorLog;
	EXPECT_EQ(0, fixture.levelDef.getVoxelShapeID(0, 1, 0)); // Flats fill no voxel.
	EXPECT_EQ(1, fixture.levelInfoDef.getVoxelShapeDefCount());

	// A layer of zeros adds nothing.
	fixture.readMap1(4, 2, std::vector<uint16_t>(8, 0));
	EXPECT_EQ(1, fixture.levelInfoDef.getVoxelShapeDefCount());
	EXPECT_EQ(1u, fixture.levelDef.getEntityPlacements().size());

	// The wilderness's flat 37 is a dungeon entrance: one transition and one entity definition for its value.
	LayerFixture wild;
	wild.levelDef.init(1, 3, 3);
	wild.readMap1(3, 1, { 0x8025, 0x0102, 0x8025 }, MapType::Wilderness);
	ASSERT_EQ(1, wild.levelInfoDef.getTransitionDefCount());
	const TransitionDefinition &dungeon = wild.levelInfoDef.getTransitionDef(0);
	EXPECT_EQ(TransitionType::EnterInterior, dungeon.type);
	EXPECT_EQ(TransitionDefinition::InteriorGenType::Dungeon, dungeon.interiorGenType);
	EXPECT_EQ(77u, dungeon.dungeon.seed);
	ASSERT_EQ(1, wild.levelInfoDef.getEntityDefCount());
	EXPECT_EQ(EntityDefinitionType::Transition, wild.levelInfoDef.getEntityDef(0).type);
	EXPECT_EQ(0, wild.levelInfoDef.getEntityDef(0).transition.transitionDefID);
	EXPECT_EQ(2u, wild.levelDef.getEntityPlacements()[0].positions.size());
	EXPECT_TRUE(wild.levelDef.getTransitionPlacements().empty()); // The entity carries it.

	// Wilderness platforms: the wild offset table and a thickness of box scale / 8.
	EXPECT_EQ(0.25, wild.shapeAt(0, 1, 1).box.yOffset);
	EXPECT_EQ(0.25, wild.shapeAt(0, 1, 1).box.height);

	// City platforms and edges.
	LayerFixture city;
	city.levelDef.init(1, 3, 3);
	city.readMap1(3, 1, { 0x0102, 0xA006, 0x0606 }, MapType::City);
	EXPECT_EQ(24.0 / 128.0, city.shapeAt(0, 1, 0).box.yOffset);
	EXPECT_EQ(48.0 / 128.0, city.shapeAt(0, 1, 0).box.height);
	EXPECT_EQ(-0.0625, city.shapeAt(0, 1, 1).box.yOffset);
	EXPECT_EQ(std::vector<std::string>(3, "W5.IMG"), city.texturesAt(0, 1, 2)); // No interior caps outside.
}
