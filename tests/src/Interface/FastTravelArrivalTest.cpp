#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "Assets/BinaryAssetLibrary.h"
#include "Assets/DovraTemplateDat.h"
#include "Interface/CinematicLibrary.h"
#include "Interface/MainMenuUiMVC.h"
#include "Interface/MainMenuUiState.h"
#include "Interface/FastTravelUiMVC.h"
#include "Interface/GameWorldUiState.h"
#include "Interface/MainQuestSplashUiState.h"
#include "Interface/ProvinceMapUiMVC.h"
#include "Interface/TextCinematicUiState.h"
#include "Interface/WorldMapUiState.h"
#include "Time/DovraDateUtils.h"
#include "WorldMap/DovraLocationUtils.h"
#include "WorldMap/ProvinceLibrary.h"
#include "kit/BootedGame.h"
#include "kit/CompleteInstallation.h"
#include "kit/FakeInputState.h"
#include "kit/GameRig.h"
#include "kit/ProvinceMapPlaces.h"
#include "kit/QuickStartPlaces.h"
#include "kit/WorldMapShapes.h"
#include "kit/WorldMapTravel.h"

#include "ProvinceClickTestUtils.h"
#include "ScreenTestUtils.h"

#include "utilities/String.h"

namespace
{
	using TestKit::captureStderr;
	namespace Kit = TestKit::WorldMapTravel;

	constexpr int CITY_STATE_ID = 3;
	constexpr int TOWN_ID = 8;
	constexpr int VILLAGE_ID = 16;
	constexpr int STAFF_DUNGEON_ID = 32;
	constexpr int QUEST_DUNGEON_ID = 33;
	constexpr int DUNGEON_ID = 40;
	// Its quest dungeon's level is missing. A level's name keeps only its seed's first eight digits, so dungeons of
	// neighbouring provinces share levels; this one's isn't that of the centre province's dungeon in the staff dungeon's
	// slot, nor of those the tests enter.
	constexpr int UNBUILDABLE_PROVINCE_ID = 7;

	// Carriage returns as spaces, single spaces: the arrival text before it is broken into lines.
	std::string makeSingleSpaced(const std::string &text)
	{
		std::string result;
		for (const char c : text)
		{
			const char spaced = ((c == '\r') || (c == '\n')) ? ' ' : c;
			if ((spaced != ' ') || result.empty() || (result.back() != ' '))
			{
				result += spaced;
			}
		}

		return result;
	}

	// The places of the province map and the quick start with the world map's files; the quest dungeon of province 7 has no
	// level.
	class FastTravelArrivalTest : public ScreenTestUtils::ScreenTest
	{
	protected:
		void beforeBoot() override
		{
			TestKit::SyntheticInstallation &installation = this->booted.folders.installation;
			TestKit::ProvinceMapPlaces::add(installation);
			TestKit::QuickStartPlaces::add(installation);
			Kit::add(installation);
			installation.files.erase(Kit::getMainQuestMifName(installation, UNBUILDABLE_PROVINCE_ID, QUEST_DUNGEON_ID));
		}

		void SetUp() override
		{
			ScreenTestUtils::ScreenTest::SetUp();
			Game &game = this->game();
			game.gameState.init(game.dovraRandom);
			game.gameState.setCurrentLocation(0, 0);
			game.player.diseaseID = -1;
		}

		void TearDown() override
		{
			GameWorldUI::state.pendingPopUpText.clear();
			MainQuestSplashUI::state.provinceID = -1;
			TextCinematicUI::state.initInfo = TextCinematicUiInitInfo();
		}

		std::string arrive(int provinceID, int locationID, int travelDays)
		{
			Game &game = this->game();
			game.gameState.clearMaps();
			game.setNextContext("");
			game.gameState.setTravelData(TravelData { locationID, provinceID, travelDays });
			return captureStderr([&]() { FastTravelUiController::onAnimationFinished(game, provinceID, locationID, travelDays); });
		}

