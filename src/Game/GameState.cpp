#include "GameState.h"

#include "Assets/BinaryAssetLibrary.h"
#include "Assets/CityDataFile.h"
#include "Assets/ExeData.h"
#include "Math/DovraRandom.h"
#include "Math/Rect.h"
#include "Player/CombatReactions.h"
#include "UI/TextAlignment.h"
#include "Weather/DovraWeatherType.h"
#include "WorldMap/LocationDefinition.h"
#include "WorldMap/LocationInstance.h"
#include "WorldMap/ProvinceDefinition.h"
#include "WorldMap/ProvinceInstance.h"
#include "WorldMap/ProvinceLibrary.h"

#include "debug/Debug.h"

namespace
{
	constexpr int SEASON_COUNT = 4;
	constexpr int WEATHER_BUCKET_COUNT = 5;
	constexpr int CLASSIC_WEATHER_COUNT = 8;
	constexpr char REST_POP_UP_FONT_NAME[] = "FONT_A.DAT";

	// Spring is months 2-4 and winter wraps around the year's end: 11, 0 and 1.
	int getSeason(const Date &date)
	{
		return ((date.month + 10) % Date::MONTHS_PER_YEAR) / 3;
	}

	// The original's weather buckets of a 0..99 roll.
	int getWeatherBucket(int roll)
	{
		if (roll < 10)
		{
			return 4;
		}
		else if (roll < 20)
		{
			return 0;
		}
		else if (roll < 40)
		{
			return 3;
		}
		else if (roll < 60)
		{
			return 1;
		}

		return 2;
	}

	bool isSnow(int classicWeather)
	{
		const DovraWeatherType type = static_cast<DovraWeatherType>(classicWeather);
		return (type == DovraWeatherType::Snow) || (type == DovraWeatherType::SnowOvercast) || (type == DovraWeatherType::SnowOvercast2);
	}
} // namespace

GameState::GameState()
    : GameState(ProvinceLibrary::getInstance(), BinaryAssetLibrary::getInstance().getExeData(),
                BinaryAssetLibrary::getInstance().getCityDataFile())
{
}

GameState::GameState(const ProvinceLibrary &provinceLibrary, const ExeData &exeData, const CityDataFile &cityData)
{
	this->provinceLibrary = &provinceLibrary;
	this->exeData = &exeData;
	this->cityData = &cityData;

	this->weathers.fill(static_cast<int>(DovraWeatherType::Clear));
	this->date = Date(GameState::START_YEAR, 0, 0);

	DebugLog("Initializing.");
	this->clearPlayState();
}

GameState::~GameState()
{
	DebugLog("Closing.");
}

void GameState::clearPlayState()
{
	this->levelTransitionCalculation = std::nullopt;
	this->provinceIndex = -1;
	this->locationIndex = -1;
	this->chasmAnimSeconds = 0.0;
	this->travelData = std::nullopt;
	this->clearMaps();
	this->weatherDef.initClear();
	this->stopResting();
	this->tavernRoomType = -1;
	this->tavernRoomSecondsLeft = 0.0;
	this->automapDirectionsEntries.clear();
}

void GameState::clearMaps()
{
	this->activeMapDef.clear();
	this->activeLevelIndex = -1;
	this->prevMapDef.clear();
	this->prevMapReturnCoord = std::nullopt;
	this->nextMapDef.clear();
	this->nextMapPlayerStartOffset = Int2::Zero;
	this->nextMapDefLocationIDs = std::nullopt;
	this->nextMapDefWeatherDef = std::nullopt;
	this->nextMapDiscardsActive = false;
	this->nextLevelIndex = -1;
	this->nextMusicFunc = SceneChangeMusicFunc();
	this->nextJingleMusicFunc = SceneChangeMusicFunc();
	this->voxelHits.clear();
	this->combatEntityResults.clear();
	this->entityInitInfoQueue.clear();
	this->guardSpawnState.clearQueue();
	this->hasLoggedMissingCitizenDefs = false;
}

void GameState::init(DovraRandom &random)
{
	this->worldMapInstance.init(*this->provinceLibrary);

	// Main-quest dungeons are known from the start, except the start dungeon the player begins in.
	for (int i = 0; i < this->worldMapInstance.getProvinceCount(); i++)
	{
		ProvinceInstance &provinceInst = this->worldMapInstance.getProvinceInstance(i);
		const ProvinceDefinition &provinceDef = this->provinceLibrary->getDefinition(provinceInst.getProvinceDefIndex());
		for (int j = 0; j < provinceInst.getLocationCount(); j++)
		{
			LocationInstance &locationInst = provinceInst.getLocationInstance(j);
			const LocationDefinition &locationDef = provinceDef.getLocationDef(locationInst.getLocationDefIndex());
			const bool isNamedMainQuestDungeon =
			    (locationDef.getType() == LocationDefinitionType::MainQuestDungeon) &&
			    (locationDef.getMainQuestDungeonDef().type != LocationMainQuestDungeonDefinitionType::Start) &&
			    !locationInst.getName(locationDef).empty();
			if (isNamedMainQuestDungeon && !locationInst.isVisible())
			{
				locationInst.setVisible(true);
			}
		}
	}

	// The season is that of the date the previous game reached (winter for the first game).
	this->rollQuarterWeathers(random);

	this->date = Date(GameState::START_YEAR, 0, 0);
	this->weatherInst = WeatherInstance();
}

