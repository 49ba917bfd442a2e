#include <set>
#include <string>
#include <unordered_map>
#include <utility>

#include "gtest/gtest.h"

#include "Assets/ExeData.h"
#include "Math/DovraRandom.h"
#include "World/LevelDefinition.h"
#include "World/LevelInfoDefinition.h"
#include "World/MapGeneration.h"
#include "World/MapGenerationWildChunkBuildingNameInfo.h"
#include "WorldMap/LocationCityMainQuestTempleOverride.h"
#include "kit/TestPatterns.h"

namespace
{
	void fillNameLists(ExeData &exeData)
	{
		auto &cityGen = exeData.cityGeneration;
		for (int i = 0; i < 23; i++)
		{
			cityGen.tavernPrefixes[i] = "TP" + std::to_string(i);
			cityGen.tavernSuffixes[i] = "TS" + std::to_string(i);
			cityGen.tavernMarineSuffixes[i] = "TM" + std::to_string(i);
		}

		// Even patterns hold markers, two of a kind, to show that only the first is replaced.
		for (int i = 0; i < 20; i++)
		{
			cityGen.equipmentPrefixes[i] = ((i % 2) == 0) ? ("%ct EP" + std::to_string(i) + " %ef %ct") : ("EP" + std::to_string(i));
		}

		for (int i = 0; i < 10; i++)
		{
			cityGen.equipmentSuffixes[i] = ((i % 2) == 0) ? ("ES" + std::to_string(i) + " %n %n") : ("ES" + std::to_string(i));
		}

		cityGen.templePrefixes = { "Temple0-", "Temple1-", "Temple2-" };
		for (int i = 0; i < 5; i++)
		{
			cityGen.temple1Suffixes[i] = "T0S" + std::to_string(i);
		}

		for (int i = 0; i < 9; i++)
		{
			cityGen.temple2Suffixes[i] = "T1S" + std::to_string(i);
		}

		for (int i = 0; i < 10; i++)
		{
			cityGen.temple3Suffixes[i] = "T2S" + std::to_string(i);
		}
	}

	TransitionDefinition makeTransition(TransitionType type, DovraInteriorType interiorType)
	{
		TransitionDefinition def;
		def.type = type;
		def.prefab.interiorType = static_cast<int>(interiorType);
		return def;
	}

	// A name generator that shows which seed it was given: "N<first draw> Sur".
	std::string fakeNpcName(int, bool, DovraRandom &random)
	{
		return "N" + std::to_string(random.next()) + " Sur";
	}

	struct CityFixture
	{
		ExeData exeData;
		LevelDefinition level;
		LevelInfoDefinition info;
		int tavernDefID, equipmentDefID, templeDefID;

		CityFixture(int width, int depth)
		{
			fillNameLists(this->exeData);
			this->level.init(width, 2, depth);
			this->tavernDefID = this->info.addTransitionDef(makeTransition(TransitionType::EnterInterior, DovraInteriorType::Tavern));
			this->equipmentDefID = this->info.addTransitionDef(makeTransition(TransitionType::EnterInterior, DovraInteriorType::Equipment));
			this->templeDefID = this->info.addTransitionDef(makeTransition(TransitionType::EnterInterior, DovraInteriorType::Temple));
		}

		std::string nameAt(const Int3 &voxel) const
		{
			for (const auto &placement : this->level.getBuildingNamePlacements())
			{
				for (const Int3 &placed : placement.voxels)
				{
					if (placed == voxel)
					{
						return this->info.getBuildingName(placement.id);
					}
				}
			}

			return "";
		}
	};

	constexpr uint32_t CITY_SEED = (0x25 << 16) | 0x23;
}

