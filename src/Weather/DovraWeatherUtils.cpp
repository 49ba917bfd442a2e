#include "DovraWeatherUtils.h"

#include "Time/Clock.h"
#include "Time/ClockLibrary.h"
#include "Time/DovraClockUtils.h"

bool DovraWeatherUtils::isDuringThunderstorm(const Clock &clock, const ClockLibrary &clockLibrary)
{
	const double t = clock.getTotalSeconds();
	const double startSeconds = clockLibrary.getClock(DovraClockUtils::ThunderstormStart).getTotalSeconds();
	const double endSeconds = clockLibrary.getClock(DovraClockUtils::ThunderstormEnd).getTotalSeconds();
	return (t >= startSeconds) || (t < endSeconds);
}

bool DovraWeatherUtils::isDuringThunderstorm(const Clock &clock)
{
	return DovraWeatherUtils::isDuringThunderstorm(clock, ClockLibrary::getInstance());
}
