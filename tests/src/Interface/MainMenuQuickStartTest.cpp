#include <algorithm>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "Audio/MusicDefinition.h"
#include "Game/Game.h"
#include "Interface/MainMenuUiMVC.h"
#include "Interface/MainMenuUiState.h"
#include "Items/ItemLibrary.h"
#include "Stats/CharacterClassLibrary.h"
#include "WorldMap/LocationDefinition.h"
#include "WorldMap/LocationInstance.h"
#include "WorldMap/ProvinceDefinition.h"
#include "WorldMap/ProvinceInstance.h"
#include "WorldMap/ProvinceLibrary.h"
#include "WorldMap/WorldMapInstance.h"
#include "kit/BootedGame.h"
#include "kit/QuickStartGame.h"
#include "kit/QuickStartPlaces.h"
#include "kit/TestPatterns.h"

namespace
{
	using TestKit::captureStderr;

	constexpr int CENTER_PROVINCE = 8;
	constexpr uint32_t SHUFFLE_SEED = 77;
	constexpr int PLAYER_ROLL_COUNT = 6; // Gender, race, class, portrait, health and gold.

	MainMenuUiModel::SeedSource makeSeedSource(uint32_t seed)
	{
		return [seed]() { return std::optional<uint32_t>(seed); };
	}

	// A selection as the main menu hands it over.
	struct QuickStartSelection
	{
		int testType;
		int testIndex;
		std::string name;
		std::optional<DovraInteriorType> interiorType;
		MapType mapType;
	};

	// The synthetic installation with every quick-start place, started, with the main menu open and the
	// physics world the frame loop would make.
	class MainMenuQuickStartTest : public testing::Test
	{
	protected:
		TestKit::QuickStartGame quickStartGame;
		TestKit::BootedGame &booted = quickStartGame.booted;

		// Lets a test change the installation first.
		virtual void beforeBoot() {}

		void SetUp() override
		{
			this->beforeBoot();
			bool started = false;
			std::string error;
			const std::string log = captureStderr([&]() { started = this->quickStartGame.boot(&error); });
			ASSERT_TRUE(started) << error << log;

			captureStderr(
			    [this]()
			    {
				    this->game().setNextContext(MainMenuUI::ContextName);
				    this->game().handleContextChanges();
			    });
		}

		Game &game() { return this->quickStartGame.game(); }

		std::string quickStart(const QuickStartSelection &selection, DovraWeatherType weather = DovraWeatherType::Clear,
		                       uint32_t randomSeed = 1)
		{
			this->game().random.init(randomSeed);
			return captureStderr(
			    [&]()
			    {
				    MainMenuUiController::onQuickStartButtonSelected(this->game(), selection.testType, selection.testIndex, selection.name,
				                                                     selection.interiorType, weather, selection.mapType,
				                                                     makeSeedSource(SHUFFLE_SEED));
			    });
		}

		const LocationDefinition &getQueuedLocation()
		{
			const GameState::WorldMapLocationIDs ids = this->game().gameState.getNextMapDefLocationIDs().value();
			return ProvinceLibrary::getInstance().getDefinition(ids.provinceID).getLocationDef(ids.locationID);
		}

		// The weather as the scene change would set it: the queued one, else the game state's.
		WeatherDefinition getStartWeather()
		{
			const GameState &gameState = this->game().gameState;
			return gameState.getNextMapDefWeatherDef().value_or(gameState.getWeatherDefinition());
		}
	};

	// The class indices of the library with and without a weapon of the item library.
	std::vector<int> findClasses(bool armed)
	{
		const CharacterClassLibrary &classes = CharacterClassLibrary::getInstance();
		std::vector<int> found;
		for (int i = 0; i < classes.getDefinitionCount(); i++)
		{
			const std::vector<int16_t> &allowed = classes.getDefinition(i).allowedWeapons;
			const std::vector<int> weapons = ItemLibrary::getInstance().getDefinitionIDsIf(
			    [&allowed](const ItemDefinition &itemDef) {
				    return (itemDef.type == ItemType::Weapon) &&
				           (std::find(allowed.begin(), allowed.end(), itemDef.weapon.index) != allowed.end());
			    });

			if (weapons.empty() != armed)
			{
				found.push_back(i);
			}
		}

		return found;
	}

