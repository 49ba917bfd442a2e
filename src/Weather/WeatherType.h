#ifndef WEATHER_TYPE_H
#define WEATHER_TYPE_H

// The engine's kinds of weather.
enum class WeatherType
{
	Clear = 0,
	Overcast = 1,
	Rain = 2,
	Snow = 3
};

#endif
