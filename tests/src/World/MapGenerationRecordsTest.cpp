#include <optional>
#include <string>

#include "gtest/gtest.h"

#include "Assets/ExeData.h"
#include "World/LevelDefinition.h"
#include "World/LevelInfoDefinition.h"
#include "World/MapGenerationLayers.h"
#include "WorldMap/LocationDungeonDefinition.h"
#include "debug/Debug.h"
#include "kit/CityGenerationNames.h"
#include "kit/LevelLayerKit.h"

#include "WorldTestUtils.h"

using WorldTest::captureStderr;

namespace
{
	struct RecordLevel
	{
		LevelDefinition levelDef;
		LevelInfoDefinition levelInfoDef;

		RecordLevel()
		{
			this->levelDef.init(8, 3, 8);
		}
	};

	const ExeData &getExeData()
	{
		static ExeData exeData;
		static bool filled = false;
		if (!filled)
		{
			TestKit::plantMenuMifPrefixes(exeData.locations);
			exeData.locations.finalDungeonMifName = "finaldun.mif";
			filled = true;
		}

		return exeData;
	}

	MapGenerationTransitionInfo makeEnterInfo(DovraInteriorType interiorType)
	{
		MapGenerationTransitionInfo info;
		info.type = TransitionType::EnterInterior;
		info.interiorType = interiorType;
		return info;
	}

	TransitionDefinition makeCityEntrance(DovraInteriorType interiorType, int menuID, const Int3 &voxel, uint32_t rulerSeed = 0,
		bool palaceIsMainQuestDungeon = false, DovraCityType cityType = DovraCityType::CityState)
	{
		return MapGeneration::makeTransitionDef(makeEnterInfo(interiorType), voxel, menuID, rulerSeed, true, palaceIsMainQuestDungeon,
			cityType, nullptr, std::nullopt, MapType::City, getExeData());
	}
}

TEST(MapGenerationRecordsTest, LocksGetKeysByLevelAndRepeatsOnlyChangeTheLevel)
{
	const INFFile inf = TestKit::makeInf({ "@WALLS", "A.IMG" });
	RecordLevel level;
	MapGeneration::LockMappingCache mappings;

	const struct { uint8_t level; int keyID; } keyCases[] = { { 0, -1 }, { 1, 0 }, { 12, 11 }, { 13, 0 } };
	for (int i = 0; i < 4; i++)
	{
		MapGeneration::readDovraLock(DovraTypes::MIFLock { static_cast<uint8_t>(i), 5, keyCases[i].level }, inf, &level.levelDef,
			&level.levelInfoDef, &mappings);
		EXPECT_EQ(keyCases[i].keyID, level.levelInfoDef.getLockDef(i).keyID) << "level " << int(keyCases[i].level);
	}

	// The file's y is the level's X.
	const LockDefinition &first = level.levelInfoDef.getLockDef(0);
	EXPECT_EQ(5, first.x);
	EXPECT_EQ(1, first.y);
	EXPECT_EQ(0, first.z);

	const std::string log = captureStderr([&]()
	{
		MapGeneration::readDovraLock(DovraTypes::MIFLock { 1, 5, 7 }, inf, &level.levelDef, &level.levelInfoDef, &mappings);
	});

	EXPECT_NE(std::string::npos, log.find("Warning: Existing lock found at (5, 1), overwriting with lock level 7.")) << log;
	ASSERT_EQ(4, level.levelInfoDef.getLockDefCount());
	EXPECT_EQ(7, level.levelInfoDef.getLockDef(1).lockLevel);
	EXPECT_EQ(0, level.levelInfoDef.getLockDef(1).keyID);
	ASSERT_EQ(4u, level.levelDef.getLockPlacements().size());
	EXPECT_EQ(1u, level.levelDef.getLockPlacements()[1].voxels.size());
	EXPECT_EQ(Int3(5, 1, 1), level.levelDef.getLockPlacements()[1].voxels[0]);
}

