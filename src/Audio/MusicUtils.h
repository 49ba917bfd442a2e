#ifndef MUSIC_UTILS_H
#define MUSIC_UTILS_H

#include "InteriorMusicType.h"

#include "World/DovraInteriorType.h"

class ClockLibrary;
class MusicLibrary;
class Random;

struct Clock;
struct MusicDefinition;
struct WeatherDefinition;

// The music choices several callers share. Each comes against given libraries (for tests) and against the
// process-wide ones.
namespace MusicUtils
{
	// Crypts, dungeons and towers share the dungeon music; noble houses the house music. A value outside the
	// ten kinds ends the program.
	InteriorMusicType getInteriorMusicType(DovraInteriorType interiorType);

	// At night a random night entry, even when there is none; by day a random weather entry equal to the
	// weather, flags included.
	const MusicDefinition *getExteriorMusicDefinition(const WeatherDefinition &weatherDef, const Clock &clock, Random &random,
	                                                  const MusicLibrary &musicLibrary, const ClockLibrary &clockLibrary);
	const MusicDefinition *getExteriorMusicDefinition(const WeatherDefinition &weatherDef, const Clock &clock, Random &random);

	const MusicDefinition *getRandomDungeonMusicDefinition(Random &random, const MusicLibrary &musicLibrary);
	const MusicDefinition *getRandomDungeonMusicDefinition(Random &random);

	// The good dream of the main quest.
	const MusicDefinition *getMainQuestCinematicGoodMusicDefinition(Random &random, const MusicLibrary &musicLibrary);
	const MusicDefinition *getMainQuestCinematicGoodMusicDefinition(Random &random);
} // namespace MusicUtils

#endif
