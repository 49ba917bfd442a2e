#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "WorldTestUtils.h"
#include "kit/MifWriter.h"

#include "Assets/MIFFile.h"
#include "World/CardinalDirection.h"
#include "World/LevelDefinition.h"
#include "World/LevelInfoDefinition.h"
#include "World/MapDefinition.h"
#include "World/MeshLibrary.h"

#include "debug/Debug.h"

using WorldTest::captureStderr;

namespace
{
	const MeshLibrary &getShippedMeshes()
	{
		static MeshLibrary library;
		static bool loaded = false;
		if (!loaded)
		{
			const std::string path = std::string(GREYVAULT_SOURCE_DIR) + "/data/meshes/";
			loaded = library.init(path.c_str());
		}

		return library;
	}

	// An interior of two levels sharing one level info, with a display name.
	MapDefinition makeInterior()
	{
		MapDefinition map;
		map.initLevels(2, 1);
		map.getLevel(0).init(2, 3, 4);
		map.getLevel(1).init(1, 1, 1);
		map.getLevelInfo(0).init(100.0 / 128.0, getShippedMeshes());
		map.setStartLevelIndex(1);
		map.getSubDefinition().type = MapType::Interior;
		map.getSubDefinition().interior.interiorType = DovraInteriorType::Tavern;
		map.getSubDefinition().interior.displayName = "The Tavern";
		map.getSubDefinition().interior.entranceVoxelCode = 0x1234;
		return map;
	}
}

TEST(LevelDefinition, FreshGridsAreAirAndVoxelsSetTogether)
{
	LevelDefinition level;
	level.init(3, 2, 4);
	EXPECT_EQ(level.getWidth(), 3);
	EXPECT_EQ(level.getHeight(), 2);
	EXPECT_EQ(level.getDepth(), 4);
	for (int z = 0; z < 4; z++)
	{
		for (int y = 0; y < 2; y++)
		{
			for (int x = 0; x < 3; x++)
			{
				ASSERT_EQ(level.getVoxelShapeID(x, y, z) + level.getVoxelTextureID(x, y, z) +
					level.getVoxelShadingID(x, y, z) + level.getVoxelTraitsID(x, y, z), 0);
			}
		}
	}

	level.setVoxel(2, 1, 3, 4, 5, 6, 7);
	EXPECT_EQ(level.getVoxelShapeID(2, 1, 3), 4);
	EXPECT_EQ(level.getVoxelTextureID(2, 1, 3), 5);
	EXPECT_EQ(level.getVoxelShadingID(2, 1, 3), 6);
	EXPECT_EQ(level.getVoxelTraitsID(2, 1, 3), 7);
	EXPECT_EQ(level.getVoxelShapeID(1, 1, 3), 0);
}

TEST(LevelDefinition, PlacementsGroupByIdInFirstAddedOrder)
{
	LevelDefinition level;
	level.addEntity(5, Double2(1.5, 2.5));
	level.addEntity(5, Double2(3.5, 4.5));
	level.addEntity(2, Double2(0.5, 0.5));
	const auto &entities = level.getEntityPlacements();
	ASSERT_EQ(entities.size(), 2u);
	EXPECT_EQ(entities[0].id, 5);
	EXPECT_EQ(entities[0].positions, (std::vector<Double2> { Double2(1.5, 2.5), Double2(3.5, 4.5) }));
	EXPECT_EQ(entities[1].id, 2);

	level.addBuildingName(9, Int3(1, 1, 1));
	level.addBuildingName(3, Int3(2, 1, 1));
	level.addBuildingName(9, Int3(4, 1, 0));
	level.addTransition(0, Int3(0, 1, 0));
	const auto &names = level.getBuildingNamePlacements();
	ASSERT_EQ(names.size(), 2u);
	EXPECT_EQ(names[0].id, 9);
	EXPECT_EQ(names[0].voxels, (std::vector<Int3> { Int3(1, 1, 1), Int3(4, 1, 0) }));
	EXPECT_EQ(names[1].voxels, (std::vector<Int3> { Int3(2, 1, 1) }));
	EXPECT_EQ(level.getTransitionPlacements().size(), 1u);
	EXPECT_TRUE(level.getLockPlacements().empty());
}