TEST(BuildingNames, CityNamesForFixedSeeds)
{
	CityFixture fixture(4, 4);
	LevelDefinition &level = fixture.level;
	LevelInfoDefinition &info = fixture.info;
	const int houseDefID = info.addTransitionDef(makeTransition(TransitionType::EnterInterior, DovraInteriorType::House));
	const int gateDefID = info.addTransitionDef(makeTransition(TransitionType::CityGate, DovraInteriorType::Tavern));
	level.addTransition(fixture.tavernDefID, Int3(1, 1, 0));
	level.addTransition(fixture.tavernDefID, Int3(0, 1, 2));
	level.addTransition(fixture.tavernDefID, Int3(2, 0, 2)); // Not on the main layer: never named.
	level.addTransition(fixture.equipmentDefID, Int3(3, 1, 1));
	level.addTransition(fixture.equipmentDefID, Int3(2, 1, 3));
	level.addTransition(fixture.templeDefID, Int3(1, 1, 3));
	level.addTransition(houseDefID, Int3(2, 1, 0));
	level.addTransition(gateDefID, Int3(0, 1, 0));

	DovraRandom random(12345); // As city generation left it.
	MapGeneration::generateDovraCityBuildingNames(CITY_SEED, 4, false, "Town", nullptr, random, fixture.exeData,
		fakeNpcName, level, info);

	// Taverns in voxel order (x outer, z inner) from the state given; equipment and temples from the seed.
	// Equipment names: "%ef" from a generator seeded (x << 16) + z, "%n" from x + (z << 16).
	const std::pair<Int3, const char*> expected[] =
	{
		{ Int3(0, 1, 2), "TP2 TS16" },
		{ Int3(1, 1, 0), "TP1 TS22" },
		{ Int3(2, 1, 3), "Town EP0 N417 %ct ES0 N353 Sur %n" },
		{ Int3(3, 1, 1), "Town EP18 N244 %ct ES6 N372 Sur %n" },
		{ Int3(1, 1, 3), "Temple2-T2S0" },
	};

	ASSERT_EQ(info.getBuildingNameCount(), 5);
	for (int i = 0; i < 5; i++)
	{
		EXPECT_EQ(info.getBuildingName(i), expected[i].second);
		EXPECT_EQ(fixture.nameAt(expected[i].first), expected[i].second);
	}

	EXPECT_EQ(fixture.nameAt(Int3(2, 0, 2)), "");
	EXPECT_EQ(fixture.nameAt(Int3(2, 1, 0)), "");
	EXPECT_EQ(fixture.nameAt(Int3(0, 1, 0)), "");
}

TEST(BuildingNames, CoastalTavernsAndTheMainQuestTemple)
{
	CityFixture fixture(2, 1);
	fixture.level.addTransition(fixture.tavernDefID, Int3(0, 1, 0));
	fixture.level.addTransition(fixture.templeDefID, Int3(1, 1, 0));

	DovraRandom random(12345);
	const LocationCityMainQuestTempleOverride templeOverride { 1, 7, 1 };
	MapGeneration::generateDovraCityBuildingNames(CITY_SEED, 0, true, "City", &templeOverride, random, fixture.exeData,
		fakeNpcName, fixture.level, fixture.info);
	EXPECT_EQ(fixture.info.getBuildingName(0), "TP2 TM16");
	EXPECT_EQ(fixture.info.getBuildingName(1), "Temple1-T1S7");
}

TEST(BuildingNames, ManyBuildingsNeverRepeatAPairAndTooManyStillFinish)
{
	// 60 taverns: every pair distinct, though prefixes or suffixes alone may repeat.
	CityFixture taverns(60, 1);
	for (int x = 0; x < 60; x++)
	{
		taverns.level.addTransition(taverns.tavernDefID, Int3(x, 1, 0));
	}

	DovraRandom random(777);
	std::string log = TestKit::captureStderr([&]()
	{
		MapGeneration::generateDovraCityBuildingNames(CITY_SEED, 0, false, "Town", nullptr, random, taverns.exeData,
			fakeNpcName, taverns.level, taverns.info);
	});

	EXPECT_EQ("", log);
	std::set<std::string> names;
	std::set<std::string> prefixes;
	for (int i = 0; i < taverns.info.getBuildingNameCount(); i++)
	{
		names.insert(taverns.info.getBuildingName(i));
		prefixes.insert(taverns.info.getBuildingName(i).substr(0, taverns.info.getBuildingName(i).find(' ')));
	}

	EXPECT_EQ(names.size(), 60u);
	EXPECT_LT(prefixes.size(), 60u);

	// More temples than the 24 distinct names: the draw gives up and repeats instead of looping forever.
	CityFixture temples(30, 1);
	for (int x = 0; x < 30; x++)
	{
		temples.level.addTransition(temples.templeDefID, Int3(x, 1, 0));
	}

	log = TestKit::captureStderr([&]()
	{
		MapGeneration::generateDovraCityBuildingNames(CITY_SEED, 0, false, "Town", nullptr, random, temples.exeData,
			fakeNpcName, temples.level, temples.info);
	});

	EXPECT_EQ(temples.info.getBuildingNameCount(), 30);
	EXPECT_NE(std::string::npos,
		log.find("Warning: City building names from seed 2424867: 6 of the buildings found no unused name in 1024 draws and repeat one."))
		<< log;
}