TEST(MapGenerationRecordsTest, TriggersTakeTextsKeysAndSoundsFromTheInf)
{
	const INFFile inf = TestKit::makeInf({ "@SOUND", "bell.voc 3", "@TEXT", "*TEXT 1", "~Read me once", "*TEXT 2", "^1 2", "Riddle?",
		"`CORRECT", "Yes", "`WRONG", "No", "", "*TEXT 4", "+5", "*TEXT 6", "Plain lore" });

	struct Case
	{
		const char *name;
		DovraTypes::MIFTrigger trigger;
		std::string text, sound, warning;
		bool isSingleShot;
		int keyID;
	};

	const Case cases[] =
	{
		{ "nothing", { 2, 3, -1, -1 }, "", "", "", false, -1 },
		{ "lore shown once with a sound", { 2, 4, 1, 3 }, "Read me once\n", "BELL.VOC", "", true, -1 },
		{ "lore", { 2, 5, 6, -1 }, "Plain lore\n", "", "", false, -1 },
		{ "riddle", { 7, 6, 2, -1 }, "", "", "Warning: Riddles not implemented, trigger (6, 7).", false, -1 },
		{ "key, in the lock numbering", { 2, 7, 4, -1 }, "", "", "", false, 4 },
		{ "unknown text", { 3, 3, 9, -1 }, "", "", "", false, -1 },
	};

	RecordLevel level;
	MapGeneration::TriggerMappingCache mappings;
	for (int i = 0; i < static_cast<int>(std::size(cases)); i++)
	{
		const Case &c = cases[i];
		const std::string log = captureStderr([&]()
		{
			MapGeneration::readDovraTrigger(c.trigger, inf, &level.levelDef, &level.levelInfoDef, &mappings);
		});

		ASSERT_EQ(i + 1, level.levelInfoDef.getTriggerDefCount()) << c.name;
		const VoxelTriggerDefinition &def = level.levelInfoDef.getTriggerDef(i);
		EXPECT_EQ(c.text, def.text) << c.name;
		EXPECT_EQ(c.sound, def.soundFilename) << c.name;
		EXPECT_EQ(c.isSingleShot, def.isSingleShot) << c.name;
		EXPECT_EQ(c.keyID, def.keyID) << c.name;
		EXPECT_EQ(Int3(c.trigger.y, 1, c.trigger.x), Int3(def.x, def.y, def.z)) << c.name;
		if (!c.warning.empty())
		{
			EXPECT_NE(std::string::npos, log.find(c.warning)) << c.name << ": " << log;
		}

		ASSERT_EQ(static_cast<size_t>(i + 1), level.levelDef.getTriggerPlacements().size());
		EXPECT_EQ(i, level.levelDef.getTriggerPlacements()[i].id);
	}

	// The same four bytes again add nothing; one byte different is a new trigger.
	MapGeneration::readDovraTrigger(cases[1].trigger, inf, &level.levelDef, &level.levelInfoDef, &mappings);
	EXPECT_EQ(static_cast<int>(std::size(cases)), level.levelInfoDef.getTriggerDefCount());
	MapGeneration::readDovraTrigger(DovraTypes::MIFTrigger { 2, 4, 1, -1 }, inf, &level.levelDef, &level.levelInfoDef, &mappings);
	EXPECT_EQ(static_cast<int>(std::size(cases)) + 1, level.levelInfoDef.getTriggerDefCount());
}

