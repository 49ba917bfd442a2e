#include <functional>
#include <string>
#include <utility>

#include "gtest/gtest.h"

#include "kit/TestPatterns.h"

#include "Assets/CityDataFile.h"
#include "Assets/ExeData.h"
#include "Game/GameState.h"
#include "Math/Random.h"
#include "WorldMap/ProvinceLibrary.h"

using TestKit::captureStderr;
using TestKit::countOccurrences;

namespace
{
	// The queues read no library, so empty ones do.
	struct QueueFixture
	{
		ProvinceLibrary provinceLibrary;
		ExeData exeData;
		CityDataFile cityData;
		GameState gameState;

		QueueFixture() : gameState(provinceLibrary, exeData, cityData) {}
	};

	MapDefinition makeMap(MapType type, int levelCount)
	{
		MapDefinition mapDef;
		mapDef.initLevels(levelCount, 1);
		mapDef.getSubDefinition().type = type;
		return mapDef;
	}

	void queueCity(GameState &gameState)
	{
		gameState.queueMapDefChange(makeMap(MapType::City, 1), CoordInt2(Int2(1, 2), Int2(3, 4)), std::nullopt, Int2::Zero, std::nullopt,
		                            true, std::nullopt);
	}

	void queueLevel2(GameState &gameState)
	{
		gameState.queueLevelIndexChange(2, CoordInt2(Int2(0, 1), Int2(63, 10)), Int2(1, 0));
	}

	const MusicDefinition *pickMusic(Game &)
	{
		return nullptr;
	}

	const MusicDefinition *pickJingle(Game &)
	{
		return nullptr;
	}

	using MusicPicker = const MusicDefinition *(*)(Game &);

	bool holds(const GameState::SceneChangeMusicFunc &func, MusicPicker picker)
	{
		const MusicPicker *target = func.target<MusicPicker>();
		return (target != nullptr) && (*target == picker);
	}
} // namespace

TEST(GameStateQueues, MapChangeStoresItsRequest)
{
	QueueFixture fixture;
	GameState &gameState = fixture.gameState;
	WeatherDefinition rain;
	rain.initRain(true);
	gameState.queueMapDefChange(makeMap(MapType::Interior, 3), CoordInt2(Int2(1, 2), Int2(3, 4)), CoordInt3(Int2(5, 6), Int3(7, 1, 8)),
	                            Int2(0, -1), GameState::WorldMapLocationIDs { 4, 17 }, false, rain);

	ASSERT_TRUE(gameState.hasPendingMapDefChange());
	EXPECT_FALSE(gameState.hasPendingLevelIndexChange());
	EXPECT_EQ(gameState.getNextMapDef().getMapType(), MapType::Interior);
	EXPECT_EQ(gameState.getNextMapDef().getLevelCount(), 3);
	EXPECT_EQ(gameState.getNextMapStartCoord(), CoordInt2(Int2(1, 2), Int2(3, 4)));
	EXPECT_EQ(gameState.getPrevMapReturnCoord(), CoordInt3(Int2(5, 6), Int3(7, 1, 8)));
	EXPECT_EQ(gameState.getNextMapPlayerStartOffset(), Int2(0, -1));
	ASSERT_TRUE(gameState.getNextMapDefLocationIDs().has_value());
	EXPECT_EQ(gameState.getNextMapDefLocationIDs()->provinceID, 4);
	EXPECT_EQ(gameState.getNextMapDefLocationIDs()->locationID, 17);
	EXPECT_FALSE(gameState.getNextMapDiscardsActive());
	ASSERT_TRUE(gameState.getNextMapDefWeatherDef().has_value());
	EXPECT_TRUE(*gameState.getNextMapDefWeatherDef() == rain);

	// Dropping the maps drops the request but not its start coordinate.
	gameState.clearMaps();
	EXPECT_FALSE(gameState.hasPendingSceneChange());
	EXPECT_FALSE(gameState.getPrevMapReturnCoord().has_value());
	EXPECT_FALSE(gameState.getNextMapDefLocationIDs().has_value());
	EXPECT_EQ(gameState.getNextMapPlayerStartOffset(), Int2::Zero);
	EXPECT_EQ(gameState.getNextMapStartCoord(), CoordInt2(Int2(1, 2), Int2(3, 4)));
}

TEST(GameStateQueues, LevelChangeKeepsTheStairsChunk)
{
	QueueFixture fixture;
	GameState &gameState = fixture.gameState;
	queueLevel2(gameState);

	ASSERT_TRUE(gameState.hasPendingLevelIndexChange());
	EXPECT_FALSE(gameState.hasPendingMapDefChange());
	EXPECT_EQ(gameState.getNextLevelIndex(), 2);
	EXPECT_EQ(gameState.getNextLevelVoxel(), CoordInt2(Int2(0, 1), Int2(63, 10)));
	EXPECT_EQ(gameState.getNextMapPlayerStartOffset(), Int2(1, 0));

	// The stair stays for the next change even when the maps are dropped.
	gameState.clearMaps();
	EXPECT_FALSE(gameState.hasPendingSceneChange());
	EXPECT_EQ(gameState.getNextLevelVoxel(), CoordInt2(Int2(0, 1), Int2(63, 10)));
}