		// Whether the last arrival opened the death vision: the text cinematic of death is next, ending in the main menu.
		bool isDeathVisionNext()
		{
			Game &game = this->game();
			if (game.getNextContextName() != TextCinematicUI::ContextName)
			{
				return false;
			}

			const TextCinematicUiInitInfo &initInfo = TextCinematicUI::state.initInfo;
			const TextCinematicDefinition &def = CinematicLibrary::getInstance().getTextCinematic(initInfo.textCinematicDefinitionIndex);
			EXPECT_EQ(def.kind, TextCinematicKind::Death);
			EXPECT_EQ(def.variant, 0);
			EXPECT_GT(initInfo.secondsPerImage, 0.0);
			return true;
		}
	};

	class FastTravelUnbuildableTest : public FastTravelArrivalTest
	{
	protected:
		void beforeBoot() override
		{
			FastTravelArrivalTest::beforeBoot();
			std::map<std::string, std::string> &files = this->booted.folders.installation.files;
			for (int i = 1; i <= 5; i++)
			{
				files.erase("CITY" + std::to_string(i) + ".MIF");
			}

			files.erase("RANDOM1.MIF");
		}
	};
} // namespace

TEST(FastTravelUiModelTest, TimeRiskAndGreetingKeys)
{
	// Midnight starts the next day, the 30th day the next month, the 12th month the next year.
	struct TimeCase
	{
		Date date;
		int hours;
		int days;
		Date expectedDate;
		int expectedHours;
	};

	const TimeCase timeCases[] = { { Date(400, 3, 5), 22, 0, Date(400, 3, 5), 23 },
		                           { Date(400, 3, 5), 22, 2, Date(400, 3, 8), 0 },
		                           { Date(400, 11, 29), 23, 0, Date(401, 0, 0), 0 },
		                           { Date(400, 11, 28), 5, 32, Date(401, 1, 0), 10 } };
	const int addedHours[] = { 1, 2, 1, 5 };
	for (int i = 0; i < 4; i++)
	{
		const TimeCase &timeCase = timeCases[i];
		Date date = timeCase.date;
		Clock clock;
		clock.init(timeCase.hours, 17, 42);
		FastTravelUiModel::advanceTime(timeCase.days, addedHours[i], &date, &clock);
		EXPECT_EQ(date.year, timeCase.expectedDate.year) << i;
		EXPECT_EQ(date.month, timeCase.expectedDate.month) << i;
		EXPECT_EQ(date.day, timeCase.expectedDate.day) << i;
		EXPECT_EQ(clock.hours, timeCase.expectedHours) << i;
		EXPECT_EQ(clock.minutes, 17);
		EXPECT_EQ(clock.seconds, 42);
	}

	EXPECT_FALSE(FastTravelUiModel::getDiseaseDeathChance(9).has_value());
	EXPECT_EQ(FastTravelUiModel::getDiseaseDeathChance(10), 0.0);
	EXPECT_DOUBLE_EQ(*FastTravelUiModel::getDiseaseDeathChance(60), 0.5);
	EXPECT_EQ(FastTravelUiModel::getDiseaseDeathChance(110), 1.0);
	EXPECT_EQ(FastTravelUiModel::getDiseaseDeathChance(1000), 1.0);

	EXPECT_EQ(FastTravelUiModel::getGreetingKey(0, 0, DovraCityType::CityState), 600);
	EXPECT_EQ(FastTravelUiModel::getGreetingKey(8, 7, DovraCityType::CityState), 671);
	EXPECT_EQ(FastTravelUiModel::getGreetingKey(3, 9, DovraCityType::Town), 1422);
	EXPECT_EQ(FastTravelUiModel::getGreetingKey(3, 20, DovraCityType::Village), 1423);
}

TEST(FastTravelUiModelTest, AGreetingListTheFileLacksOrThatIsEmptyIsNone)
{
	DovraTemplateDat templateDat;
	captureStderr([&]() { templateDat.initFromText("#1422\n;\n#1423\nfirst&\nsecond&\n;\n"); });
	std::optional<std::vector<std::string>> greetings;
	std::string log = captureStderr([&]() { greetings = FastTravelUiModel::tryGetGreetings(templateDat, 1422); });
	EXPECT_FALSE(greetings.has_value());
	EXPECT_NE(log.find("Error: TEMPLATE.DAT has no text for entry 1422."), std::string::npos) << log;
	log = captureStderr([&]() { greetings = FastTravelUiModel::tryGetGreetings(templateDat, 612); });
	EXPECT_FALSE(greetings.has_value());
	EXPECT_NE(log.find("Error: TEMPLATE.DAT has no text for entry 612."), std::string::npos) << log;
	greetings = FastTravelUiModel::tryGetGreetings(templateDat, 1423);
	ASSERT_TRUE(greetings.has_value());
	EXPECT_EQ(greetings->size(), 2u);
}