void GameState::rollQuarterWeathers(DovraRandom &random)
{
	const ExeDataLocations &locations = this->exeData->locations;
	const int season = getSeason(this->date);
	for (int quarter = 0; quarter < DovraLocationUtils::QUARTER_COUNT; quarter++)
	{
		// The step is taken even when the tables can't be used, so that later rolls stay in sequence.
		const int roll = random.next() % 100;
		const int bucket = getWeatherBucket(roll);
		const int climate = locations.climates[quarter];
		const int index = (climate * (SEASON_COUNT * WEATHER_BUCKET_COUNT)) + (season * WEATHER_BUCKET_COUNT) + bucket;

		// The executable's tables are outside data: a bad climate code or table entry costs that quarter its
		// weather, not the game.
		int weather = static_cast<int>(DovraWeatherType::Clear);
		if (index >= static_cast<int>(locations.weatherTable.size()))
		{
			DebugLogErrorFormat("Climate %d of quarter %d gives weather index %d, outside the weather table; the quarter stays clear.",
			                    climate, quarter, index);
		}
		else if (locations.weatherTable[index] >= CLASSIC_WEATHER_COUNT)
		{
			DebugLogErrorFormat("Weather table entry %d of quarter %d holds unknown weather %d; the quarter stays clear.", index, quarter,
			                    locations.weatherTable[index]);
		}
		else
		{
			weather = locations.weatherTable[index];
		}

		this->weathers[quarter] = weather;
	}
}

bool GameState::isActiveMapNested() const
{
	return this->prevMapDef.getMapType() != MapType::None;
}

int GameState::getWeatherForLocation(int provinceIndex, int locationIndex) const
{
	const LocationDefinition &locationDef = this->provinceLibrary->getDefinition(provinceIndex).getLocationDef(locationIndex);
	const int quarter = this->getLocationGlobalQuarter(provinceIndex, locationIndex);
	if ((quarter < 0) || (quarter >= DovraLocationUtils::QUARTER_COUNT))
	{
		DebugLogErrorFormat("Location %d of province %d lies in quarter %d, outside the world; its weather is clear.", locationIndex,
		                    provinceIndex, quarter);
		return static_cast<int>(DovraWeatherType::Clear);
	}

	const int weather = this->weathers[quarter];
	const bool isDesertCity =
	    (locationDef.getType() == LocationDefinitionType::City) && (locationDef.getCityDef().climateType == DovraClimateType::Desert);
	if (isDesertCity && isSnow(weather))
	{
		return static_cast<int>(DovraWeatherType::Rain);
	}

	return weather;
}

int GameState::getLocationGlobalQuarter(int provinceIndex, int locationIndex) const
{
	const ProvinceDefinition &provinceDef = this->provinceLibrary->getDefinition(provinceIndex);
	const LocationDefinition &locationDef = provinceDef.getLocationDef(locationIndex);
	const Rect provinceRect = provinceDef.getGlobalRect();
	DebugAssert(provinceRect.width >= 0);
	DebugAssert(provinceRect.height >= 0);

	const Int2 localPoint(locationDef.getScreenX(), locationDef.getScreenY());
	const Int2 globalPoint = DovraLocationUtils::makeGlobalPoint(localPoint, provinceRect);
	return DovraLocationUtils::getGlobalQuarter(globalPoint, *this->cityData);
}

int GameState::getActiveSkyIndex() const
{
	if ((this->activeMapDef.getMapType() == MapType::None) || (this->activeLevelIndex < 0))
	{
		DebugLogError("No valid map for obtaining active sky index.");
		return -1;
	}

	return this->activeMapDef.getSkyIndexForLevel(this->activeLevelIndex);
}

double GameState::getActiveCeilingScale() const
{
	if ((this->activeMapDef.getMapType() == MapType::None) || (this->activeLevelIndex < 0))
	{
		DebugLogError("No valid map for obtaining ceiling scale.");
		return 0.0;
	}

	return this->activeMapDef.getLevelInfoForLevel(this->activeLevelIndex).getCeilingScale();
}

const ProvinceDefinition &GameState::getProvinceDefinition() const
{
	return this->provinceLibrary->getDefinition(this->provinceIndex);
}

