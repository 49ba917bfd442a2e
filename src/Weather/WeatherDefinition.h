#ifndef WEATHER_DEFINITION_H
#define WEATHER_DEFINITION_H

#include "DovraWeatherType.h"
#include "WeatherType.h"

class Random;

// The engine's weather of a place: a kind and the flags that kind has. Value data.
struct WeatherDefinition
{
	struct OvercastDefinition
	{
		bool heavyFog;
	};

	struct RainDefinition
	{
		bool thunderstorm;
	};

	struct SnowDefinition
	{
		bool overcast;
		bool heavyFog;
	};

	WeatherType type;
	OvercastDefinition overcast; // Overcast only.
	RainDefinition rain;         // Rain only.
	SnowDefinition snow;         // Snow only.

	WeatherDefinition();

	void initClear();
	void initOvercast(bool heavyFog);
	void initRain(bool thunderstorm);
	void initSnow(bool overcast, bool heavyFog);

	// From a classic code 0 to 7: fog comes from bit 3 of the day; only the rain codes draw (once, for the
	// thunderstorm). Another code is fatal.
	void initFromClassic(DovraWeatherType dovraType, int currentDay, Random &random);
	void initFromClassic(int dovraType, int currentDay, Random &random);

	// Equal types with equal flags of that type. A type outside the four is fatal.
	bool operator==(const WeatherDefinition &other) const;
};

#endif