TEST_F(FastTravelArrivalTest, TheRulerComesFromTheCitysPointWhateverTheGeneratorHeld)
{
	const ExeData &exeData = BinaryAssetLibrary::getInstance().getExeData();
	std::vector<bool> sexes;
	auto makeName = [&sexes](bool isMale, DovraRandom &random)
	{
		sexes.push_back(isMale);
		return "Ruler" + std::to_string(random.next()) + " the Elder";
	};

	// (15, 12): a male ruler; the generator is seeded with 0x000C000F.
	DovraRandom seeded(0x000C000F);
	const int townTitle = 1 + (seeded.next() % 4);
	seeded.setState(0x000C000F);
	const std::string rulerName = "Ruler" + std::to_string(seeded.next());
	for (const uint32_t state : { 1u, 77777u })
	{
		DovraRandom random(state);
		const std::string text = FastTravelUiModel::fillGreetingMarkers("%t %rf of %cn; %cn, %t, %rf.", "Oakhold", Int2(15, 12), 0,
		                                                                DovraCityType::Town, exeData, makeName, random);
		EXPECT_EQ(text, Kit::getRulerTitle(townTitle) + " " + rulerName + " of Oakhold; %cn, %t, %rf.") << state;
	}

	EXPECT_EQ(sexes, std::vector<bool>({ true, true }));

	// x a multiple of 4: a female ruler. Villages and the centre province have titles of their own.
	struct TitleCase
	{
		int provinceID;
		DovraCityType cityType;
		Int2 point;
		int title;
	};

	const TitleCase titleCases[] = { { 1, DovraCityType::Village, Int2(13, 4), 0 },
		                             { 1, DovraCityType::Village, Int2(12, 4), 7 },
		                             { 8, DovraCityType::Town, Int2(13, 4), 6 },
		                             { 8, DovraCityType::Village, Int2(16, 4), 13 } };
	for (const TitleCase &titleCase : titleCases)
	{
		DovraRandom random(5);
		const std::string text = FastTravelUiModel::fillGreetingMarkers("%t", "X", titleCase.point, titleCase.provinceID,
		                                                                titleCase.cityType, exeData, makeName, random);
		EXPECT_EQ(text, Kit::getRulerTitle(titleCase.title)) << titleCase.title;
	}

	// An empty name leaves the name out.
	DovraRandom random(5);
	std::string text;
	const std::string log = captureStderr(
	    [&]()
	    {
		    text = FastTravelUiModel::fillGreetingMarkers(
		        "%rf rules %cn.", "Oakhold", Int2(15, 12), 0, DovraCityType::Town, exeData,
		        [](bool, DovraRandom &) { return std::string(); }, random);
	    });
	EXPECT_EQ(text, " rules Oakhold.");
	EXPECT_NE(log.find("Error: No ruler name for the greeting of \"Oakhold\"."), std::string::npos) << log;
}

