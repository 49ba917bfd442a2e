#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "FastTravelUiMVC.h"
#include "GameWorldUiController.h"
#include "GameWorldUiState.h"
#include "MainQuestSplashUiState.h"
#include "ProvinceMapUiMVC.h"
#include "WorldMapUiState.h"

#include "Assets/BinaryAssetLibrary.h"
#include "Assets/DovraTemplateDat.h"
#include "Assets/ExeData.h"
#include "Assets/TextAssetLibrary.h"
#include "Audio/MusicDefinition.h"
#include "Audio/MusicUtils.h"
#include "Game/Game.h"
#include "Game/GameMapLogic.h"
#include "Math/DovraRandom.h"
#include "Math/Random.h"
#include "Player/Player.h"
#include "Time/DovraDateUtils.h"
#include "Weather/WeatherDefinition.h"
#include "World/DovraInteriorType.h"
#include "World/MapDefinition.h"
#include "World/MapGenerationInteriorInfo.h"
#include "WorldMap/DovraLocationUtils.h"
#include "WorldMap/LocationDefinition.h"
#include "WorldMap/ProvinceDefinition.h"
#include "WorldMap/ProvinceLibrary.h"

#include "debug/Debug.h"
#include "utilities/String.h"

namespace
{
	constexpr const char *ArrivalGameWorldContextName = "GameWorld";
	constexpr int RULER_TITLE_FEMALE_OFFSET = 7;
	constexpr int CENTER_PROVINCE_RULER_TITLE = 6;
	constexpr int VILLAGE_RULER_TITLE = 0;
	constexpr int TOWN_RULER_TITLE_COUNT = 4;

	const MusicDefinition *chooseArrivalDungeonMusic(Game &game)
	{
		const MusicDefinition *musicDef = MusicUtils::getRandomDungeonMusicDefinition(game.random);
		if (musicDef == nullptr)
		{
			DebugLogWarning("Missing dungeon music.");
		}

		return musicDef;
	}

	// A destination that can't be built leaves the traveller where the journey began, in the game world.
	void abandonArrival(Game &game, const std::string &message)
	{
		DebugLogError(message);
		game.setNextContext(ArrivalGameWorldContextName);
	}

	std::string makeArrivalGreeting(Game &game, int provinceID, int locationID, const LocationDefinition &locationDef,
	                                const ProvinceDefinition &provinceDef)
	{
		const DovraCityType cityType = DovraLocationUtils::getCityType(locationID);
		const TextAssetLibrary &textAssetLibrary = TextAssetLibrary::getInstance();
		const int key = FastTravelUiModel::getGreetingKey(provinceID, locationID, cityType);
		const std::optional<std::vector<std::string>> greetings =
		    FastTravelUiModel::tryGetGreetings(textAssetLibrary.getTemplateDat(), key);
		if (!greetings.has_value())
		{
			return std::string();
		}

		if (cityType == DovraCityType::CityState)
		{
			return greetings->front();
		}

		const int index = game.dovraRandom.next() % static_cast<int>(greetings->size());
		const Int2 globalPoint = ProvinceMapUiModel::getGlobalPoint(locationDef, provinceDef);
		auto makeRulerName = [&textAssetLibrary, provinceID](bool isMale, DovraRandom &random)
		{ return textAssetLibrary.generateNpcName(provinceID, isMale, random); };
		return FastTravelUiModel::fillGreetingMarkers((*greetings)[index], locationDef.getName(), globalPoint, provinceID, cityType,
		                                              BinaryAssetLibrary::getInstance().getExeData(), makeRulerName, game.dovraRandom);
	}

