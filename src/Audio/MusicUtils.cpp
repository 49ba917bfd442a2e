#include <string>

#include "MusicDefinition.h"
#include "MusicLibrary.h"
#include "MusicUtils.h"

#include "Time/ClockLibrary.h"
#include "Time/DovraClockUtils.h"

#include "debug/Debug.h"

InteriorMusicType MusicUtils::getInteriorMusicType(DovraInteriorType interiorType)
{
	switch (interiorType)
	{
	case DovraInteriorType::WildDen:
	case DovraInteriorType::Dungeon:
	case DovraInteriorType::WildKeep:
		return InteriorMusicType::Dungeon;
	case DovraInteriorType::Equipment:
		return InteriorMusicType::Equipment;
	case DovraInteriorType::House:
	case DovraInteriorType::Mansion:
		return InteriorMusicType::House;
	case DovraInteriorType::MagesGuild:
		return InteriorMusicType::MagesGuild;
	case DovraInteriorType::Palace:
		return InteriorMusicType::Palace;
	case DovraInteriorType::Tavern:
		return InteriorMusicType::Tavern;
	case DovraInteriorType::Temple:
		return InteriorMusicType::Temple;
	default:
		Debug::failMessageAssertion(__FILE__, __LINE__, "Unhandled return: " + std::to_string(static_cast<int>(interiorType)));
	}
}

const MusicDefinition *MusicUtils::getExteriorMusicDefinition(const WeatherDefinition &weatherDef, const Clock &clock, Random &random,
                                                              const MusicLibrary &musicLibrary, const ClockLibrary &clockLibrary)
{
	if (DovraClockUtils::nightMusicIsActive(clock, clockLibrary))
	{
		return musicLibrary.getRandomMusicDefinition(MusicType::Night, random);
	}

	return musicLibrary.getRandomMusicDefinitionIf(MusicType::Weather, random,
	                                               [&weatherDef](const MusicDefinition &def)
	                                               {
		                                               DebugAssert(def.type == MusicType::Weather);
		                                               return def.weatherDef == weatherDef;
	                                               });
}

const MusicDefinition *MusicUtils::getExteriorMusicDefinition(const WeatherDefinition &weatherDef, const Clock &clock, Random &random)
{
	return MusicUtils::getExteriorMusicDefinition(weatherDef, clock, random, MusicLibrary::getInstance(), ClockLibrary::getInstance());
}

const MusicDefinition *MusicUtils::getRandomDungeonMusicDefinition(Random &random, const MusicLibrary &musicLibrary)
{
	return musicLibrary.getRandomMusicDefinitionIf(MusicType::Interior, random,
	                                               [](const MusicDefinition &def)
	                                               {
		                                               DebugAssert(def.type == MusicType::Interior);
		                                               return def.interiorType == InteriorMusicType::Dungeon;
	                                               });
}

const MusicDefinition *MusicUtils::getRandomDungeonMusicDefinition(Random &random)
{
	return MusicUtils::getRandomDungeonMusicDefinition(random, MusicLibrary::getInstance());
}

const MusicDefinition *MusicUtils::getMainQuestCinematicGoodMusicDefinition(Random &random, const MusicLibrary &musicLibrary)
{
	return musicLibrary.getRandomMusicDefinitionIf(MusicType::Cinematic, random,
	                                               [](const MusicDefinition &def)
	                                               {
		                                               DebugAssert(def.type == MusicType::Cinematic);
		                                               return def.cinematicType == CinematicMusicType::DreamGood;
	                                               });
}

const MusicDefinition *MusicUtils::getMainQuestCinematicGoodMusicDefinition(Random &random)
{
	return MusicUtils::getMainQuestCinematicGoodMusicDefinition(random, MusicLibrary::getInstance());
}