	// A seed of the game's generator whose third draw picks the class.
	uint32_t findSeedForClass(int classID)
	{
		for (uint32_t seed = 1; seed < 10000; seed++)
		{
			Random random(seed);
			random.next();
			random.next();
			if ((random.next() % CharacterClassLibrary::CLASS_COUNT) == classID)
			{
				return seed;
			}
		}

		return 0;
	}

	uint32_t getStateAfterDraws(uint32_t seed, int drawCount)
	{
		Random random(seed);
		for (int i = 0; i < drawCount; i++)
		{
			random.next();
		}

		return random.getEngine().getState();
	}
} // namespace

// A row per test type and name: where the change goes, how it is queued, the clock and what the music selectors pick.
TEST_F(MainMenuQuickStartTest, EveryTestPlaceIsQueuedWithItsArgumentsClockAndMusic)
{
	struct QuickStartCase
	{
		QuickStartSelection selection;
		std::optional<int> provinceID;              // Only for the fixed places.
		std::optional<LocationDefinitionType> type; // Of the queued location.
		std::optional<CoordInt2> startCoord;
		Int2 startOffset;
		bool hasWeather;
		std::set<std::string> music; // Empty: exterior music of the weather and the time.
		bool hasJingle;
	};

	const std::set<std::string> dungeonMusic = { "DUNGEON1.MID", "DUNGEON2.MID", "DUNGEON3.MID", "DUNGEON4.MID" };
	const CoordInt2 wildStart(Int2(32, 32), Int2::Zero);
	const QuickStartCase cases[] = {
		{ { 0, 0, "START.MIF", DovraInteriorType::Dungeon, MapType::Interior },
		  CENTER_PROVINCE,
		  LocationDefinitionType::MainQuestDungeon,
		  std::nullopt,
		  Int2::Zero,
		  false,
		  dungeonMusic,
		  false },
		{ { 0, 1, "FINAL.MIF", DovraInteriorType::Dungeon, MapType::Interior },
		  TestKit::QuickStartPlaces::STAFF_PROVINCES[0],
		  LocationDefinitionType::MainQuestDungeon,
		  std::nullopt,
		  Int2::Zero,
		  false,
		  dungeonMusic,
		  false },
		{ { 0, 17, "FINAL.MIF", DovraInteriorType::Dungeon, MapType::Interior },
		  CENTER_PROVINCE,
		  LocationDefinitionType::City,
		  std::nullopt,
		  Int2::Zero,
		  false,
		  dungeonMusic,
		  false },
		{ { 1, 0, "BS1.MIF", DovraInteriorType::House, MapType::Interior },
		  std::nullopt,
		  LocationDefinitionType::City,
		  std::nullopt,
		  Int2::Zero,
		  false,
		  { "HOUSE.MID" },
		  false },
		{ { 1, 4, "PALACE5.MIF", DovraInteriorType::Palace, MapType::Interior },
		  std::nullopt,
		  LocationDefinitionType::City,
		  std::nullopt,
		  Int2::Zero,
		  false,
		  { "PALACE.MID" },
		  false },
		{ { 2, 0, "IMPERIAL.MIF", std::nullopt, MapType::City },
		  CENTER_PROVINCE,
		  LocationDefinitionType::City,
		  std::nullopt,
		  Int2::Zero,
		  true,
		  {},
		  true },
		{ { 2, 1, "Random City", std::nullopt, MapType::City },
		  std::nullopt,
		  LocationDefinitionType::City,
		  std::nullopt,
		  Int2::Zero,
		  true,
		  {},
		  true },
		{ { 2, 2, "Random Town", std::nullopt, MapType::City },
		  std::nullopt,
		  LocationDefinitionType::City,
		  std::nullopt,
		  Int2::Zero,
		  true,
		  {},
		  true },
		{ { 2, 3, "Random Village", std::nullopt, MapType::City },
		  std::nullopt,
		  LocationDefinitionType::City,
		  std::nullopt,
		  Int2::Zero,
		  true,
		  {},
		  true },
		{ { 3, 0, "WILD", std::nullopt, MapType::Wilderness },
		  std::nullopt,
		  LocationDefinitionType::City,
		  wildStart,
		  Int2::Zero,
		  true,
		  {},
		  false },
		{ { 4, 0, "Random Named", DovraInteriorType::Dungeon, MapType::Interior },
		  std::nullopt,
		  LocationDefinitionType::Dungeon,
		  std::nullopt,
		  Int2(1, 0),
		  false,
		  dungeonMusic,
		  false },
		{ { 4, 1, "Random Wild", DovraInteriorType::Dungeon, MapType::Interior },
		  std::nullopt,
		  LocationDefinitionType::City,
		  std::nullopt,
		  Int2(1, 0),
		  false,
		  dungeonMusic,
		  false },
	};

	for (const QuickStartCase &testCase : cases)
	{
		// A staff dungeon's place comes from the index; its level file is the final dungeon's.
		const QuickStartSelection &selection = testCase.selection;
		SCOPED_TRACE(selection.name + " " + std::to_string(selection.testIndex));
		this->game().gameState.clearMaps();
		this->game().setNextContext("");
		const std::string log = this->quickStart(selection);
		GameState &gameState = this->game().gameState;
		ASSERT_TRUE(gameState.hasPendingMapDefChange()) << log;
		EXPECT_EQ(this->game().getNextContextName(), "GameWorld");
		EXPECT_EQ(gameState.getNextMapDef().getMapType(), selection.mapType);
		if (selection.mapType == MapType::City)
		{
			// The templates hold the palace's graphics, premade or generated.
			EXPECT_EQ(log.find("No palace graphics found to revise."), std::string::npos) << log;
		}

		EXPECT_EQ(gameState.getNextMapStartCoord(), testCase.startCoord);
		EXPECT_FALSE(gameState.getPrevMapReturnCoord().has_value());
		EXPECT_EQ(gameState.getNextMapPlayerStartOffset(), testCase.startOffset);
		EXPECT_TRUE(gameState.getNextMapDiscardsActive());
		EXPECT_EQ(gameState.getNextMapDefWeatherDef().has_value(), testCase.hasWeather);
		if (selection.interiorType.has_value())
		{
			EXPECT_EQ(gameState.getNextMapDef().getSubDefinition().interior.interiorType, *selection.interiorType);
		}

		const GameState::WorldMapLocationIDs ids = gameState.getNextMapDefLocationIDs().value();
		if (testCase.provinceID.has_value())
		{
			EXPECT_EQ(ids.provinceID, *testCase.provinceID);
		}
		else
		{
			EXPECT_LT(ids.provinceID, CENTER_PROVINCE); // Random provinces never reach the centre.
		}

		// The staff entry 1 is its province's dungeon 1 (slot 33); the final entry the centre's location 0.
		if (selection.testType == MainMenuUiModel::TestType_MainQuest)
		{
			const std::optional<int> locationID =
			    (selection.testIndex == 1) ? 33 : ((selection.testIndex == 17) ? 0 : std::optional<int>());
			if (locationID.has_value())
			{
				EXPECT_EQ(ids.locationID, *locationID);
			}
		}

		const LocationDefinition &location = this->getQueuedLocation();
		EXPECT_EQ(location.getType(), testCase.type);
		if (selection.name == "Random Town")
		{
			EXPECT_EQ(location.getCityDef().cityType, DovraCityType::Town);
		}
		else if (selection.name == "Random Village")
		{
			EXPECT_EQ(location.getCityDef().cityType, DovraCityType::Village);
		}

		const Clock &clock = gameState.getClock();
		EXPECT_EQ(clock.hours, 6);
		EXPECT_EQ(clock.minutes, 45);
		EXPECT_EQ(clock.seconds, 0);
		EXPECT_TRUE(gameState.getNextMusicFunc());
		EXPECT_TRUE(gameState.getNextJingleMusicFunc());

		// What the selectors pick once the queued map is the active one.
		Random random(5);
		const MusicDefinition *music =
		    MainMenuUiController::getStartMusic(gameState.getNextMapDef(), this->getStartWeather(), clock, random);
		ASSERT_NE(music, nullptr);
		if (testCase.music.empty())
		{
			EXPECT_TRUE((music->type == MusicType::Weather) || (music->type == MusicType::Night)) << music->filename;
		}
		else
		{
			EXPECT_EQ(testCase.music.count(music->filename), 1u) << music->filename;
		}

		const MusicDefinition *jingle = MainMenuUiController::getStartJingle(selection.mapType, location, random);
		ASSERT_EQ(jingle != nullptr, testCase.hasJingle);
		if (jingle != nullptr)
		{
			EXPECT_EQ(jingle->jingleCityType, location.getCityDef().cityType);
			EXPECT_EQ(jingle->jingleClimateType, location.getCityDef().climateType);
		}

		const Player &player = this->game().player;
		EXPECT_TRUE(player.isPhysicsInited());
		EXPECT_EQ(player.displayName, "Player");
		EXPECT_GE(player.gold, 50);
		EXPECT_LT(player.gold, 200);
	}
}