TEST(LevelInfoDefinition, InitAddsAirAndIdsCountFromThere)
{
	LevelInfoDefinition info;
	info.init(100.0 / 128.0, getShippedMeshes());
	EXPECT_DOUBLE_EQ(info.getCeilingScale(), 100.0 / 128.0);
	EXPECT_EQ(info.getVoxelShapeDefCount(), 1);
	EXPECT_EQ(info.getVoxelTextureDefCount(), 1);
	EXPECT_EQ(info.getVoxelShadingDefCount(), 1);
	EXPECT_EQ(info.getVoxelTraitsDefCount(), 1);
	EXPECT_EQ(info.getTransitionDefCount() + info.getLockDefCount() + info.getTriggerDefCount() + info.getDoorDefCount() +
		info.getChasmDefCount() + info.getBuildingNameCount(), 0);
	EXPECT_EQ(info.getVoxelShapeDef(0).box.height, 1.0);
	EXPECT_EQ(info.addVoxelTextureDef(VoxelTextureDefinition()), 1);
	EXPECT_EQ(info.addTransitionDef(TransitionDefinition()), 0);
}

TEST(LevelInfoDefinition, BuildingNameOverridesWin)
{
	LevelInfoDefinition info;
	EXPECT_EQ(info.addBuildingName("First"), 0);
	EXPECT_EQ(info.addBuildingName("Second"), 1);
	info.setBuildingNameOverride(1, "Override");
	EXPECT_EQ(info.getBuildingName(0), "First");
	EXPECT_EQ(info.getBuildingName(1), "Override");
	info.setBuildingNameOverride(1, "Replaced");
	EXPECT_EQ(info.getBuildingName(1), "Replaced");

	// An override may name an ID beyond the list.
	info.setBuildingNameOverride(5, "Beyond");
	EXPECT_EQ(info.getBuildingName(5), "Beyond");
}

TEST(LevelInfoDefinitionDeathTest, BadIdsAreFatal)
{
	Debug::setMessageBoxEnabled(false);
	EXPECT_EXIT({ LevelInfoDefinition info; info.addBuildingName("A"); info.getBuildingName(1); },
		testing::ExitedWithCode(1), "Index '1' out of bounds.");
	EXPECT_EXIT({ LevelInfoDefinition info; info.getTransitionDef(-1); }, testing::ExitedWithCode(1), "Index '-1' out of bounds.");
	EXPECT_EXIT({ LevelDefinition level; level.init(1, -1, 1); }, testing::ExitedWithCode(1),
		WorldTest::assertionPattern("height >= 0"));
}

TEST(MapDefinition, StartPointsAreTransposedFromTheLevelFile)
{
	TestKit::MifWriter writer(4, 4);
	writer.setStartPoint(0, 128, 384).setStartPoint(1, 64, 0).setStartPoint(2, 0, 640).setStartPoint(3, 1280, 192);
	TestKit::MifWriter::Level level;
	level.addNumf(1).addLayer("FLOR", std::vector<uint16_t>(16, 0)).addLayer("MAP1", std::vector<uint16_t>(16, 0));
	writer.addLevel(level);
	const std::vector<uint8_t> bytes = writer.build();
	MIFFile mif;
	ASSERT_TRUE(mif.initFromBytes("TEST.MIF", Span<const std::byte>(reinterpret_cast<const std::byte*>(bytes.data()), static_cast<int>(bytes.size()))));

	MapDefinition map;
	map.initStartPoints(mif);
	ASSERT_EQ(map.getStartPointCount(), 4);
	EXPECT_EQ(map.getStartPoint(0), Double2(3.0, 1.0));
	EXPECT_EQ(map.getStartPoint(1), Double2(0.0, 0.5));
	EXPECT_EQ(map.getStartPoint(2), Double2(5.0, 0.0));
	EXPECT_EQ(map.getStartPoint(3), Double2(1.5, 10.0));
}

