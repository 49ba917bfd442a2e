#ifndef SKY_GENERATION_EXTERIOR_INFO_H
#define SKY_GENERATION_EXTERIOR_INFO_H

#include <cstdint>

#include "Weather/WeatherType.h"

// What an exterior sky is generated from; city and wilderness builders fill it from the location.
struct SkyGenerationExteriorInfo
{
	uint32_t climateType = 0; // DovraClimateType: 0 temperate, 1 desert, 2 mountain.
	WeatherType weatherType = WeatherType::Clear;
	bool thunderstorm = false;
	int currentDay = 0;
	int starCount = 0;
	uint32_t localPoint = 0; // Province map point: x in the high 16 bits, y in the low 16 (a city seed has this layout).
	uint32_t skySeed = 0;
	bool provinceHasAnimatedLand = false;

	void init(uint32_t climateType, WeatherType weatherType, bool thunderstorm, int currentDay, int starCount, uint32_t localPoint,
	          uint32_t skySeed, bool provinceHasAnimatedLand)
	{
		this->climateType = climateType;
		this->weatherType = weatherType;
		this->thunderstorm = thunderstorm;
		this->currentDay = currentDay;
		this->starCount = starCount;
		this->localPoint = localPoint;
		this->skySeed = skySeed;
		this->provinceHasAnimatedLand = provinceHasAnimatedLand;
	}
};

#endif
