#ifndef DOVRA_CLOCK_UTILS_H
#define DOVRA_CLOCK_UTILS_H

class ClockLibrary;

struct Clock;

// The clock names the engine relies on and the time-of-day rules built on them.
namespace DovraClockUtils
{
	constexpr char Midnight[] = "Midnight";
	constexpr char Night1[] = "Night1";
	constexpr char EarlyMorning[] = "EarlyMorning";
	constexpr char Morning[] = "Morning";
	constexpr char Noon[] = "Noon";
	constexpr char Afternoon[] = "Afternoon";
	constexpr char Evening[] = "Evening";
	constexpr char Night2[] = "Night2";
	constexpr char MusicSwitchToDay[] = "MusicSwitchToDay";
	constexpr char MusicSwitchToNight[] = "MusicSwitchToNight";
	constexpr char LamppostActivate[] = "LamppostActivate";
	constexpr char LamppostDeactivate[] = "LamppostDeactivate";
	constexpr char AmbientBrighteningStart[] = "AmbientBrighteningStart";
	constexpr char AmbientBrighteningEnd[] = "AmbientBrighteningEnd";
	constexpr char AmbientDimmingStart[] = "AmbientDimmingStart";
	constexpr char AmbientDimmingEnd[] = "AmbientDimmingEnd";
	constexpr char ThunderstormStart[] = "ThunderstormStart";
	constexpr char ThunderstormEnd[] = "ThunderstormEnd";

	// Every name above, for checking a clock file.
	constexpr const char *AllNames[] =
	{
		Midnight, Night1, EarlyMorning, Morning, Noon, Afternoon, Evening, Night2, MusicSwitchToDay,
		MusicSwitchToNight, LamppostActivate, LamppostDeactivate, AmbientBrighteningStart, AmbientBrighteningEnd,
		AmbientDimmingStart, AmbientDimmingEnd, ThunderstormStart, ThunderstormEnd
	};

	// The two night rules hold outside [morning clock, evening clock), so they span midnight.
	bool nightMusicIsActive(const Clock &clock, const ClockLibrary &clockLibrary);
	bool nightLightsAreActive(const Clock &clock, const ClockLibrary &clockLibrary);

	// Holds inside [brightening end, dimming start).
	bool isDaytimeFogActive(const Clock &clock, const ClockLibrary &clockLibrary);

	// The same against the process-wide clock library.
	bool nightMusicIsActive(const Clock &clock);
	bool nightLightsAreActive(const Clock &clock);
	bool isDaytimeFogActive(const Clock &clock);
}

#endif