TEST(MapGenerationRecordsTest, EntrancesNameTheirLevelFiles)
{
	struct Case
	{
		const char *name;
		TransitionDefinition def;
		std::string mifName;
		DovraInteriorType interiorType;
		uint16_t entranceVoxelCode;
	};

	const Case cases[] =
	{
		// Variant (((Z >> 3) ^ (Z << 1)) & 7) + 1: 3 for Z = 5, 7 for Z = 7, 3 for Z = 16.
		{ "city tavern", makeCityEntrance(DovraInteriorType::Tavern, 1, Int3(10, 1, 5)), "TAV3.MIF", DovraInteriorType::Tavern, 2570 },
		{ "entrance voxel code", makeCityEntrance(DovraInteriorType::Equipment, 0, Int3(10, 1, 7)), "EQP7.MIF", DovraInteriorType::Equipment, 2574 },
		{ "mansion", makeCityEntrance(DovraInteriorType::Mansion, 9, Int3(0, 1, 16)), "MAGE3.MIF", DovraInteriorType::Mansion, 32 },
		// 292 in bits 8 to 23: (292 mod 3) + 1 = 2.
		{ "city-state palace", makeCityEntrance(DovraInteriorType::Palace, 11, Int3(1, 1, 1), 292u << 8), "PAL2.MIF", DovraInteriorType::Palace, 258 },
		{ "town palace", makeCityEntrance(DovraInteriorType::Palace, 12, Int3(1, 1, 1), 0, false, DovraCityType::Town), "TOWN1.MIF",
			DovraInteriorType::Palace, 258 },
		{ "main-quest palace", makeCityEntrance(DovraInteriorType::Palace, 13, Int3(1, 1, 1), 0, true), "FINALDUN.MIF",
			DovraInteriorType::Dungeon, 258 },
		{ "wild temple", MapGeneration::makeTransitionDef(makeEnterInfo(DovraInteriorType::Temple), Int3(0, 1, 0), 4, 0u, false, false,
			DovraCityType::Village, nullptr, false, MapType::Wilderness, getExeData()), "TEMPLE1.MIF", DovraInteriorType::Temple, 0 },
	};

	for (const Case &c : cases)
	{
		EXPECT_EQ(TransitionType::EnterInterior, c.def.type) << c.name;
		EXPECT_EQ(TransitionDefinition::InteriorGenType::Prefab, c.def.interiorGenType) << c.name;
		EXPECT_EQ(c.mifName, c.def.prefab.mifName) << c.name;
		EXPECT_EQ(static_cast<int>(c.interiorType), c.def.prefab.interiorType) << c.name;
		EXPECT_EQ(c.entranceVoxelCode, c.def.prefab.entranceVoxelCode) << c.name;
	}

	EXPECT_EQ(true, cases[0].def.prefab.rulerIsMale);
	EXPECT_EQ(false, cases[6].def.prefab.rulerIsMale);
}

TEST(MapGenerationRecordsTest, UnknownMenusGiveNoLevelFile)
{
	struct Case
	{
		const char *name;
		int menuID;
		MapType mapType;
		const char *message; // Empty: nothing logged.
	};

	const Case cases[] =
	{
		{ "no *MENU", -1, MapType::City, "" },
		{ "city *MENU 7 names no file", 7, MapType::City, "" },
		{ "wild *MENU 0 names no file", 0, MapType::Wilderness, "" },
		{ "wild *MENU 10 is out of range", 10, MapType::Wilderness, "Warning: Unrecognized *MENU ID 10." },
		{ "interiors have no entrances", 1, MapType::Interior, "Error: Invalid map type 0." },
	};

	for (const Case &c : cases)
	{
		TransitionDefinition def;
		const std::string log = captureStderr([&]()
		{
			def = MapGeneration::makeTransitionDef(makeEnterInfo(DovraInteriorType::House), Int3(2, 1, 3), c.menuID, 0u, true, false,
				DovraCityType::Town, nullptr, std::nullopt, c.mapType, getExeData());
		});

		EXPECT_EQ("", def.prefab.mifName) << c.name;
		EXPECT_EQ(static_cast<int>(DovraInteriorType::House), def.prefab.interiorType) << c.name;
		if (c.message[0] == '\0')
		{
			EXPECT_EQ("", log) << c.name;
		}
		else
		{
			EXPECT_NE(std::string::npos, log.find(c.message)) << c.name << ": " << log;
		}
	}
}