TEST_F(MainMenuQuickStartTest, RandomNamedDungeonsAreNamedAndShownAndRandomWildOnesChangeNoLocation)
{
	const std::string log = this->quickStart({ 4, 0, "Random Named", DovraInteriorType::Dungeon, MapType::Interior });
	GameState &gameState = this->game().gameState;
	const GameState::WorldMapLocationIDs ids = gameState.getNextMapDefLocationIDs().value();
	const LocationInstance &named = gameState.getWorldMapInstance().getProvinceInstance(ids.provinceID).getLocationInstance(ids.locationID);
	EXPECT_EQ(named.getName(this->getQueuedLocation()), "Test Dungeon") << log;
	EXPECT_TRUE(named.isVisible());

	gameState.clearMaps();
	this->quickStart({ 4, 1, "Random Wild", DovraInteriorType::Dungeon, MapType::Interior });
	const GameState::WorldMapLocationIDs wildIDs = gameState.getNextMapDefLocationIDs().value();
	const LocationInstance &city =
	    gameState.getWorldMapInstance().getProvinceInstance(wildIDs.provinceID).getLocationInstance(wildIDs.locationID);
	EXPECT_FALSE(city.hasNameOverride());
	for (int p = 0; p < gameState.getWorldMapInstance().getProvinceCount(); p++)
	{
		const ProvinceInstance &province = gameState.getWorldMapInstance().getProvinceInstance(p);
		for (int i = 0; i < province.getLocationCount(); i++)
		{
			EXPECT_FALSE(province.getLocationInstance(i).hasNameOverride()) << p << " " << i;
		}
	}
}