	void arriveInCity(Game &game, int provinceID, int locationID, int travelDays)
	{
		GameState &gameState = game.gameState;
		const ProvinceDefinition &provinceDef = ProvinceLibrary::getInstance().getDefinition(provinceID);
		const LocationDefinition &locationDef = provinceDef.getLocationDef(locationID);
		const LocationCityDefinition &cityDef = locationDef.getCityDef();

		// Snow falls as rain in a desert city.
		WeatherDefinition weatherDef;
		weatherDef.initFromClassic(gameState.getWeatherForLocation(provinceID, locationID), gameState.getDate().day, game.random);

		MapDefinition mapDef;
		if (!MapLogic::tryMakeCityMapDefinition(game, provinceDef, provinceID, cityDef, weatherDef, &mapDef))
		{
			abandonArrival(game, "Couldn't init MapDefinition for city \"" + locationDef.getName() + "\".");
			return;
		}

		gameState.queueMapDefChange(std::move(mapDef), std::nullopt, std::nullopt, Int2::Zero,
		                            GameState::WorldMapLocationIDs { provinceID, locationID }, true, weatherDef);
		gameState.queueMusicOnSceneChange(MapLogic::chooseExteriorMusic, MapLogic::chooseCityJingle);

		const std::string greeting = makeArrivalGreeting(game, provinceID, locationID, locationDef, provinceDef);
		GameWorldUI::state.pendingPopUpText =
		    FastTravelUiModel::makeArrivalText(BinaryAssetLibrary::getInstance().getExeData(), provinceID, locationID,
		                                       locationDef.getName(), provinceDef.getName(), gameState.getDate(), travelDays, greeting);
		game.setNextContext(ArrivalGameWorldContextName);
	}

	void arriveInNamedDungeon(Game &game, int provinceID, int locationID)
	{
		const LocationDefinition &locationDef = ProvinceLibrary::getInstance().getDefinition(provinceID).getLocationDef(locationID);
		const LocationDungeonDefinition &dungeonDef = locationDef.getDungeonDef();
		MapGenerationInteriorInfo interiorInfo;
		interiorInfo.type = MapGenerationInteriorType::Dungeon;
		interiorInfo.dungeon.seed = dungeonDef.seed;
		interiorInfo.dungeon.widthChunkCount = dungeonDef.widthChunkCount;
		interiorInfo.dungeon.heightChunkCount = dungeonDef.heightChunkCount;
		interiorInfo.dungeon.isArtifactDungeon = false;
		MapDefinition mapDef;
		if (!mapDef.initInterior(interiorInfo, game.textureManager))
		{
			abandonArrival(game, "Couldn't init MapDefinition for named dungeon \"" + locationDef.getName() + "\".");
			return;
		}

		WeatherDefinition clearWeather;
		clearWeather.initClear();
		GameState &gameState = game.gameState;
		gameState.queueMapDefChange(std::move(mapDef), std::nullopt, std::nullopt, Int2(1, 0),
		                            GameState::WorldMapLocationIDs { provinceID, locationID }, true, clearWeather);
		gameState.queueMusicOnSceneChange(chooseArrivalDungeonMusic, {});
		game.setNextContext(ArrivalGameWorldContextName);
	}

	void arriveInMainQuestDungeon(Game &game, int provinceID, int locationID)
	{
		const LocationDefinition &locationDef = ProvinceLibrary::getInstance().getDefinition(provinceID).getLocationDef(locationID);
		const LocationMainQuestDungeonDefinition &mainQuestDef = locationDef.getMainQuestDungeonDef();
		MapGenerationInteriorInfo interiorInfo;
		interiorInfo.type = MapGenerationInteriorType::Prefab;
		interiorInfo.prefab.init(mainQuestDef.mifName, DovraInteriorType::Dungeon, std::nullopt, std::string(), std::nullopt);
		MapDefinition mapDef;
		if (!mapDef.initInterior(interiorInfo, game.textureManager))
		{
			abandonArrival(game, "Couldn't init MapDefinition for main quest interior \"" + locationDef.getName() + "\".");
			return;
		}

		WeatherDefinition clearWeather;
		clearWeather.initClear();
		GameState &gameState = game.gameState;
		gameState.queueMapDefChange(std::move(mapDef), std::nullopt, std::nullopt, Int2::Zero,
		                            GameState::WorldMapLocationIDs { provinceID, locationID }, true, clearWeather);

		// The staff dungeon's splash picks the music when the player leaves it. The centre province holds no piece of the
		// staff and has no splash: its dungeon in that slot opens as the other quest dungeons do.
		if ((mainQuestDef.type == LocationMainQuestDungeonDefinitionType::Second) && (provinceID != DovraLocationUtils::CENTER_PROVINCE_ID))
		{
			MainQuestSplashUI::state.provinceID = provinceID;
			game.setNextContext(MainQuestSplashUI::ContextName);
			return;
		}

		gameState.queueMusicOnSceneChange(chooseArrivalDungeonMusic, {});
		game.setNextContext(ArrivalGameWorldContextName);
	}
} // namespace

