#include "DovraSkyUtils.h"

int DovraSkyUtils::getMoonPhase(int currentDay, bool firstMoon)
{
	const int day = currentDay + (firstMoon ? 0 : SECOND_MOON_PHASE_OFFSET);
	const int phase = day % MOON_PHASE_COUNT;
	return (phase < 0) ? (phase + MOON_PHASE_COUNT) : phase;
}