TEST_F(FastTravelArrivalTest, AJourneyOfNoDaysStillTakesHoursRollsTheWeatherAndForgetsTheOldTown)
{
	Game &game = this->game();
	GameState &gameState = game.gameState;
	gameState.getClock().init(23, 30, 15);
	game.player.keyInventory.fill(4);
	gameState.setTavernRoom(2, 300.0);
	gameState.addAutomapDirectionsDetailEntry("Temple", Int3(3, 1, 4));
	const Date dateBefore = gameState.getDate();
	Random random = game.random;
	const int hours = random.next() % 23;
	DovraRandom weatherRandom = game.dovraRandom;

	this->arrive(0, CITY_STATE_ID, 0);

	// The hours, past midnight into the next day from one hour on.
	EXPECT_EQ(gameState.getClock().hours, (23 + hours) % 24);
	EXPECT_EQ(gameState.getClock().minutes, 30);
	EXPECT_EQ(gameState.getDate().day, dateBefore.day + ((hours > 0) ? 1 : 0));

	// Every quarter rolled once for the season of the new date; a city-state's greeting draws nothing more.
	const int season = ((gameState.getDate().month + 10) % 12) / 3;
	for (int quarter = 0; quarter < 36; quarter++)
	{
		const int roll = weatherRandom.next() % 100;
		const int category = (roll >= 60) ? 2 : ((roll >= 40) ? 1 : ((roll >= 20) ? 3 : ((roll >= 10) ? 0 : 4)));
		const int index = ((quarter % 7) * 20) + (season * 5) + category;
		EXPECT_EQ(gameState.getWeathers()[quarter], index % 8) << quarter;
	}

	EXPECT_EQ(game.dovraRandom.getState(), weatherRandom.getState());
	for (const int key : game.player.keyInventory)
	{
		EXPECT_EQ(key, -1);
	}

	EXPECT_EQ(gameState.getTavernRoomType(), -1);
	EXPECT_EQ(gameState.getTavernRoomSecondsLeft(), 0.0);
	EXPECT_TRUE(gameState.getAutomapDirectionsEntries().empty());
	EXPECT_FALSE(gameState.getTravelData().has_value());

	// The city is queued in its weather with both music selectors, the old map discarded.
	ASSERT_TRUE(gameState.hasPendingMapDefChange());
	EXPECT_EQ(gameState.getNextMapDef().getMapType(), MapType::City);
	EXPECT_EQ(gameState.getNextMapDefLocationIDs()->provinceID, 0);
	EXPECT_EQ(gameState.getNextMapDefLocationIDs()->locationID, CITY_STATE_ID);
	EXPECT_EQ(gameState.getNextMapPlayerStartOffset(), Int2::Zero);
	EXPECT_FALSE(gameState.getNextMapStartCoord().has_value());
	EXPECT_TRUE(gameState.getNextMapDiscardsActive());
	EXPECT_TRUE(gameState.getNextMapDefWeatherDef().has_value());
	EXPECT_TRUE(static_cast<bool>(gameState.getNextMusicFunc()));
	EXPECT_TRUE(static_cast<bool>(gameState.getNextJingleMusicFunc()));
	EXPECT_EQ(game.getNextContextName(), "GameWorld");

	// A city-state's own greeting, unchanged, after where, when and how long; lines of at most 50.
	const ExeData &exeData = BinaryAssetLibrary::getInstance().getExeData();
	const std::string cityName = ProvinceLibrary::getInstance().getDefinition(0).getLocationDef(CITY_STATE_ID).getName();
	const std::string expected = makeSingleSpaced(std::string(Kit::ArrivalPopUpLocation) + "the city-state " + cityName + " in " +
	                                              ProvinceLibrary::getInstance().getDefinition(0).getName() + ". " + Kit::ArrivalPopUpDate +
	                                              DovraDateUtils::makeDateString(gameState.getDate(), exeData) + " 0 days on the road. " +
	                                              Kit::getCityStateGreeting(0, CITY_STATE_ID));
	const std::string &text = GameWorldUI::state.pendingPopUpText;
	EXPECT_EQ(makeSingleSpaced(text), expected);
	for (const std::string &line : String::split(text, '\n'))
	{
		EXPECT_LE(line.size(), 50u) << text;
	}

	EXPECT_EQ(text.find('\r'), std::string::npos);
	EXPECT_EQ(text.find("  "), std::string::npos);
}