TEST(MapGenerationRecordsTest, DungeonsGatesExitsAndStairs)
{
	LocationDungeonDefinition dungeon;
	dungeon.seed = 0xABCD1234;
	dungeon.widthChunkCount = 3;
	dungeon.heightChunkCount = 2;

	const TransitionDefinition wildDungeon = MapGeneration::makeTransitionDef(makeEnterInfo(DovraInteriorType::Dungeon), Int3(4, 1, 4),
		std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, &dungeon, true, MapType::Wilderness, getExeData());
	EXPECT_EQ(TransitionType::EnterInterior, wildDungeon.type);
	EXPECT_EQ(TransitionDefinition::InteriorGenType::Dungeon, wildDungeon.interiorGenType);
	EXPECT_EQ(0xABCD1234u, wildDungeon.dungeon.seed);
	EXPECT_EQ(3, wildDungeon.dungeon.widthChunkCount);
	EXPECT_EQ(2, wildDungeon.dungeon.heightChunkCount);
	EXPECT_TRUE(wildDungeon.dungeon.isArtifactDungeon);

	for (const TransitionType type : { TransitionType::CityGate, TransitionType::ExitInterior })
	{
		MapGenerationTransitionInfo info;
		info.type = type;
		const TransitionDefinition def = MapGeneration::makeTransitionDef(info, Int3(0, 1, 0), std::nullopt, std::nullopt, std::nullopt,
			std::nullopt, std::nullopt, nullptr, std::nullopt, MapType::Interior, getExeData());
		EXPECT_EQ(type, def.type);
		EXPECT_EQ("", def.prefab.mifName);
	}

	for (const bool isLevelUp : { true, false })
	{
		MapGenerationTransitionInfo info;
		info.type = TransitionType::InteriorLevelChange;
		info.isLevelUp = isLevelUp;
		const TransitionDefinition def = MapGeneration::makeTransitionDef(info, Int3(0, 1, 0), std::nullopt, std::nullopt, std::nullopt,
			std::nullopt, std::nullopt, nullptr, std::nullopt, MapType::Interior, getExeData());
		EXPECT_EQ(TransitionType::InteriorLevelChange, def.type);
		EXPECT_EQ(isLevelUp, def.isLevelUp);
	}
}

TEST(MapGenerationRecordsTest, MissingValuesATransitionNeedsAreFatal)
{
	Debug::setMessageBoxEnabled(false);
	MapGenerationTransitionInfo stairs;
	stairs.type = TransitionType::InteriorLevelChange;
	EXPECT_EXIT(MapGeneration::makeTransitionDef(stairs, Int3(0, 1, 0), std::nullopt, std::nullopt, std::nullopt, std::nullopt,
		std::nullopt, nullptr, std::nullopt, MapType::Interior, getExeData()), testing::ExitedWithCode(1),
		WorldTest::assertionPattern("transitionDefGenInfo.isLevelUp.has_value()"));
	EXPECT_EXIT(MapGeneration::makeTransitionDef(makeEnterInfo(DovraInteriorType::Dungeon), Int3(0, 1, 0), std::nullopt, std::nullopt,
		std::nullopt, std::nullopt, std::nullopt, nullptr, true, MapType::Wilderness, getExeData()), testing::ExitedWithCode(1),
		WorldTest::assertionPattern("dungeonDef != nullptr"));
	EXPECT_EXIT(MapGeneration::makeTransitionDef(makeEnterInfo(DovraInteriorType::Tavern), Int3(0, 1, 0), 1, std::nullopt, true, false,
		DovraCityType::Town, nullptr, std::nullopt, MapType::City, getExeData()), testing::ExitedWithCode(1),
		WorldTest::assertionPattern("rulerSeed.has_value()"));
}
