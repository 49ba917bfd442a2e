#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "DovraEncounterUtils.h"
#include "Game.h"
#include "GameState.h"

#include "Assets/ExeData.h"
#include "Audio/MusicDefinition.h"
#include "Audio/MusicLibrary.h"
#include "Player/CombatReactions.h"
#include "Time/ClockLibrary.h"
#include "Time/DovraClockUtils.h"
#include "World/MapLogic.h"
#include "WorldMap/LocationDefinition.h"

#include "debug/Debug.h"

// The game clock and what the passing of time brings.

namespace
{
	constexpr double GAME_SECONDS_PER_SECOND = 13.0;
	constexpr double RESTING_GAME_SECONDS_PER_SECOND = 7800.0;
	constexpr int64_t SECONDS_PER_MINUTE = 60;
	constexpr int64_t SECONDS_PER_HOUR = 3600;
	constexpr int64_t HOURS_PER_DAY = 24;
	constexpr double CITIZEN_NEARBY_DISTANCE_SQUARED = 64.0;

	// The clock moved on by the game seconds: whole seconds roll into minutes and hours, the rest stays as
	// the fraction of the current second.
	Clock advanceClock(const Clock &clock, double gameSeconds)
	{
		const double total = clock.currentSecond + gameSeconds;
		const double wholeSeconds = std::floor(total);
		const int64_t secondsOfDay = (clock.hours * SECONDS_PER_HOUR) + (clock.minutes * SECONDS_PER_MINUTE) + clock.seconds +
		                             static_cast<int64_t>(std::fmod(wholeSeconds, Clock::SECONDS_PER_DAY));
		const int64_t wrapped = secondsOfDay % static_cast<int64_t>(Clock::SECONDS_PER_DAY);

		Clock advanced;
		advanced.init(static_cast<int>((wrapped / SECONDS_PER_HOUR) % HOURS_PER_DAY),
		              static_cast<int>((wrapped / SECONDS_PER_MINUTE) % SECONDS_PER_MINUTE),
		              static_cast<int>(wrapped % SECONDS_PER_MINUTE));
		advanced.currentSecond = total - wholeSeconds;
		return advanced;
	}

	bool isClockTimeCrossed(const Clock &oldClock, const Clock &newClock, const Clock &time)
	{
		const double seconds = time.getTotalSeconds();
		return (oldClock.getTotalSeconds() < seconds) && (seconds <= newClock.getTotalSeconds());
	}
} // namespace

void GameState::tickGameClock(double dt, Game &game, CombatReactions &reactions)
{
	if (!std::isfinite(dt))
	{
		DebugLogErrorFormat("The game clock can't advance by %f seconds.", dt);
		return;
	}

	DebugAssert(dt >= 0.0);
	const Clock oldClock = this->clock;
	const double gameSeconds = dt * (this->isResting() ? RESTING_GAME_SECONDS_PER_SECOND : GAME_SECONDS_PER_SECOND);
	this->clock = advanceClock(oldClock, gameSeconds);

	// However many hours a frame passes, midnight moves the date on one day.
	if (this->clock.hours < oldClock.hours)
	{
		this->date.incrementDay();
	}

	const Double3 eyePosition = game.player.getEyePosition();
	if (this->clock.hours != oldClock.hours)
	{
		this->rollQuarterWeathers(game.dovraRandom);
		if (this->restHours > 0)
		{
			this->restHours--;
			if (this->restHours == 0)
			{
				this->endRest(this->exeData->camping.doneRestingWakeUp, reactions);
			}
		}
		else if (this->isRestingUntilHealed)
		{
			this->restHoursDone++;
		}
	}

	const std::optional<EncounterPlace> place = this->getEncounterPlace();
	if (place.has_value())
	{
		this->checkRandomEncounter(*place, oldClock, eyePosition, game, reactions);
	}

	MapLogic::setStreetlightsActive(game.sceneManager.entityChunkManager, oldClock, this->clock, ClockLibrary::getInstance());
	this->tickDayNightMusic(oldClock, game);

	if (this->tavernRoomSecondsLeft > 0.0)
	{
		this->tavernRoomSecondsLeft = std::max(this->tavernRoomSecondsLeft - gameSeconds, 0.0);
		if (this->tavernRoomSecondsLeft == 0.0)
		{
			this->tavernRoomType = -1;
		}
	}
}