TEST_F(FastTravelArrivalTest, ADiseasedTravellerRisksDeathFromTheTenthDayOnAndSurelyDiesAfter110)
{
	Game &game = this->game();
	game.player.diseaseID = 3;
	struct RiskCase
	{
		int days;
		bool dies;
	};

	// The quest dungeon of province 7 can't be built, so a survivor only costs an error line. No game-world screen is
	// open during the arrival: the death vision still follows.
	ASSERT_FALSE(game.hasGameWorldReactions());
	for (const RiskCase &riskCase : { RiskCase { 9, false }, { 10, false }, { 110, true }, { 400, true } })
	{
		for (uint32_t seed = 1; seed <= 12; seed++)
		{
			game.random.init(seed * 7919);
			TextCinematicUI::state.initInfo = TextCinematicUiInitInfo();
			const std::string log = this->arrive(UNBUILDABLE_PROVINCE_ID, QUEST_DUNGEON_ID, riskCase.days);
			ASSERT_EQ(this->isDeathVisionNext(), riskCase.dies) << riskCase.days << " " << seed;
			EXPECT_EQ(log.find("Player died from disease while fast traveling.") != std::string::npos, riskCase.dies);
			EXPECT_FALSE(game.gameState.getTravelData().has_value());
			if (riskCase.dies)
			{
				// Nothing of the destination is queued, and the vision's end leaves for the main menu.
				EXPECT_FALSE(game.gameState.hasPendingSceneChange());
				ASSERT_TRUE(TextCinematicUI::state.initInfo.callback);
				captureStderr([]() { TextCinematicUI::state.initInfo.callback(); });
				EXPECT_EQ(game.getNextContextName(), "MainMenu");
				game.gameState.setCurrentLocation(0, 0);
			}
		}
	}

	// A healthy traveller never dies.
	game.player.diseaseID = -1;
	this->arrive(UNBUILDABLE_PROVINCE_ID, QUEST_DUNGEON_ID, 400);
	EXPECT_FALSE(this->isDeathVisionNext());
}

TEST_F(FastTravelArrivalTest, TwoArrivalsInOneTownMeetTheSameRuler)
{
	Game &game = this->game();
	const ProvinceDefinition &provinceDef = ProvinceLibrary::getInstance().getDefinition(0);
	const std::string townName = provinceDef.getLocationDef(TOWN_ID).getName();
	std::vector<std::string> greetings;
	for (const uint32_t state : { 3u, 90001u })
	{
		game.dovraRandom.setState(state);
		this->arrive(0, TOWN_ID, 2);
		ASSERT_TRUE(game.gameState.hasPendingMapDefChange());
		const std::string text = makeSingleSpaced(GameWorldUI::state.pendingPopUpText);
		const size_t greetingStart = text.find("road. ");
		ASSERT_NE(greetingStart, std::string::npos) << text;
		greetings.push_back(text.substr(greetingStart + 6));
		EXPECT_EQ(greetings.back().find('%'), std::string::npos) << text;
		EXPECT_NE(greetings.back().find(townName), std::string::npos) << text;
	}

	// The ruler's title and name are the same words in both, whichever greeting was drawn.
	auto getRulerWords = [](const std::string &greeting)
	{
		std::vector<std::string> words;
		for (std::string word : String::split(greeting, ' '))
		{
			while (!word.empty() && ((word.back() == ',') || (word.back() == '.') || (word.back() == ';')))
			{
				word.pop_back();
			}

			// Titles are "Title<n>", the kit's names are made of "c<n>n<k>" pieces.
			if ((word.rfind("Title", 0) == 0) || (word.rfind("c", 0) == 0))
			{
				words.push_back(word);
			}
		}

		return words;
	};

	EXPECT_FALSE(getRulerWords(greetings[0]).empty()) << greetings[0];
	const Int2 point = ProvinceMapUiModel::getGlobalPoint(provinceDef.getLocationDef(TOWN_ID), provinceDef);
	const bool isMale = (point.x % 4) != 0;
	for (const std::string &greeting : greetings)
	{
		bool hasTitle = false;
		for (int t = 0; t < 4; t++)
		{
			hasTitle = hasTitle || (greeting.find(Kit::getRulerTitle(t + (isMale ? 1 : 8))) != std::string::npos);
		}

		EXPECT_TRUE(hasTitle) << greeting;
	}

	EXPECT_EQ(getRulerWords(greetings[0]), getRulerWords(greetings[1]));
}

