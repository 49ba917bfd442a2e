#include <array>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "kit/BinaryAssetWriter.h"
#include "kit/TestPatterns.h"

#include "Assets/CityDataFile.h"
#include "Assets/ExeData.h"
#include "Assets/WorldMapTerrain.h"
#include "Game/GameState.h"
#include "Math/DovraRandom.h"
#include "WorldMap/LocationInstance.h"
#include "WorldMap/ProvinceInstance.h"
#include "WorldMap/ProvinceLibrary.h"

using TestKit::assertionPattern;
using TestKit::captureStderr;
using TestKit::countOccurrences;

namespace
{
	constexpr uint8_t TEMPERATE = 251;
	constexpr uint8_t DESERT = 252;

	// Province 0's slots used by the tests; every other slot stands at (10, 20) and is named "P<p>L<slot>".
	constexpr int TEMPERATE_CITY = 0;  // (10, 20): global (0, 10), quarter 0.
	constexpr int DESERT_CITY = 1;     // (20, 20): global (1, 10), quarter 0, desert terrain.
	constexpr int SOUTH_EAST_CITY = 2; // (300, 150): global (27, 75), quarter 3.
	constexpr int UNNAMED_MAIN_QUEST_DUNGEON = 33;
	constexpr int DESERT_DUNGEON = 34; // (20, 20) like the desert city.

	// Provinces side by side without shared borders: province p covers x = 35p .. 35p + 30, y = 0 .. 100.
	std::array<DovraProvinceData, 9> makeProvinces()
	{
		std::array<DovraProvinceData, 9> provinces;
		for (int p = 0; p < 9; p++)
		{
			DovraProvinceData &province = provinces[p];
			province.name = "Province" + std::to_string(p);
			province.globalX = static_cast<uint16_t>(35 * p);
			province.globalW = 30;
			province.globalH = 100;
			for (int id = 0; id < DovraProvinceData::LOCATION_COUNT; id++)
			{
				DovraLocationData &location = province.getLocationData(id);
				location.name = "P" + std::to_string(p) + "L" + std::to_string(id);
				location.x = 10;
				location.y = 20;
			}
		}

		DovraProvinceData &province0 = provinces[0];
		province0.getLocationData(DESERT_CITY).x = 20;
		province0.getLocationData(DESERT_DUNGEON).x = 20;
		province0.getLocationData(SOUTH_EAST_CITY).x = 300;
		province0.getLocationData(SOUTH_EAST_CITY).y = 150;
		province0.getLocationData(UNNAMED_MAIN_QUEST_DUNGEON).name.clear();
		return provinces;
	}

	// The libraries a game state reads, built from kit-written city data and terrain.
	struct GameStateFixture
	{
		ExeData exeData;
		CityDataFile cityData;
		WorldMapTerrain terrain;
		ProvinceLibrary provinceLibrary;

		GameStateFixture()
		{
			this->exeData.locations.startDungeonName = "Start Dungeon";

			const std::string cityBytes = TestKit::BinaryAssetWriter::writeCityData(makeProvinces());
			EXPECT_TRUE(
			    this->cityData.initFromBytes("CITYDATA.65", Span<const std::byte>(reinterpret_cast<const std::byte *>(cityBytes.data()),
			                                                                      static_cast<int>(cityBytes.size()))));

			// The original reads the terrain picture 12 bytes early.
			std::vector<uint8_t> pixels(320 * 200, TEMPERATE);
			pixels[(10 * 320) + 1 - 12] = DESERT;
			std::istringstream stream(TestKit::BinaryAssetWriter::writeTerrainImg(pixels));
			EXPECT_TRUE(this->terrain.initFromStream("TERRAIN.IMG", stream));

			this->provinceLibrary.init(this->exeData, this->cityData, this->terrain);
		}
	};

	// A generator state whose next step rolls the value: (state >> 16) mod 100.
	uint32_t findStateBeforeRoll(int roll)
	{
		for (uint32_t state = 1;; state++)
		{
			if ((((state * DovraRandom::MULTIPLIER) >> 16) % 100) == static_cast<uint32_t>(roll))
			{
				return state;
			}
		}
	}

