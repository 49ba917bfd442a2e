#ifndef DOVRA_WEATHER_TYPE_H
#define DOVRA_WEATHER_TYPE_H

// The original game's weather codes, one per world quarter.
enum class DovraWeatherType
{
	Clear = 0,
	Overcast = 1,
	Rain = 2,
	Snow = 3,
	SnowOvercast = 4,
	Rain2 = 5,
	Overcast2 = 6,
	SnowOvercast2 = 7
};

#endif