TEST(BuildingNames, StuckGeneratorRepeatsANameWithOneWarning)
{
	// State 0 never changes, so every draw gives the first tavern's name again.
	CityFixture fixture(3, 1);
	for (int x = 0; x < 3; x++)
	{
		fixture.level.addTransition(fixture.tavernDefID, Int3(x, 1, 0));
	}

	DovraRandom random(0);
	const std::string log = TestKit::captureStderr([&]()
	{
		MapGeneration::generateDovraCityBuildingNames(0, 0, false, "Town", nullptr, random, fixture.exeData, fakeNpcName, fixture.level,
			fixture.info);
	});

	EXPECT_EQ("TP0 TS0", fixture.nameAt(Int3(0, 1, 0)));
	EXPECT_EQ("TP0 TS0", fixture.nameAt(Int3(2, 1, 0)));
	EXPECT_EQ(1, TestKit::countOccurrences(log, "Warning: ")) << log;
	EXPECT_NE(std::string::npos,
		log.find("Warning: City building names from seed 0: 2 of the buildings found no unused name in 1024 draws and repeat one."))
		<< log;
}

TEST(BuildingNames, WildChunkNamesComeFromTheChunkSeed)
{
	CityFixture fixture(3, 3);
	fixture.level.addTransition(fixture.tavernDefID, Int3(0, 1, 0));
	fixture.level.addTransition(fixture.tavernDefID, Int3(2, 1, 2)); // A second tavern shares the one name.
	fixture.level.addTransition(fixture.templeDefID, Int3(1, 1, 1));
	std::unordered_map<std::string, int> seenNames;

	const uint32_t chunkSeed = (3 << 16) + 4;
	MapGenerationWildChunkBuildingNameInfo first(Int2(3, 4));
	MapGeneration::generateDovraWildChunkBuildingNames(chunkSeed, fixture.level, fixture.exeData, first, fixture.info, seenNames);
	ASSERT_EQ(fixture.info.getBuildingNameCount(), 2);
	EXPECT_EQ(fixture.info.getBuildingName(*first.tryGetBuildingNameID(DovraInteriorType::Tavern)), "TP19 TS5");
	EXPECT_EQ(fixture.info.getBuildingName(*first.tryGetBuildingNameID(DovraInteriorType::Temple)), "Temple1-T1S0");

	// Another chunk drawing the same names reuses their IDs.
	MapGenerationWildChunkBuildingNameInfo second(Int2(9, 9));
	MapGeneration::generateDovraWildChunkBuildingNames(chunkSeed, fixture.level, fixture.exeData, second, fixture.info, seenNames);
	EXPECT_EQ(fixture.info.getBuildingNameCount(), 2);
	EXPECT_EQ(second.tryGetBuildingNameID(DovraInteriorType::Tavern), first.tryGetBuildingNameID(DovraInteriorType::Tavern));

	// A chunk without entrances gets no names.
	LevelDefinition empty;
	empty.init(1, 2, 1);
	MapGenerationWildChunkBuildingNameInfo third(Int2(0, 0));
	MapGeneration::generateDovraWildChunkBuildingNames(7, empty, fixture.exeData, third, fixture.info, seenNames);
	EXPECT_FALSE(third.hasBuildingNameID(DovraInteriorType::Tavern));
	EXPECT_FALSE(third.hasBuildingNameID(DovraInteriorType::Temple));
}