const LocationDefinition &GameState::getLocationDefinition() const
{
	return this->getProvinceDefinition().getLocationDef(this->locationIndex);
}

LocationInstance &GameState::getLocationInstance()
{
	return this->worldMapInstance.getProvinceInstance(this->provinceIndex).getLocationInstance(this->locationIndex);
}

const MapDefinition &GameState::getActiveMapDef() const
{
	return this->activeMapDef;
}

int GameState::getActiveLevelIndex() const
{
	return this->activeLevelIndex;
}

const MapDefinition &GameState::getPrevMapDef() const
{
	DebugAssert(this->isActiveMapNested());
	return this->prevMapDef;
}

int GameState::getProvinceIndex() const
{
	return this->provinceIndex;
}

int GameState::getLocationIndex() const
{
	return this->locationIndex;
}

void GameState::setCurrentLocation(int provinceIndex, int locationIndex)
{
	this->provinceIndex = provinceIndex;
	this->locationIndex = locationIndex;
}

WorldMapInstance &GameState::getWorldMapInstance()
{
	return this->worldMapInstance;
}

const WorldMapInstance &GameState::getWorldMapInstance() const
{
	return this->worldMapInstance;
}

const std::array<int, DovraLocationUtils::QUARTER_COUNT> &GameState::getWeathers() const
{
	return this->weathers;
}

Date &GameState::getDate()
{
	return this->date;
}

const Date &GameState::getDate() const
{
	return this->date;
}

Clock &GameState::getClock()
{
	return this->clock;
}

const Clock &GameState::getClock() const
{
	return this->clock;
}

double GameState::getChasmAnimSeconds() const
{
	return this->chasmAnimSeconds;
}

void GameState::setChasmAnimSeconds(double seconds)
{
	this->chasmAnimSeconds = seconds;
}

const WeatherDefinition &GameState::getWeatherDefinition() const
{
	return this->weatherDef;
}

WeatherInstance &GameState::getWeatherInstance()
{
	return this->weatherInst;
}

const WeatherInstance &GameState::getWeatherInstance() const
{
	return this->weatherInst;
}

const std::optional<TravelData> &GameState::getTravelData() const
{
	return this->travelData;
}

void GameState::setTravelData(const std::optional<TravelData> &travelData)
{
	this->travelData = travelData;
}

void GameState::startRestingUntilHealed()
{
	this->restHours = 0;
	this->restHoursDone = 0;
	this->restTickSeconds = 0.0;
	this->isRestingUntilHealed = true;
}

void GameState::startRestingHours(int hours)
{
	this->isRestingUntilHealed = false;
	this->restHoursDone = 0;
	this->restTickSeconds = 0.0;
	this->restHours = hours;
}

void GameState::stopResting()
{
	this->restHours = 0;
	this->isRestingUntilHealed = false;
	this->restHoursDone = 0;
	this->restTickSeconds = 0.0;
}

void GameState::endRest(const std::string &text, CombatReactions &reactions)
{
	this->stopResting();
	reactions.showTextPopUp(text, REST_POP_UP_FONT_NAME, TextAlignment::MiddleCenter, {});
}

bool GameState::isResting() const
{
	return (this->restHours > 0) || this->isRestingUntilHealed;
}

int GameState::getRestHours() const
{
	return this->restHours;
}

bool GameState::getIsRestingUntilHealed() const
{
	return this->isRestingUntilHealed;
}

int GameState::getRestHoursDone() const
{
	return this->restHoursDone;
}

void GameState::setRestHoursDone(int hours)
{
	this->restHoursDone = hours;
}

double GameState::getRestTickSeconds() const
{
	return this->restTickSeconds;
}

void GameState::setRestTickSeconds(double seconds)
{
	this->restTickSeconds = seconds;
}

int GameState::getTavernRoomType() const
{
	return this->tavernRoomType;
}

double GameState::getTavernRoomSecondsLeft() const
{
	return this->tavernRoomSecondsLeft;
}

void GameState::setTavernRoom(int roomType, double secondsLeft)
{
	this->tavernRoomType = roomType;
	this->tavernRoomSecondsLeft = secondsLeft;
}

std::vector<GameState::VoxelHit> &GameState::getVoxelHits()
{
	return this->voxelHits;
}

void GameState::addCombatEntityResult(const CombatEntityResult &result)
{
	this->combatEntityResults.emplace_back(result);
}

std::vector<CombatEntityResult> &GameState::getCombatEntityResults()
{
	return this->combatEntityResults;
}

GuardSpawnState &GameState::getGuardSpawnState()
{
	return this->guardSpawnState;
}

const std::vector<DialogueDirectionsDetailEntry> &GameState::getAutomapDirectionsEntries() const
{
	return this->automapDirectionsEntries;
}