TEST(MapDefinition, ClearAndMoveFollowTheirRules)
{
	MapDefinition map = makeInterior();
	map.setLevelInfoMapping(1, 0);
	map.setSkyMapping(1, 3);
	EXPECT_EQ(&map.getLevelInfoForLevel(1), &map.getLevelInfo(0));
	EXPECT_EQ(map.getSkyIndexForLevel(1), 3);

	MapDefinition target;
	target = std::move(map);
	EXPECT_EQ(target.getMapType(), MapType::Interior);
	EXPECT_EQ(target.getLevelCount(), 2);
	EXPECT_EQ(target.getLevel(0).getDepth(), 4);
	EXPECT_EQ(target.getStartLevelIndex(), 1);
	EXPECT_EQ(target.getSubDefinition().interior.displayName, "The Tavern");
	EXPECT_EQ(target.getSubDefinition().interior.entranceVoxelCode, 0x1234);

	// The source keeps only its type.
	EXPECT_EQ(map.getMapType(), MapType::Interior);
	EXPECT_EQ(map.getLevelCount(), 0);
	EXPECT_EQ(map.getLevelInfoCount(), 0);

	target.clear();
	EXPECT_EQ(target.getMapType(), MapType::None);
	EXPECT_EQ(target.getLevelCount(), 0);
	EXPECT_FALSE(target.getStartLevelIndex().has_value());
	EXPECT_EQ(target.getSubDefinition().interior.interiorType, DovraInteriorType::None);
	EXPECT_EQ(target.getSubDefinition().interior.displayName, "The Tavern");
}

TEST(MapDefinition, SkiesMapToTheirInfosAndMoveAndClearWithTheMap)
{
	MapDefinition map = makeInterior();
	map.initSkies(3, 2);
	map.setSkyInfoMapping(1, 1);
	map.setSkyInfoMapping(2, 1);
	map.getSkyInfo(1).setInteriorFog(true);
	map.getSky(2).addLand(0, 1.5);
	EXPECT_EQ(&map.getSkyInfoForSky(0), &map.getSkyInfo(0));
	EXPECT_EQ(&map.getSkyInfoForSky(2), &map.getSkyInfo(1));

	MapDefinition target;
	target = std::move(map);
	ASSERT_EQ(target.getSkyCount(), 3);
	ASSERT_EQ(target.getSkyInfoCount(), 2);
	EXPECT_TRUE(target.getSkyInfoForSky(1).hasInteriorFog());
	EXPECT_FALSE(target.getSkyInfoForSky(0).hasInteriorFog());
	ASSERT_EQ(target.getSky(2).getLandPlacementDefs().size(), 1u);
	EXPECT_EQ(map.getSkyCount(), 0);
	EXPECT_EQ(map.getSkyInfoCount(), 0);

	target.clear();
	EXPECT_EQ(target.getSkyCount(), 0);
	EXPECT_EQ(target.getSkyInfoCount(), 0);
}

TEST(MapDefinitionDeathTest, LevelIndexingIsChecked)
{
	Debug::setMessageBoxEnabled(false);
	EXPECT_EXIT({ MapDefinition map = makeInterior(); map.getLevelInfoForLevel(2); }, testing::ExitedWithCode(1),
		WorldTest::assertionPattern("index < this->count"));
	EXPECT_EXIT({ MapDefinition map; map.getSkyIndexForLevel(0); }, testing::ExitedWithCode(1),
		WorldTest::assertionPattern("this->isValid()"));
	EXPECT_EXIT({ MapDefinition map; map.initSkies(2, 1); map.setSkyInfoMapping(1, 1); map.getSkyInfoForSky(1); },
		testing::ExitedWithCode(1), WorldTest::assertionPattern("index < this->count"));
}

