#include <string>

#include "WeatherDefinition.h"

#include "Math/Random.h"

#include "debug/Debug.h"

namespace
{
	// Out of 65536: the chance that a rainy place has a thunderstorm.
	constexpr int THUNDERSTORM_CHANCE = 24000;

	bool isHeavyFogDay(int currentDay)
	{
		return (currentDay & 8) != 0;
	}
} // namespace

WeatherDefinition::WeatherDefinition()
{
	this->initClear();
}

void WeatherDefinition::initClear()
{
	this->type = WeatherType::Clear;
	this->overcast.heavyFog = false;
	this->rain.thunderstorm = false;
	this->snow.overcast = false;
	this->snow.heavyFog = false;
}

void WeatherDefinition::initOvercast(bool heavyFog)
{
	this->initClear();
	this->type = WeatherType::Overcast;
	this->overcast.heavyFog = heavyFog;
}

void WeatherDefinition::initRain(bool thunderstorm)
{
	this->initClear();
	this->type = WeatherType::Rain;
	this->rain.thunderstorm = thunderstorm;
}

void WeatherDefinition::initSnow(bool overcast, bool heavyFog)
{
	this->initClear();
	this->type = WeatherType::Snow;
	this->snow.overcast = overcast;
	this->snow.heavyFog = heavyFog;
}

void WeatherDefinition::initFromClassic(DovraWeatherType dovraType, int currentDay, Random &random)
{
	switch (dovraType)
	{
	case DovraWeatherType::Clear:
		this->initClear();
		break;
	case DovraWeatherType::Overcast:
	case DovraWeatherType::Overcast2:
		this->initOvercast(isHeavyFogDay(currentDay));
		break;
	case DovraWeatherType::Rain:
	case DovraWeatherType::Rain2:
		this->initRain((random.next() % 65536) < THUNDERSTORM_CHANCE);
		break;
	case DovraWeatherType::Snow:
		this->initSnow(false, isHeavyFogDay(currentDay));
		break;
	case DovraWeatherType::SnowOvercast:
	case DovraWeatherType::SnowOvercast2:
		this->initSnow(true, isHeavyFogDay(currentDay));
		break;
	default:
		DebugCrash("Not implemented: " + std::to_string(static_cast<int>(dovraType)));
	}
}

void WeatherDefinition::initFromClassic(int dovraType, int currentDay, Random &random)
{
	this->initFromClassic(static_cast<DovraWeatherType>(dovraType), currentDay, random);
}

bool WeatherDefinition::operator==(const WeatherDefinition &other) const
{
	if (this->type != other.type)
	{
		return false;
	}

	switch (this->type)
	{
	case WeatherType::Clear:
		return true;
	case WeatherType::Overcast:
		return this->overcast.heavyFog == other.overcast.heavyFog;
	case WeatherType::Rain:
		return this->rain.thunderstorm == other.rain.thunderstorm;
	case WeatherType::Snow:
		return (this->snow.overcast == other.snow.overcast) && (this->snow.heavyFog == other.snow.heavyFog);
	default:
		Debug::failMessageAssertion(__FILE__, __LINE__, "Unhandled return: " + std::to_string(static_cast<int>(this->type)));
	}
}
