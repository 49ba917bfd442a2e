#ifndef MUSIC_DEFINITION_H
#define MUSIC_DEFINITION_H

#include <string>

#include "CinematicMusicType.h"
#include "InteriorMusicType.h"
#include "MusicType.h"

#include "Weather/WeatherDefinition.h"
#include "WorldMap/DovraCityType.h"
#include "WorldMap/DovraClimateType.h"

// One music file and when it may play. Only the field of its type means anything; the others keep their
// defaults.
struct MusicDefinition
{
	std::string filename; // As the virtual file system lists it.
	MusicType type = MusicType::MainMenu;
	CinematicMusicType cinematicType = CinematicMusicType::Intro;
	InteriorMusicType interiorType = InteriorMusicType::Dungeon;
	DovraCityType jingleCityType = DovraCityType::CityState;
	DovraClimateType jingleClimateType = DovraClimateType::Temperate;
	WeatherDefinition weatherDef;
};

#endif