TEST(MapDefinitionWild, LevelIndexOutsideTheGridIsZero)
{
	MapDefinitionWild wild;
	wild.levelDefIndices.init(64, 64);
	wild.levelDefIndices.fill(7);
	wild.levelDefIndices.set(63, 63, 9);
	const struct
	{
		Int2 chunk;
		int expected;
	} cases[] = { { Int2(-1, 0), 0 }, { Int2(64, 0), 0 }, { Int2(0, 64), 0 }, { Int2(0, -1), 0 }, { Int2(63, 63), 9 }, { Int2(5, 6), 7 } };

	for (const auto &c : cases)
	{
		EXPECT_EQ(wild.getLevelDefIndex(c.chunk), c.expected) << c.chunk.x << ", " << c.chunk.y;
	}

	MapGenerationWildChunkBuildingNameInfo info(Int2(3, 4));
	info.setBuildingNameID(DovraInteriorType::Tavern, 1);
	info.setBuildingNameID(DovraInteriorType::Tavern, 2);
	wild.buildingNameInfos.push_back(info);
	EXPECT_EQ(wild.findBuildingNameInfo(Int2(3, 4))->tryGetBuildingNameID(DovraInteriorType::Tavern), 2);
	EXPECT_FALSE(wild.findBuildingNameInfo(Int2(3, 4))->hasBuildingNameID(DovraInteriorType::Temple));
	EXPECT_EQ(wild.findBuildingNameInfo(Int2(4, 3)), nullptr);
}

TEST(CardinalDirection, NamesByDirection)
{
	const double s = std::sqrt(0.5);
	const double c = std::cos(M_PI / 8.0); // Halfway between neighbours: 22.5 degrees off each.
	const double d = std::sin(M_PI / 8.0);
	const struct
	{
		Double2 direction;
		CardinalDirectionName expected;
	} cases[] =
	{
		{ Double2(1.0, 0.0), CardinalDirectionName::South },
		{ Double2(0.7071, 0.7071), CardinalDirectionName::SouthWest },
		{ Double2(-1.0, 0.0), CardinalDirectionName::North },
		{ Double2(-s, -s), CardinalDirectionName::NorthEast },
		{ Double2(0.0, -1.0), CardinalDirectionName::East },
		{ Double2(0.0, 1.0), CardinalDirectionName::West },
		{ Double2(-s, s), CardinalDirectionName::NorthWest },
		{ Double2(-c, -d), CardinalDirectionName::North }, // between North and NorthEast: the lower
		{ Double2(d, -c), CardinalDirectionName::East }, // between East and SouthEast: the lower
		{ Double2(-c, d), CardinalDirectionName::North }, // between NorthWest and North: North
		{ Double2(2.0, 0.0), CardinalDirectionName::South }, // long vectors by their direction
		{ Double2(0.1, 0.1), CardinalDirectionName::SouthWest }, // short ones too
	};

	for (const auto &entry : cases)
	{
		EXPECT_EQ(CardinalDirection::getDirectionName(entry.direction), entry.expected)
			<< entry.direction.x << ", " << entry.direction.y;
	}
}

TEST(CardinalDirection, ZeroOrNonFiniteIsWarnedAndNorth)
{
	const double nan = std::numeric_limits<double>::quiet_NaN();
	const double inf = std::numeric_limits<double>::infinity();
	for (const Double2 &direction : { Double2(0.0, 0.0), Double2(nan, 0.0), Double2(0.0, inf) })
	{
		CardinalDirectionName name = CardinalDirectionName::South;
		const std::string log = captureStderr([&]() { name = CardinalDirection::getDirectionName(direction); });
		EXPECT_EQ(name, CardinalDirectionName::North);
		EXPECT_NE(log.find("Warning: Invalid CardinalDirection ("), std::string::npos);
	}

	const std::string log = captureStderr([]() { CardinalDirection::getDirectionName(Double2(0.0, 0.0)); });
	EXPECT_NE(log.find("Invalid CardinalDirection (0.000000, 0.000000)."), std::string::npos);
}