// The player's rolls come one after another from the game's generator; a class with no weapon of the item library
// draws no weapon roll, so everything after it comes one draw earlier.
TEST_F(MainMenuQuickStartTest, AClassWithoutWeaponsDrawsOneRollFewer)
{
	const std::vector<int> unarmed = findClasses(false);
	const std::vector<int> armed = findClasses(true);
	ASSERT_FALSE(unarmed.empty());
	ASSERT_FALSE(armed.empty());

	const QuickStartSelection startDungeon { 0, 0, "START.MIF", DovraInteriorType::Dungeon, MapType::Interior };
	const uint32_t unarmedSeed = findSeedForClass(unarmed.front());
	ASSERT_NE(unarmedSeed, 0u);
	this->quickStart(startDungeon, DovraWeatherType::Clear, unarmedSeed);
	const Player &player = this->game().player;
	EXPECT_EQ(player.classID, unarmed.front());
	EXPECT_EQ(player.getEquippedWeaponItemDefID(), -1);
	EXPECT_EQ(this->game().random.getEngine().getState(), getStateAfterDraws(unarmedSeed, PLAYER_ROLL_COUNT));

	this->game().gameState.clearMaps();
	const uint32_t armedSeed = findSeedForClass(armed.front());
	ASSERT_NE(armedSeed, 0u);
	this->quickStart(startDungeon, DovraWeatherType::Clear, armedSeed);
	EXPECT_EQ(player.classID, armed.front());
	const int weaponDefID = player.getEquippedWeaponItemDefID();
	ASSERT_GE(weaponDefID, 0);
	EXPECT_EQ(ItemLibrary::getInstance().getDefinition(weaponDefID).type, ItemType::Weapon);
	EXPECT_EQ(player.inventory.getSlot(player.getEquippedWeaponInventorySlotIndex()).stackAmount, 1);
	EXPECT_EQ(this->game().random.getEngine().getState(), getStateAfterDraws(armedSeed, PLAYER_ROLL_COUNT + 1));
}