std::optional<GameState::EncounterPlace> GameState::getEncounterPlace() const
{
	const MapType mapType = this->activeMapDef.getMapType();
	if (mapType == MapType::None)
	{
		return std::nullopt;
	}

	const bool hasLocation = (this->provinceIndex >= 0) && (this->locationIndex >= 0);
	const LocationDefinition *locationDef = hasLocation ? &this->getLocationDefinition() : nullptr;
	LocationDefinitionType interiorLocationType = LocationDefinitionType::City;
	int interiorKind = 0;
	if (mapType == MapType::Interior)
	{
		if (locationDef == nullptr)
		{
			DebugLogError("No location for the interior's encounters.");
			return std::nullopt;
		}

		interiorLocationType = locationDef->getType();
		interiorKind = DovraEncounterUtils::getInteriorKind(this->activeMapDef.getSubDefinition().interior.interiorType);
		DebugAssertMsg(interiorKind >= 0, "iter != mappingsEnd");
	}

	std::optional<int> cityType;
	if ((locationDef != nullptr) && (locationDef->getType() == LocationDefinitionType::City))
	{
		cityType = static_cast<int>(locationDef->getCityDef().cityType);
	}

	return EncounterPlace { mapType, this->getActiveCeilingScale(), DovraEncounterUtils::getZone(mapType, interiorLocationType),
		                    interiorKind, cityType };
}

void GameState::checkRandomEncounter(const EncounterPlace &place, const Clock &oldClock, const Double3 &eyePosition, Game &game,
                                     CombatReactions &reactions)
{
	const EntityChunkManager &entityChunkManager = game.sceneManager.entityChunkManager;
	bool citizenNearby = false;
	if (place.zone == DovraEncounterUtils::ZONE_CITY)
	{
		const Span<const EntityInstanceID> citizenIDs = entityChunkManager.getCitizenIDs();
		citizenNearby = std::any_of(citizenIDs.begin(), citizenIDs.end(),
		                            [&](EntityInstanceID id)
		                            {
			                            const Double3 &position =
			                                entityChunkManager.getPosition(entityChunkManager.getEntity(id).positionID);
			                            return (position - eyePosition).lengthSquared() <= CITIZEN_NEARBY_DISTANCE_SQUARED;
		                            });
	}

	const Player &player = game.player;
	const bool isResting = this->isResting();
	if (!DovraEncounterUtils::isCheckDue(oldClock, this->clock, place.zone, isResting, player.groundState.onRaisedPlatform, citizenNearby))
	{
		return;
	}

	// An encounter waits until the enemies already near are dealt with, without a roll.
	if (entityChunkManager.anyEnemiesNearby(eyePosition))
	{
		return;
	}

	const std::optional<DovraEncounterUtils::EncounterRoll> roll = DovraEncounterUtils::rollEncounter(
	    place.zone, place.interiorKind, this->clock.hours, isResting, player.level, this->exeData->entities, game.dovraRandom);
	if (!roll.has_value())
	{
		return;
	}

	const EntityEncounterSpawnInfo spawnInfo = { -1, false, roll->humanLevel, roll->count,
		                                         MakeOriginalSpawnEntityDefinitionPredicate(roll->spawnID) };
	spawnEncounterEnemies(place, game, spawnInfo);

	if (isResting && entityChunkManager.anyEnemiesNearby(eyePosition))
	{
		this->endRest(this->exeData->camping.enemiesNearbyAfterResting, reactions);
	}
}

void GameState::tickDayNightMusic(const Clock &oldClock, Game &game) const
{
	if ((this->activeMapDef.getMapType() == MapType::Interior) || game.player.groundState.isSwimming)
	{
		return;
	}

	const ClockLibrary &clockLibrary = ClockLibrary::getInstance();
	const MusicLibrary &musicLibrary = MusicLibrary::getInstance();
	if (isClockTimeCrossed(oldClock, this->clock, clockLibrary.getClock(DovraClockUtils::MusicSwitchToDay)))
	{
		const MusicDefinition *musicDef = musicLibrary.getRandomMusicDefinitionIf(MusicType::Weather, game.random,
		                                                                          [this](const MusicDefinition &def)
		                                                                          {
			                                                                          DebugAssert(def.type == MusicType::Weather);
			                                                                          return def.weatherDef == this->weatherDef;
		                                                                          });
		if (musicDef == nullptr)
		{
			DebugLogWarning("Missing weather music.");
			return;
		}

		game.audioManager.playMusic(musicDef->filename, true);
	}
	else if (isClockTimeCrossed(oldClock, this->clock, clockLibrary.getClock(DovraClockUtils::MusicSwitchToNight)))
	{
		const MusicDefinition *musicDef = musicLibrary.getRandomMusicDefinition(MusicType::Night, game.random);
		if (musicDef == nullptr)
		{
			DebugLogWarning("Missing night music.");
			return;
		}

		game.audioManager.playMusic(musicDef->filename, true);
	}
}
