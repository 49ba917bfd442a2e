#ifndef DOVRA_WEATHER_UTILS_H
#define DOVRA_WEATHER_UTILS_H

class ClockLibrary;

struct Clock;

// The original game's rules of rain, snow and thunderstorms. Particle positions are fractions of the scene
// view: x from the left edge, y from the top.
namespace DovraWeatherUtils
{
	constexpr int RAINDROP_TOTAL_COUNT = 60; // Three groups of 20: fast, medium, slow.
	constexpr int RAINDROP_GROUP_COUNT = 20;
	constexpr double RAINDROP_FAST_VELOCITY_X = 0.9375; // Times 1.6 / aspect ratio, to the left.
	constexpr double RAINDROP_MEDIUM_VELOCITY_X = 0.78125;
	constexpr double RAINDROP_SLOW_VELOCITY_X = 0.625;
	constexpr double RAINDROP_FAST_VELOCITY_Y = 3.0; // View heights per second, down.
	constexpr double RAINDROP_MEDIUM_VELOCITY_Y = 2.5;
	constexpr double RAINDROP_SLOW_VELOCITY_Y = 2.0;

	constexpr int SNOWFLAKE_FAST_COUNT = 20;
	constexpr int SNOWFLAKE_MEDIUM_COUNT = 30;
	constexpr int SNOWFLAKE_SLOW_COUNT = 50;
	constexpr int SNOWFLAKE_TOTAL_COUNT = SNOWFLAKE_FAST_COUNT + SNOWFLAKE_MEDIUM_COUNT + SNOWFLAKE_SLOW_COUNT;
	constexpr double SNOWFLAKE_FAST_VELOCITY_Y = 1.0;
	constexpr double SNOWFLAKE_MEDIUM_VELOCITY_Y = 0.75;
	constexpr double SNOWFLAKE_SLOW_VELOCITY_Y = 0.5;
	constexpr double SNOWFLAKE_VELOCITY_X = 0.15625; // Times 1.6 / aspect ratio and 0.5.
	constexpr double SNOWFLAKE_DIRECTION_CHANGE_SECONDS = 0.04;
	constexpr int SNOWFLAKE_DIRECTION_CHANGE_CHANCE = 15000; // Out of 65536 per interval.

	constexpr double THUNDERSTORM_BOLT_MIN_SECONDS = 0.35; // Between bolts: this plus up to 5 seconds.
	constexpr double THUNDERSTORM_BOLT_RANGE_SECONDS = 5.0;
	constexpr double THUNDERSTORM_BOLT_SECONDS = 0.2; // How long a bolt shows.
	constexpr char THUNDER_SOUND_FILENAME[] = "THUNDER.VOC";

	// Inside the "ThunderstormStart" to "ThunderstormEnd" window, which spans midnight.
	bool isDuringThunderstorm(const Clock &clock, const ClockLibrary &clockLibrary);
	bool isDuringThunderstorm(const Clock &clock);
} // namespace DovraWeatherUtils

#endif