// One change per frame: the second request of any kind is refused with its line and the first one stays.
TEST(GameStateQueues, SecondSceneChangeIsRefused)
{
	struct RefusalCase
	{
		const char *name;
		std::function<void(GameState &)> first, second;
		bool firstIsMap; // Else the first is the level change to 2.
		const char *message;
	};

	const auto queueInterior = [](GameState &gameState) {
		gameState.queueMapDefChange(makeMap(MapType::Interior, 1), std::nullopt, std::nullopt, Int2::Zero, std::nullopt, true,
		                            std::nullopt);
	};

	const auto queueLevel5 = [](GameState &gameState) { gameState.queueLevelIndexChange(5, CoordInt2(), Int2(0, 1)); };
	const auto popMap = [](GameState &gameState)
	{
		Random random(1);
		gameState.queueMapDefPop(random);
	};

	const RefusalCase cases[] = {
		{ "map, then map", queueCity, queueInterior, true, "Error: Already queued map definition change to 1.\n" },
		{ "map, then pop", queueCity, popMap, true, "Error: Already queued map definition change to 1.\n" },
		{ "level, then map", queueLevel2, queueInterior, false, "Error: Already changing level index to 2 this frame.\n" },
		{ "level, then pop", queueLevel2, popMap, false, "Error: Already changing level index to 2 this frame.\n" },
		{ "level, then level", queueLevel2, queueLevel5, false, "Error: Already queued level index change to level 2.\n" },
		{ "map, then level", queueCity, queueLevel5, true, "Error: Already changing map definition change to 1 this frame.\n" }
	};

	for (const RefusalCase &testCase : cases)
	{
		SCOPED_TRACE(testCase.name);
		QueueFixture fixture;
		GameState &gameState = fixture.gameState;
		testCase.first(gameState);
		const std::string log = captureStderr([&]() { testCase.second(gameState); });

		EXPECT_EQ(countOccurrences(log, testCase.message), 1) << log;
		EXPECT_EQ(countOccurrences(log, "] "), 1) << log;
		if (testCase.firstIsMap)
		{
			EXPECT_EQ(gameState.getNextMapDef().getMapType(), MapType::City);
			EXPECT_EQ(gameState.getNextMapStartCoord(), CoordInt2(Int2(1, 2), Int2(3, 4)));
			EXPECT_EQ(gameState.getNextLevelIndex(), -1);
		}
		else
		{
			EXPECT_EQ(gameState.getNextLevelIndex(), 2);
			EXPECT_EQ(gameState.getNextLevelVoxel(), CoordInt2(Int2(0, 1), Int2(63, 10)));
			EXPECT_EQ(gameState.getNextMapPlayerStartOffset(), Int2(1, 0));
			EXPECT_EQ(gameState.getNextMapDef().getMapType(), MapType::None);
		}
	}
}

TEST(GameStateQueues, RefusedMapIsNotTakenFromTheCaller)
{
	QueueFixture fixture;
	queueCity(fixture.gameState);
	MapDefinition refused = makeMap(MapType::Wilderness, 4);
	captureStderr(
	    [&]() {
		    fixture.gameState.queueMapDefChange(std::move(refused), std::nullopt, std::nullopt, Int2::Zero, std::nullopt, true,
		                                        std::nullopt);
	    });

	EXPECT_EQ(refused.getMapType(), MapType::Wilderness);
	EXPECT_EQ(refused.getLevelCount(), 4);
}

TEST(GameStateQueues, PopWithoutAnExteriorWarns)
{
	QueueFixture fixture;
	Random random(1);
	const std::string log = captureStderr([&]() { fixture.gameState.queueMapDefPop(random); });
	EXPECT_NE(log.find("Warning: No exterior map to return to.\n"), std::string::npos) << log;
	EXPECT_FALSE(fixture.gameState.hasPendingSceneChange());
	EXPECT_FALSE(fixture.gameState.getNextMapDefWeatherDef().has_value());
}

TEST(GameStateQueues, MusicHasItsOwnSlot)
{
	QueueFixture fixture;
	GameState &gameState = fixture.gameState;

	// Music is taken while a scene change is pending: the slot doesn't look at the change.
	queueCity(gameState);
	gameState.queueMusicOnSceneChange(pickMusic, GameState::SceneChangeMusicFunc());
	EXPECT_TRUE(holds(gameState.getNextMusicFunc(), pickMusic));
	EXPECT_FALSE(gameState.getNextJingleMusicFunc());

	// A music selector alone already fills the slot.
	const std::string log = captureStderr([&]() { gameState.queueMusicOnSceneChange(pickJingle, pickJingle); });
	EXPECT_EQ(countOccurrences(log, "Error: Already have music queued on map change.\n"), 1) << log;
	EXPECT_TRUE(holds(gameState.getNextMusicFunc(), pickMusic));
	EXPECT_FALSE(gameState.getNextJingleMusicFunc());

	// Dropping the maps drops the music; a jingle alone fills the slot too.
	gameState.clearMaps();
	EXPECT_FALSE(gameState.getNextMusicFunc());
	gameState.queueMusicOnSceneChange(GameState::SceneChangeMusicFunc(), pickJingle);
	const std::string jingleLog = captureStderr([&]() { gameState.queueMusicOnSceneChange(pickMusic, pickMusic); });
	EXPECT_EQ(countOccurrences(jingleLog, "Error: Already have music queued on map change.\n"), 1) << jingleLog;
	EXPECT_TRUE(holds(gameState.getNextJingleMusicFunc(), pickJingle));
}

