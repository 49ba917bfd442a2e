#include <algorithm>
#include <string>
#include <utility>

#include "GameState.h"

#include "Math/Random.h"

#include "debug/Debug.h"

// The scene-change queue and the small queues other code fills for the frame loop.

int GameState::getPendingMapType() const
{
	return static_cast<int>(this->nextMapDef.getMapType());
}

bool GameState::refuseMapChangeWhilePending() const
{
	if (this->hasPendingMapDefChange())
	{
		DebugLogError("Already queued map definition change to " + std::to_string(this->getPendingMapType()) + ".");
		return true;
	}

	if (this->hasPendingLevelIndexChange())
	{
		DebugLogError("Already changing level index to " + std::to_string(this->nextLevelIndex) + " this frame.");
		return true;
	}

	return false;
}

bool GameState::hasPendingMapDefChange() const
{
	return this->nextMapDef.getMapType() != MapType::None;
}

bool GameState::hasPendingLevelIndexChange() const
{
	return this->nextLevelIndex >= 0;
}

bool GameState::hasPendingSceneChange() const
{
	return this->hasPendingMapDefChange() || this->hasPendingLevelIndexChange();
}

void GameState::queueMapDefChange(MapDefinition &&newMapDef, const std::optional<CoordInt2> &startCoord,
                                  const std::optional<CoordInt3> &returnCoord, const Int2 &playerStartOffset,
                                  const std::optional<WorldMapLocationIDs> &worldMapLocationIDs, bool discardActiveMap,
                                  const std::optional<WeatherDefinition> &weatherDef)
{
	if (this->refuseMapChangeWhilePending())
	{
		return;
	}

	this->nextMapDef = std::move(newMapDef);
	this->nextMapStartCoord = startCoord;
	this->prevMapReturnCoord = returnCoord;
	this->nextMapPlayerStartOffset = playerStartOffset;
	this->nextMapDefLocationIDs = worldMapLocationIDs;
	this->nextMapDiscardsActive = discardActiveMap;
	this->nextMapDefWeatherDef = weatherDef;
}

void GameState::queueMapDefPop(Random &random)
{
	if (this->refuseMapChangeWhilePending())
	{
		return;
	}

	if (!this->isActiveMapNested())
	{
		DebugLogWarning("No exterior map to return to.");
		return;
	}

	if (!this->prevMapReturnCoord.has_value())
	{
		DebugLogWarning("Expected previous map return coord to be set.");
		return;
	}

	// A move leaves the source's map type behind, so the previous map is cleared explicitly.
	this->nextMapDef = std::move(this->prevMapDef);
	this->prevMapDef.clear();
	this->nextMapPlayerStartOffset = Int2::Zero;
	this->nextMapDefLocationIDs = std::nullopt;

	const int classicWeather = this->getWeatherForLocation(this->provinceIndex, this->locationIndex);
	WeatherDefinition weatherDef;
	weatherDef.initFromClassic(classicWeather, this->date.day, random);
	this->nextMapDefWeatherDef = weatherDef;
	this->nextMapDiscardsActive = true;
}

void GameState::queueLevelIndexChange(int levelIndex, const CoordInt2 &stairCoord, const Int2 &playerStartOffset)
{
	if (this->hasPendingLevelIndexChange())
	{
		DebugLogErrorFormat("Already queued level index change to level %d.", this->nextLevelIndex);
		return;
	}

	if (this->hasPendingMapDefChange())
	{
		DebugLogErrorFormat("Already changing map definition change to %d this frame.", this->getPendingMapType());
		return;
	}

	this->nextLevelIndex = levelIndex;
	this->nextLevelVoxel = stairCoord;
	this->nextMapPlayerStartOffset = playerStartOffset;
}

void GameState::queueMusicOnSceneChange(const SceneChangeMusicFunc &musicFunc, const SceneChangeMusicFunc &jingleMusicFunc)
{
	if (this->nextMusicFunc || this->nextJingleMusicFunc)
	{
		DebugLogError("Already have music queued on map change.");
		return;
	}

	this->nextMusicFunc = musicFunc;
	this->nextJingleMusicFunc = jingleMusicFunc;
}

void GameState::queueLevelTransitionCalculation(const CoordInt3 &playerCoord, const CoordInt3 &transitionCoord)
{
	if (this->levelTransitionCalculation.has_value())
	{
		DebugLogError("Already calculating level transition.");
		return;
	}

	this->levelTransitionCalculation = LevelTransitionCalculation { playerCoord, transitionCoord };
}

const std::optional<LevelTransitionCalculation> &GameState::getLevelTransitionCalculation() const
{
	return this->levelTransitionCalculation;
}

void GameState::clearLevelTransitionCalculation()
{
	this->levelTransitionCalculation = std::nullopt;
}

void GameState::addAutomapDirectionsDetailEntry(const std::string &name, const Int3 &position)
{
	const bool hasPosition = std::any_of(this->automapDirectionsEntries.begin(), this->automapDirectionsEntries.end(),
	                                     [&position](const DialogueDirectionsDetailEntry &entry) { return entry.position == position; });
	if (!hasPosition)
	{
		this->automapDirectionsEntries.push_back(DialogueDirectionsDetailEntry { name, position });
	}
}

void GameState::clearAutomapDirectionsEntries()
{
	this->automapDirectionsEntries.clear();
}

const MapDefinition &GameState::getNextMapDef() const
{
	return this->nextMapDef;
}

int GameState::getNextLevelIndex() const
{
	return this->nextLevelIndex;
}

const CoordInt2 &GameState::getNextLevelVoxel() const
{
	return this->nextLevelVoxel;
}

const std::optional<CoordInt2> &GameState::getNextMapStartCoord() const
{
	return this->nextMapStartCoord;
}

const std::optional<CoordInt3> &GameState::getPrevMapReturnCoord() const
{
	return this->prevMapReturnCoord;
}

const Int2 &GameState::getNextMapPlayerStartOffset() const
{
	return this->nextMapPlayerStartOffset;
}

const std::optional<GameState::WorldMapLocationIDs> &GameState::getNextMapDefLocationIDs() const
{
	return this->nextMapDefLocationIDs;
}

const std::optional<WeatherDefinition> &GameState::getNextMapDefWeatherDef() const
{
	return this->nextMapDefWeatherDef;
}

bool GameState::getNextMapDiscardsActive() const
{
	return this->nextMapDiscardsActive;
}

const GameState::SceneChangeMusicFunc &GameState::getNextMusicFunc() const
{
	return this->nextMusicFunc;
}

const GameState::SceneChangeMusicFunc &GameState::getNextJingleMusicFunc() const
{
	return this->nextJingleMusicFunc;
}

void GameState::queueEntityInstantiate(const EntityInitInfo &initInfo)
{
	this->entityInitInfoQueue.emplace_back(initInfo);
}

std::vector<EntityInitInfo> &GameState::getEntityInitInfoQueue()
{
	return this->entityInitInfoQueue;
}