TEST_F(MainMenuQuickStartTest, AFailedBuildKeepsTheMenuAndASecondPressStartsOver)
{
	// The installation has no BS2.MIF. The second press of F goes through the menu's own selection: the first Main
	// Quest entry.
	GameState &gameState = this->game().gameState;
	const std::string log = this->quickStart({ 1, 0, "BS2.MIF", DovraInteriorType::House, MapType::Interior });
	EXPECT_NE(log.find("Error: Couldn't init MapDefinition for interior \""), std::string::npos) << log;
	EXPECT_FALSE(gameState.hasPendingMapDefChange());
	EXPECT_FALSE(gameState.getNextMusicFunc());
	EXPECT_TRUE(this->game().getNextContextName().empty());
	EXPECT_NE(gameState.getClock().minutes, 45);
	EXPECT_TRUE(this->game().player.isPhysicsInited()); // The rebuilt player stays.

	MainMenuUI::onTestGameInputAction(InputActionCallbackValues(&this->game(), false, true, false));
	EXPECT_TRUE(this->game().getNextContextName().empty());
	const std::string secondLog =
	    captureStderr([this]() { MainMenuUI::onTestGameInputAction(InputActionCallbackValues(&this->game(), true, false, false)); });
	EXPECT_TRUE(gameState.hasPendingMapDefChange()) << secondLog;
	EXPECT_EQ(gameState.getNextMapDefLocationIDs().value().provinceID, CENTER_PROVINCE);
	EXPECT_EQ(this->game().getNextContextName(), "GameWorld");
	EXPECT_EQ(this->game().physicsSystem.GetNumBodies(), 1); // The first capsule went with the new player.
}

// Snow kinds in a desert start as rain; elsewhere they stay snow.
class MainMenuQuickStartDesertTest : public MainMenuQuickStartTest
{
protected:
	void beforeBoot() override { TestKit::QuickStartPlaces::setTerrain(this->booted.folders.installation, 252); }
};

TEST_F(MainMenuQuickStartDesertTest, SnowInTheDesertStartsAsRain)
{
	for (const DovraWeatherType weather : { DovraWeatherType::Snow, DovraWeatherType::SnowOvercast, DovraWeatherType::SnowOvercast2 })
	{
		for (const QuickStartSelection &selection : { QuickStartSelection { 2, 1, "Random City", std::nullopt, MapType::City },
		                                              QuickStartSelection { 3, 0, "WILD", std::nullopt, MapType::Wilderness } })
		{
			this->game().gameState.clearMaps();
			const std::string log = this->quickStart(selection, weather);
			ASSERT_TRUE(this->game().gameState.hasPendingMapDefChange()) << log;
			EXPECT_EQ(this->getQueuedLocation().getCityDef().climateType, DovraClimateType::Desert);
			EXPECT_EQ(this->getStartWeather().type, WeatherType::Rain) << static_cast<int>(weather);
		}
	}

	this->game().gameState.clearMaps();
	this->quickStart({ 2, 1, "Random City", std::nullopt, MapType::City }, DovraWeatherType::Overcast);
	EXPECT_EQ(this->getStartWeather().type, WeatherType::Overcast);
}