TEST(GameStateQueues, OneLevelTransitionWaitsAtATime)
{
	QueueFixture fixture;
	GameState &gameState = fixture.gameState;
	const CoordInt3 playerCoord(Int2(-1, 1), Int3(63, 1, 0));
	const CoordInt3 transitionCoord(Int2(-1, 1), Int3(62, 1, 0));
	gameState.queueLevelTransitionCalculation(playerCoord, transitionCoord);
	const std::string log = captureStderr([&]() { gameState.queueLevelTransitionCalculation(CoordInt3(), CoordInt3()); });

	EXPECT_EQ(countOccurrences(log, "Error: Already calculating level transition.\n"), 1) << log;
	ASSERT_TRUE(gameState.getLevelTransitionCalculation().has_value());
	EXPECT_EQ(gameState.getLevelTransitionCalculation()->playerCoord, playerCoord);
	EXPECT_EQ(gameState.getLevelTransitionCalculation()->transitionCoord, transitionCoord);

	gameState.clearLevelTransitionCalculation();
	gameState.queueLevelTransitionCalculation(transitionCoord, playerCoord);
	EXPECT_EQ(gameState.getLevelTransitionCalculation()->playerCoord, transitionCoord);
}

TEST(GameStateQueues, PlayerCoordOfABodyPosition)
{
	struct CoordCase
	{
		Double3 position;
		double ceilingScale;
		CoordInt3 expected;
	};

	const CoordCase cases[] = { { Double3(-0.5, 2.9, 64.2), 1.5, CoordInt3(Int2(-1, 1), Int3(63, 1, 0)) },
		                        { Double3(10.0, 3.0, 0.0), 1.5, CoordInt3(Int2(0, 0), Int3(10, 2, 0)) },
		                        { Double3(-64.0, 0.5, -64.5), 1.0, CoordInt3(Int2(-1, -2), Int3(0, 0, 63)) },
		                        { Double3(130.75, -0.25, 127.99), 1.0, CoordInt3(Int2(2, 1), Int3(2, -1, 63)) } };

	for (const CoordCase &testCase : cases)
	{
		SCOPED_TRACE(testing::Message() << testCase.position.x << ", " << testCase.position.y << ", " << testCase.position.z);
		EXPECT_EQ(LevelTransitionCalculation::makePlayerCoord(testCase.position, testCase.ceilingScale), testCase.expected);
	}
}

TEST(GameStateQueues, OneDirectionsEntryPerPosition)
{
	QueueFixture fixture;
	GameState &gameState = fixture.gameState;
	gameState.addAutomapDirectionsDetailEntry("Temple", Int3(10, 1, 20));
	gameState.addAutomapDirectionsDetailEntry("Mages Guild", Int3(10, 1, 20));
	gameState.addAutomapDirectionsDetailEntry("Tavern", Int3(10, 2, 20));

	ASSERT_EQ(gameState.getAutomapDirectionsEntries().size(), 2u);
	EXPECT_EQ(gameState.getAutomapDirectionsEntries()[0].name, "Temple");
	EXPECT_EQ(gameState.getAutomapDirectionsEntries()[1].name, "Tavern");

	gameState.clearMaps();
	EXPECT_EQ(gameState.getAutomapDirectionsEntries().size(), 2u);
	gameState.clearPlayState();
	EXPECT_TRUE(gameState.getAutomapDirectionsEntries().empty());
}

TEST(GameStateQueues, EntityCreationsWaitInOrderUntilTheMapsAreCleared)
{
	QueueFixture fixture;
	GameState &gameState = fixture.gameState;
	EntityInitInfo arrow;
	arrow.defID = 7;
	arrow.position = Double3(1.5, 0.5, 2.5);
	arrow.soundFilename = "ARROW.VOC";
	gameState.queueEntityInstantiate(arrow);
	arrow.defID = 8;
	gameState.queueEntityInstantiate(arrow);

	const std::vector<EntityInitInfo> &queue = gameState.getEntityInitInfoQueue();
	ASSERT_EQ(queue.size(), 2u);
	EXPECT_EQ(queue[0].defID, 7);
	EXPECT_EQ(queue[0].position, Double3(1.5, 0.5, 2.5));
	EXPECT_EQ(queue[0].soundFilename, "ARROW.VOC");
	EXPECT_EQ(queue[1].defID, 8);

	gameState.clearMaps();
	EXPECT_TRUE(gameState.getEntityInitInfoQueue().empty());
}