	uint32_t stepState(uint32_t state, int steps)
	{
		DovraRandom random(state);
		for (int i = 0; i < steps; i++)
		{
			random.next();
		}

		return random.getState();
	}
} // namespace

TEST(GameState, StartsEmptyAndLogsItsLife)
{
	GameStateFixture fixture;
	std::string log = captureStderr(
	    [&]()
	    {
		    GameState gameState(fixture.provinceLibrary, fixture.exeData, fixture.cityData);
		    EXPECT_EQ(gameState.getActiveMapDef().getMapType(), MapType::None);
		    EXPECT_EQ(gameState.getActiveLevelIndex(), -1);
		    EXPECT_FALSE(gameState.isActiveMapNested());
		    EXPECT_FALSE(gameState.hasPendingSceneChange());
		    EXPECT_EQ(gameState.getProvinceIndex(), -1);
		    EXPECT_EQ(gameState.getLocationIndex(), -1);
		    EXPECT_EQ(gameState.getDate().year, 389);
		    EXPECT_EQ(gameState.getDate().month, 0);
		    EXPECT_EQ(gameState.getDate().day, 0);
		    EXPECT_EQ(gameState.getClock().getTotalSeconds(), 0.0);
		    EXPECT_EQ(gameState.getWeatherDefinition().type, WeatherType::Clear);
		    EXPECT_EQ(gameState.getTavernRoomType(), -1);
		    EXPECT_FALSE(gameState.isResting());
		    EXPECT_TRUE(std::isinf(gameState.getGuardSpawnState().remainingSeconds));
	    });

	EXPECT_NE(log.find("] Initializing.\n"), std::string::npos) << log;
	EXPECT_NE(log.find("] Closing.\n"), std::string::npos) << log;
}

TEST(GameState, QuarterWeatherBucketsFollowTheRoll)
{
	struct RollCase
	{
		int roll;
		int bucket;
	};

	const RollCase cases[] = { { 9, 4 }, { 10, 0 }, { 19, 0 }, { 20, 3 }, { 39, 3 }, { 40, 1 }, { 59, 1 }, { 60, 2 } };

	GameStateFixture fixture;
	fixture.exeData.locations.climates.fill(2);
	for (const RollCase &testCase : cases)
	{
		SCOPED_TRACE(testCase.roll);

		// Only the entry of climate 2, season 3 (a first game's month 0) and the expected bucket is set.
		fixture.exeData.locations.weatherTable.fill(0);
		fixture.exeData.locations.weatherTable[(2 * 20) + (3 * 5) + testCase.bucket] = 5;

		GameState gameState(fixture.provinceLibrary, fixture.exeData, fixture.cityData);
		const uint32_t state = findStateBeforeRoll(testCase.roll);
		DovraRandom random(state);
		gameState.init(random);

		EXPECT_EQ(gameState.getWeathers()[0], 5);
		EXPECT_EQ(random.getState(), stepState(state, 36));
	}
}

TEST(GameState, NewGameRollsTheSeasonReachedThenResetsTheDate)
{
	GameStateFixture fixture;
	fixture.exeData.locations.climates.fill(1);
	for (int season = 0; season < 4; season++)
	{
		for (int bucket = 0; bucket < 5; bucket++)
		{
			fixture.exeData.locations.weatherTable[20 + (season * 5) + bucket] = static_cast<uint8_t>(season);
		}
	}

	GameState gameState(fixture.provinceLibrary, fixture.exeData, fixture.cityData);
	DovraRandom random;
	gameState.init(random);
	EXPECT_EQ(gameState.getWeathers()[7], 3);

	// Months 5-7 are summer (1); the date then starts over.
	gameState.getDate() = Date(391, 6, 17);
	gameState.init(random);
	EXPECT_EQ(gameState.getWeathers()[7], 1);
	EXPECT_EQ(gameState.getDate().year, 389);
	EXPECT_EQ(gameState.getDate().month, 0);
	EXPECT_EQ(gameState.getDate().day, 0);
}

