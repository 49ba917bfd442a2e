#include <algorithm>
#include <string>

#include "DovraRenderUtils.h"

#include "debug/Debug.h"

double DovraRenderUtils::getDaylightAmbientPercent(double timeSeconds, double brighteningStartSeconds, double brighteningEndSeconds,
	double dimmingStartSeconds, double dimmingEndSeconds)
{
	double percent = 0.0;
	if ((timeSeconds >= brighteningEndSeconds) && (timeSeconds < dimmingStartSeconds))
	{
		percent = 1.0;
	}
	else if ((timeSeconds >= brighteningStartSeconds) && (timeSeconds < brighteningEndSeconds))
	{
		percent = (timeSeconds - brighteningStartSeconds) / (brighteningEndSeconds - brighteningStartSeconds);
	}
	else if ((timeSeconds >= dimmingStartSeconds) && (timeSeconds < dimmingEndSeconds))
	{
		percent = 1.0 - ((timeSeconds - dimmingStartSeconds) / (dimmingEndSeconds - dimmingStartSeconds));
	}

	return std::clamp(percent, 0.0, 1.0);
}

double DovraRenderUtils::getAmbientPercent(double timeSeconds, int mapType, bool isFoggy, double brighteningStartSeconds,
	double brighteningEndSeconds, double dimmingStartSeconds, double dimmingEndSeconds)
{
	if ((mapType < 0) || (mapType > 2))
	{
		Debug::failMessageAssertion(__FILE__, __LINE__, "Unhandled return: " + std::to_string(mapType));
	}

	if ((mapType == 0) || isFoggy)
	{
		return 0.0;
	}

	return DovraRenderUtils::getDaylightAmbientPercent(timeSeconds, brighteningStartSeconds, brighteningEndSeconds, dimmingStartSeconds,
		dimmingEndSeconds);
}