TEST_F(FastTravelArrivalTest, DungeonsOpenWithTheirOwnMusicOrTheStaffDungeonsSplash)
{
	Game &game = this->game();
	GameState &gameState = game.gameState;

	// A named dungeon starts one unit off in x, in clear weather, with dungeon music and no jingle.
	this->arrive(0, DUNGEON_ID, 4);
	ASSERT_TRUE(gameState.hasPendingMapDefChange());
	EXPECT_EQ(gameState.getNextMapDef().getMapType(), MapType::Interior);
	EXPECT_EQ(gameState.getNextMapPlayerStartOffset(), Int2(1, 0));
	EXPECT_EQ(gameState.getNextMapDefLocationIDs()->locationID, DUNGEON_ID);
	ASSERT_TRUE(gameState.getNextMapDefWeatherDef().has_value());
	EXPECT_EQ(gameState.getNextMapDefWeatherDef()->type, WeatherType::Clear);
	EXPECT_TRUE(static_cast<bool>(gameState.getNextMusicFunc()));
	EXPECT_FALSE(static_cast<bool>(gameState.getNextJingleMusicFunc()));
	EXPECT_EQ(game.getNextContextName(), "GameWorld");
	EXPECT_TRUE(GameWorldUI::state.pendingPopUpText.empty());

	// The first quest dungeon: no offset, music, the game world.
	this->arrive(0, QUEST_DUNGEON_ID, 4);
	ASSERT_TRUE(gameState.hasPendingMapDefChange());
	EXPECT_EQ(gameState.getNextMapPlayerStartOffset(), Int2::Zero);
	EXPECT_TRUE(static_cast<bool>(gameState.getNextMusicFunc()));
	EXPECT_EQ(game.getNextContextName(), "GameWorld");

	// The staff dungeon opens the splash of its province, which chooses the music.
	this->arrive(5, STAFF_DUNGEON_ID, 4);
	ASSERT_TRUE(gameState.hasPendingMapDefChange());
	EXPECT_EQ(gameState.getNextMapPlayerStartOffset(), Int2::Zero);
	EXPECT_EQ(gameState.getNextMapDefLocationIDs()->provinceID, 5);
	EXPECT_FALSE(static_cast<bool>(gameState.getNextMusicFunc()));
	EXPECT_EQ(game.getNextContextName(), "MainQuestSplash");
	EXPECT_EQ(MainQuestSplashUI::state.provinceID, 5);

	// The centre province holds no piece of the staff and has no splash: its quest dungeon in the staff dungeon's slot
	// opens as the first one does.
	MainQuestSplashUI::state.provinceID = -1;
	const std::string centerLog = this->arrive(DovraLocationUtils::CENTER_PROVINCE_ID, STAFF_DUNGEON_ID, 4);
	ASSERT_TRUE(gameState.hasPendingMapDefChange()) << centerLog;
	EXPECT_EQ(gameState.getNextMapDefLocationIDs()->provinceID, DovraLocationUtils::CENTER_PROVINCE_ID);
	EXPECT_TRUE(static_cast<bool>(gameState.getNextMusicFunc()));
	EXPECT_EQ(game.getNextContextName(), "GameWorld");
	EXPECT_EQ(MainQuestSplashUI::state.provinceID, -1);
}

TEST_F(FastTravelArrivalTest, AQuestDungeonThatCantBeBuiltLeavesThePlayerWhereTheJourneyBegan)
{
	const std::string log = this->arrive(UNBUILDABLE_PROVINCE_ID, QUEST_DUNGEON_ID, 3);
	const std::string name =
	    ProvinceLibrary::getInstance().getDefinition(UNBUILDABLE_PROVINCE_ID).getLocationDef(QUEST_DUNGEON_ID).getName();
	EXPECT_NE(log.find("Error: Couldn't init MapDefinition for main quest interior \"" + name + "\"."), std::string::npos) << log;
	EXPECT_FALSE(this->game().gameState.hasPendingSceneChange());
	EXPECT_FALSE(static_cast<bool>(this->game().gameState.getNextMusicFunc()));
	EXPECT_EQ(this->game().getNextContextName(), "GameWorld");
}

TEST_F(FastTravelUnbuildableTest, ACityOrNamedDungeonThatCantBeBuiltLeavesThePlayerWhereTheJourneyBegan)
{
	struct FailureCase
	{
		int locationID;
		const char *kind;
	};

	for (const FailureCase &failureCase : { FailureCase { VILLAGE_ID, "city" }, { DUNGEON_ID, "named dungeon" } })
	{
		const std::string log = this->arrive(1, failureCase.locationID, 3);
		const std::string name = ProvinceLibrary::getInstance().getDefinition(1).getLocationDef(failureCase.locationID).getName();
		EXPECT_NE(log.find(std::string("Error: Couldn't init MapDefinition for ") + failureCase.kind + " \"" + name + "\"."),
		          std::string::npos)
		    << log;
		EXPECT_FALSE(this->game().gameState.hasPendingSceneChange());
		EXPECT_FALSE(static_cast<bool>(this->game().gameState.getNextMusicFunc()));
		EXPECT_EQ(this->game().getNextContextName(), "GameWorld");
		EXPECT_TRUE(GameWorldUI::state.pendingPopUpText.empty());
	}
}