// The executable's tables are outside data: a climate past the table or an unknown weather code costs that
// quarter its weather (clear), and every quarter still takes its step.
TEST(GameState, BadWeatherTablesGiveClearQuartersNotACrash)
{
	GameStateFixture fixture;
	fixture.exeData.locations.weatherTable.fill(2);
	fixture.exeData.locations.climates[4] = 7; // 7 * 20 is past the table.
	fixture.exeData.locations.climates[5] = 6;
	for (int i = 0; i < 20; i++)
	{
		fixture.exeData.locations.weatherTable[(6 * 20) + i] = 8; // No such weather.
	}

	GameState gameState(fixture.provinceLibrary, fixture.exeData, fixture.cityData);
	const uint32_t state = 77;
	DovraRandom random(state);
	const std::string log = captureStderr([&]() { gameState.init(random); });

	EXPECT_EQ(gameState.getWeathers()[3], 2);
	EXPECT_EQ(gameState.getWeathers()[4], 0);
	EXPECT_EQ(gameState.getWeathers()[5], 0);
	EXPECT_EQ(gameState.getWeathers()[6], 2);
	EXPECT_EQ(random.getState(), stepState(state, 36));
	EXPECT_EQ(countOccurrences(log, "Error: "), 2) << log;
	EXPECT_NE(log.find("of quarter 4 "), std::string::npos) << log;
	EXPECT_NE(log.find("of quarter 5 "), std::string::npos) << log;
}

TEST(GameState, MainQuestDungeonsExceptTheStartBecomeVisible)
{
	GameStateFixture fixture;
	GameState gameState(fixture.provinceLibrary, fixture.exeData, fixture.cityData);
	DovraRandom random;
	gameState.init(random);

	const WorldMapInstance &worldMap = gameState.getWorldMapInstance();
	ASSERT_EQ(worldMap.getProvinceCount(), 9);
	const ProvinceInstance &province0 = worldMap.getProvinceInstance(0);
	EXPECT_TRUE(province0.getLocationInstance(32).isVisible());
	EXPECT_FALSE(province0.getLocationInstance(UNNAMED_MAIN_QUEST_DUNGEON).isVisible());
	EXPECT_FALSE(province0.getLocationInstance(DESERT_DUNGEON).isVisible());
	EXPECT_TRUE(province0.getLocationInstance(TEMPERATE_CITY).isVisible());
	EXPECT_TRUE(worldMap.getProvinceInstance(5).getLocationInstance(33).isVisible());

	const ProvinceInstance &center = worldMap.getProvinceInstance(8);
	ASSERT_EQ(center.getLocationCount(), 49);
	EXPECT_EQ(fixture.provinceLibrary.getDefinition(8).getLocationDef(48).getName(), "Start Dungeon");
	EXPECT_FALSE(center.getLocationInstance(48).isVisible());
}

TEST(GameState, DesertCitiesSeeRainForSnow)
{
	struct WeatherCase
	{
		int quarterWeather;
		int desertCity, desertDungeon, temperateCity;
	};

	const WeatherCase cases[] = { { 4, 2, 4, 4 }, { 3, 2, 3, 3 }, { 7, 2, 7, 7 }, { 1, 1, 1, 1 }, { 5, 5, 5, 5 } };

	GameStateFixture fixture;
	EXPECT_EQ(fixture.provinceLibrary.getDefinition(0).getLocationDef(DESERT_CITY).getCityDef().climateType, DovraClimateType::Desert);
	EXPECT_EQ(fixture.provinceLibrary.getDefinition(0).getLocationDef(TEMPERATE_CITY).getCityDef().climateType,
	          DovraClimateType::Temperate);
	for (const WeatherCase &testCase : cases)
	{
		SCOPED_TRACE(testCase.quarterWeather);
		fixture.exeData.locations.weatherTable.fill(static_cast<uint8_t>(testCase.quarterWeather));
		GameState gameState(fixture.provinceLibrary, fixture.exeData, fixture.cityData);
		DovraRandom random;
		gameState.rollQuarterWeathers(random);

		EXPECT_EQ(gameState.getWeatherForLocation(0, DESERT_CITY), testCase.desertCity);
		EXPECT_EQ(gameState.getWeatherForLocation(0, DESERT_DUNGEON), testCase.desertDungeon);
		EXPECT_EQ(gameState.getWeatherForLocation(0, TEMPERATE_CITY), testCase.temperateCity);
	}
}