void FastTravelUiModel::advanceTime(int days, int hours, Date *date, Clock *clock)
{
	*date = ProvinceMapUiModel::getArrivalDate(*date, days);
	for (int i = 0; i < hours; i++)
	{
		clock->hours++;
		if (clock->hours == 24)
		{
			clock->hours = 0;
			date->incrementDay();
		}
	}
}

std::optional<double> FastTravelUiModel::getDiseaseDeathChance(int travelDays)
{
	if (travelDays < DISEASE_SAFE_DAYS)
	{
		return std::nullopt;
	}

	return std::min(DISEASE_CHANCE_PER_DAY * static_cast<double>(travelDays - DISEASE_SAFE_DAYS), 1.0);
}

int FastTravelUiModel::getGreetingKey(int provinceID, int locationID, DovraCityType cityType)
{
	switch (cityType)
	{
	case DovraCityType::CityState:
		return CITY_STATE_GREETING_BASE_KEY + (provinceID * 8) + locationID;
	case DovraCityType::Town:
		return TOWN_GREETING_KEY;
	default:
		return VILLAGE_GREETING_KEY;
	}
}

std::optional<std::vector<std::string>> FastTravelUiModel::tryGetGreetings(const DovraTemplateDat &templateDat, int key)
{
	const std::vector<std::vector<DovraTemplateDatEntry>> &lists = templateDat.getEntryLists();
	if (!lists.empty())
	{
		const std::vector<DovraTemplateDatEntry> &list = lists.front();
		const auto iter = std::find_if(list.begin(), list.end(), [key](const DovraTemplateDatEntry &entry) { return entry.key == key; });
		if ((iter != list.end()) && !iter->values.empty())
		{
			return iter->values;
		}
	}

	DebugLogErrorFormat("TEMPLATE.DAT has no text for entry %d.", key);
	return std::nullopt;
}

std::string FastTravelUiModel::fillGreetingMarkers(const std::string &greeting, const std::string &cityName, const Int2 &globalPoint,
                                                   int provinceID, DovraCityType cityType, const ExeData &exeData,
                                                   const RulerNameFunc &makeRulerName, DovraRandom &random)
{
	std::string text = greeting;
	String::replaceFirst(text, "%cn", cityName);

	const uint32_t seed = (static_cast<uint32_t>(globalPoint.x) << 16) + static_cast<uint32_t>(globalPoint.y);
	const uint32_t rotatedSeed = (seed << 16) | (seed >> 16);
	const bool isMale = (globalPoint.x % 4) != 0;
	random.setState(rotatedSeed);

	int titleIndex = 0;
	if (provinceID == DovraLocationUtils::CENTER_PROVINCE_ID)
	{
		titleIndex = CENTER_PROVINCE_RULER_TITLE;
	}
	else if (cityType == DovraCityType::Village)
	{
		titleIndex = VILLAGE_RULER_TITLE;
	}
	else
	{
		titleIndex = 1 + (random.next() % TOWN_RULER_TITLE_COUNT);
	}

	titleIndex += isMale ? 0 : RULER_TITLE_FEMALE_OFFSET;
	String::replaceFirst(text, "%t", exeData.locations.rulerTitles[titleIndex]);
	random.setState(rotatedSeed);

	const std::string name = makeRulerName(isMale, random);
	const Buffer<std::string> words = String::split(name, ' ');
	if ((words.getCount() == 0) || words.get(0).empty())
	{
		DebugLogErrorFormat("No ruler name for the greeting of \"%s\".", cityName.c_str());
		String::replaceFirst(text, "%rf", std::string());
	}
	else
	{
		String::replaceFirst(text, "%rf", words.get(0));
	}

	return text;
}