// The centre province's quest dungeon in the staff dungeon's slot is on its map from the start. A player in a village opens
// the world map with M, then in bursts clicks the centre province and the dungeon on its map, closes the estimate and
// clicks Travel: the journey ends in the dungeon's game world without a splash, nothing fatal, no error line.
TEST(FastTravelLoopTest, TheCentreProvincesDungeonInTheStaffDungeonsSlotOpensWithoutASplash)
{
	TestKit::BootedGame booted;
	std::string error;
	ASSERT_TRUE(TestKit::CompleteInstallation::add(booted.folders.installation, &error)) << error;
	bool started = false;
	const std::string bootLog = captureStderr([&]() { started = booted.boot(false, &error); });
	ASSERT_TRUE(started) << error << bootLog;

	Game &game = *booted.game;
	TestKit::FakeInputState input;
	game.inputManager.setStateSource(input.makeSource());
	constexpr int centerID = DovraLocationUtils::CENTER_PROVINCE_ID;
	const std::vector<Int2> centerPoints = TestKit::WorldMapShapes::getDrawnPoints(centerID);
	ASSERT_FALSE(centerPoints.empty());
	const Int2 dungeonPoint = TestKit::ProvinceMapPlaces::getLocationPoint(STAFF_DUNGEON_ID);
	const Int2 estimatePoint(160, 100);
	const Int2 travelPoint(60, 180);

	constexpr int maxFrames = 200;
	std::vector<std::string> contexts;
	TestKit::FakeFrameClock clock;
	const std::string log = captureStderr(
	    [&]()
	    {
		    booted.runFramesAtInput(maxFrames, clock.makeHost(),
		                            [&](int frame)
		                            {
			                            const UiManager &uiManager = game.uiManager;
			                            contexts.push_back(uiManager.getContext(uiManager.getTopMostActiveContext()).name);
			                            clock.now += 50000000; // The journey's horse runs on the frames' time.
			                            switch (frame)
			                            {
			                            case 1:
				                            game.setNextContext(MainMenuUI::ContextName);
				                            game.handleContextChanges();
				                            game.random.init(1);
				                            MainMenuUiController::onQuickStartButtonSelected(
				                                game, MainMenuUiModel::TestType_City, 0, MainMenuUiModel::RandomVillage, std::nullopt,
				                                DovraWeatherType::Clear, MapType::City, []() { return std::optional<uint32_t>(1); });
				                            break;
			                            case 2:
				                            TestKit::pushKeyPress(SDLK_m);
				                            break;
			                            case 3:
				                            ProvinceClickTestUtils::pushLeftClick(game.window, centerPoints.front());
				                            ProvinceClickTestUtils::pushLeftClick(game.window, dungeonPoint);
				                            break;
			                            case 4:
				                            ProvinceClickTestUtils::pushLeftClick(game.window, estimatePoint);
				                            ProvinceClickTestUtils::pushLeftClick(game.window, travelPoint);
				                            break;
			                            default:
				                            break;
			                            }
		                            });
	    });

	ASSERT_EQ(static_cast<int>(contexts.size()), maxFrames) << log;
	EXPECT_EQ(contexts[2], "WorldMap");
	EXPECT_EQ(contexts[4], "WorldMap");
	EXPECT_EQ(std::find(contexts.begin(), contexts.end(), "MainQuestSplash"), contexts.end());
	EXPECT_EQ(contexts.back(), "GameWorld");
	const GameState &gameState = game.gameState;
	EXPECT_EQ(gameState.getActiveMapDef().getMapType(), MapType::Interior);
	EXPECT_EQ(gameState.getProvinceIndex(), centerID);
	EXPECT_EQ(gameState.getLocationIndex(), STAFF_DUNGEON_ID);
	EXPECT_EQ(log.find("Error: "), std::string::npos) << log;
}
