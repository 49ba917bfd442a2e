#include "ClockLibrary.h"
#include "DovraClockUtils.h"


namespace
{
	double getNamedSeconds(const ClockLibrary &clockLibrary, const char *name)
	{
		return clockLibrary.getClock(name).getTotalSeconds();
	}
}

bool DovraClockUtils::nightMusicIsActive(const Clock &clock, const ClockLibrary &clockLibrary)
{
	const double t = clock.getTotalSeconds();
	return (t >= getNamedSeconds(clockLibrary, MusicSwitchToNight)) || (t < getNamedSeconds(clockLibrary, MusicSwitchToDay));
}

bool DovraClockUtils::nightLightsAreActive(const Clock &clock, const ClockLibrary &clockLibrary)
{
	const double t = clock.getTotalSeconds();
	return (t >= getNamedSeconds(clockLibrary, LamppostActivate)) || (t < getNamedSeconds(clockLibrary, LamppostDeactivate));
}

bool DovraClockUtils::isDaytimeFogActive(const Clock &clock, const ClockLibrary &clockLibrary)
{
	const double t = clock.getTotalSeconds();
	return (t >= getNamedSeconds(clockLibrary, AmbientBrighteningEnd)) && (t < getNamedSeconds(clockLibrary, AmbientDimmingStart));
}

bool DovraClockUtils::nightMusicIsActive(const Clock &clock)
{
	return DovraClockUtils::nightMusicIsActive(clock, ClockLibrary::getInstance());
}

bool DovraClockUtils::nightLightsAreActive(const Clock &clock)
{
	return DovraClockUtils::nightLightsAreActive(clock, ClockLibrary::getInstance());
}

bool DovraClockUtils::isDaytimeFogActive(const Clock &clock)
{
	return DovraClockUtils::isDaytimeFogActive(clock, ClockLibrary::getInstance());
}