std::string FastTravelUiModel::makeArrivalText(const ExeData &exeData, int provinceID, int locationID, const std::string &cityName,
                                               const std::string &provinceName, const Date &date, int travelDays,
                                               const std::string &greeting)
{
	const ExeDataTravel &travel = exeData.travel;
	std::string locationText = travel.arrivalPopUpLocation;
	if (provinceID == DovraLocationUtils::CENTER_PROVINCE_ID)
	{
		locationText += travel.arrivalCenterProvinceLocation;
	}
	else
	{
		const int typeIndex = (locationID < 8) ? 0 : ((locationID < 16) ? 1 : 2);
		std::string format = travel.locationFormatTexts[2];
		String::replaceFirst(format, "%s", exeData.locations.locationTypes[typeIndex]);
		String::replaceFirst(format, "%s", cityName);
		String::replaceFirst(format, "%s", provinceName);
		locationText += format;
	}

	const std::string dateText = travel.arrivalPopUpDate + DovraDateUtils::makeDateString(date, exeData);
	std::string daysText = travel.arrivalPopUpDays;
	String::replaceFirst(daysText, "%d", std::to_string(travelDays));

	std::string text;
	for (const char c : locationText + dateText + daysText + greeting)
	{
		const char spaced = (c == '\r') ? ' ' : c;
		if ((spaced != ' ') || text.empty() || (text.back() != ' '))
		{
			text += spaced;
		}
	}

	return String::distributeNewlines(text, ARRIVAL_LINE_LENGTH);
}

void FastTravelUiController::onAnimationFinished(Game &game, int provinceID, int locationID, int travelDays)
{
	GameState &gameState = game.gameState;
	gameState.setTravelData(std::nullopt);
	DebugAssertMsg(travelDays >= 0, "travelDays >= 0");

	const int extraHours = game.random.next() % (FastTravelUiModel::MAX_EXTRA_HOURS + 1);
	FastTravelUiModel::advanceTime(travelDays, extraHours, &gameState.getDate(), &gameState.getClock());
	gameState.rollQuarterWeathers(game.dovraRandom);

	Player &player = game.player;
	player.keyInventory.fill(-1);
	GameWorldUI::state.triggerTextRemainingSeconds = 0.0;
	gameState.setTavernRoom(-1, 0.0);
	gameState.clearAutomapDirectionsEntries();

	const std::optional<double> deathChance = FastTravelUiModel::getDiseaseDeathChance(travelDays);
	if ((player.diseaseID >= 0) && deathChance.has_value() && (game.random.nextReal() <= *deathChance))
	{
		DebugLog("Player died from disease while fast traveling.");
		GameWorldUiController::onShowPlayerDeathCinematic(game);
		return;
	}

	const LocationDefinition &locationDef = ProvinceLibrary::getInstance().getDefinition(provinceID).getLocationDef(locationID);
	switch (locationDef.getType())
	{
	case LocationDefinitionType::City:
		arriveInCity(game, provinceID, locationID, travelDays);
		break;
	case LocationDefinitionType::Dungeon:
		arriveInNamedDungeon(game, provinceID, locationID);
		break;
	case LocationDefinitionType::MainQuestDungeon:
		arriveInMainQuestDungeon(game, provinceID, locationID);
		break;
	default:
		DebugCrash("Not implemented: " + std::to_string(static_cast<int>(locationDef.getType())));
	}
}
