#ifndef WEATHER_INSTANCE_H
#define WEATHER_INSTANCE_H

#include <cstdint>
#include <optional>

#include "Math/Vector2f.h"
#include "utilities/Buffer.h"
#include "utilities/Span.h"

class AudioManager;
class ClockLibrary;
class ExeData;
class Random;

struct Clock;
struct WeatherDefinition;

// The moving parts of the current weather: raindrops with an optional thunderstorm, and snowflakes.
// Re-initialised on every scene change; its arrays are replaced, not grown.
class WeatherInstance
{
public:
	struct Thunderstorm
	{
		Buffer<uint8_t> flashColors; // Palette indices of the sky flash.
		double secondsSinceLastBolt; // Infinite until the first bolt.
		double secondsUntilNextBolt;
		double boltAngle; // Radians around the horizon.
		bool active;      // Inside the storm's time window; outside it the timers stand still.

		Thunderstorm();

		void init(Span<const uint8_t> flashColors, double secondsUntilNextBolt, bool active);

		// How far the current bolt's animation has run (0 to 1), or none when no bolt is showing.
		std::optional<double> getLightningBoltPercent() const;
	};

	struct Rain
	{
		Buffer<Double2> particles;
		std::optional<Thunderstorm> thunderstorm;
	};

	struct Snow
	{
		Buffer<Double2> particles;
		Buffer<bool> directions;         // True: drifting right.
		Buffer<double> directionSeconds; // Since the last chance to turn.
	};

private:
	bool heavyFog;
	bool hasRainFlag;
	bool hasSnowFlag;
	Rain rain;
	Snow snow;

public:
	WeatherInstance();

	// Draws the particles' starting places (and the storm's first wait) from the random generator.
	void init(const WeatherDefinition &weatherDef, const Clock &clock, const ExeData &exeData, const ClockLibrary &clockLibrary,
	          Random &random);

	// The same with the process-wide asset and clock libraries.
	void init(const WeatherDefinition &weatherDef, const Clock &clock, Random &random);

	// Moves the particles by a frame and runs the storm's bolt timing; a bolt's thunder plays on the listener.
	// The aspect ratio (view width over height) must be positive.
	void update(double dt, const Clock &clock, double aspectRatio, Random &random, const ClockLibrary &clockLibrary,
	            AudioManager &audioManager);
	void update(double dt, const Clock &clock, double aspectRatio, Random &random, AudioManager &audioManager);

	bool hasHeavyFog() const;
	bool hasRain() const;
	bool hasSnow() const;

	// Meaningful while hasRain() or hasSnow().
	const Rain &getRain() const;
	const Snow &getSnow() const;

	// The storm while it is raining with one, else null.
	const Thunderstorm *getThunderstorm() const;
};

#endif