TEST(GameState, LocationQuartersComeFromTheirGlobalPoints)
{
	GameStateFixture fixture;
	GameState gameState(fixture.provinceLibrary, fixture.exeData, fixture.cityData);
	EXPECT_EQ(gameState.getLocationGlobalQuarter(0, TEMPERATE_CITY), 0);
	EXPECT_EQ(gameState.getLocationGlobalQuarter(0, SOUTH_EAST_CITY), 3);
	EXPECT_EQ(gameState.getLocationGlobalQuarter(6, TEMPERATE_CITY), 24);

	// The quarter's weather is the one a location reports.
	fixture.exeData.locations.climates.fill(0);
	fixture.exeData.locations.climates[3] = 1;
	for (int i = 0; i < 20; i++)
	{
		fixture.exeData.locations.weatherTable[i] = 1;
		fixture.exeData.locations.weatherTable[20 + i] = 6;
	}

	DovraRandom random;
	gameState.rollQuarterWeathers(random);
	EXPECT_EQ(gameState.getWeatherForLocation(0, SOUTH_EAST_CITY), 6);
	EXPECT_EQ(gameState.getWeatherForLocation(0, TEMPERATE_CITY), 1);
}

TEST(GameState, GettersWithoutAMapLogAndGiveNothing)
{
	GameStateFixture fixture;
	GameState gameState(fixture.provinceLibrary, fixture.exeData, fixture.cityData);
	int skyIndex = 0;
	double ceilingScale = 1.0;
	const std::string log = captureStderr(
	    [&]()
	    {
		    skyIndex = gameState.getActiveSkyIndex();
		    ceilingScale = gameState.getActiveCeilingScale();
	    });

	EXPECT_EQ(skyIndex, -1);
	EXPECT_EQ(ceilingScale, 0.0);
	EXPECT_NE(log.find("Error: No valid map for obtaining active sky index.\n"), std::string::npos) << log;
	EXPECT_NE(log.find("Error: No valid map for obtaining ceiling scale.\n"), std::string::npos) << log;

	EXPECT_EXIT(gameState.getPrevMapDef(), testing::ExitedWithCode(1), assertionPattern("this->isActiveMapNested()"));
	EXPECT_EXIT(gameState.getLocationDefinition(), testing::ExitedWithCode(1), "Error: Index '-1' out of bounds\\.\n");
}

TEST(GameState, ClearPlayStateKeepsTheWorldAndTime)
{
	GameStateFixture fixture;
	fixture.exeData.locations.weatherTable.fill(4);
	GameState gameState(fixture.provinceLibrary, fixture.exeData, fixture.cityData);
	DovraRandom random;
	gameState.init(random);
	gameState.getWorldMapInstance().getProvinceInstance(2).getLocationInstance(40).setVisible(true);
	gameState.getDate() = Date(390, 4, 3);
	gameState.getClock().init(13, 20, 5);
	gameState.setTravelData(TravelData { 3, 2, 5 });
	gameState.setChasmAnimSeconds(0.25);
	gameState.startRestingHours(4);
	gameState.setTavernRoom(1, 86400.0);
	gameState.addAutomapDirectionsDetailEntry("Temple", Int3(1, 1, 1));
	gameState.queueLevelTransitionCalculation(CoordInt3(), CoordInt3());

	gameState.clearPlayState();

	EXPECT_FALSE(gameState.getTravelData().has_value());
	EXPECT_EQ(gameState.getChasmAnimSeconds(), 0.0);
	EXPECT_FALSE(gameState.isResting());
	EXPECT_EQ(gameState.getTavernRoomType(), -1);
	EXPECT_EQ(gameState.getTavernRoomSecondsLeft(), 0.0);
	EXPECT_TRUE(gameState.getAutomapDirectionsEntries().empty());
	EXPECT_FALSE(gameState.getLevelTransitionCalculation().has_value());

	EXPECT_TRUE(gameState.getWorldMapInstance().getProvinceInstance(2).getLocationInstance(40).isVisible());
	EXPECT_EQ(gameState.getWeathers()[10], 4);
	EXPECT_EQ(gameState.getDate().year, 390);
	EXPECT_EQ(gameState.getClock().hours, 13);
}
