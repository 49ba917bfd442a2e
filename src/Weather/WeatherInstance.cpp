#include <cmath>
#include <limits>

#include "DovraWeatherUtils.h"
#include "WeatherDefinition.h"
#include "WeatherInstance.h"

#include "Assets/BinaryAssetLibrary.h"
#include "Audio/AudioManager.h"
#include "Assets/ExeData.h"
#include "Math/Constants.h"
#include "Math/Random.h"
#include "Time/Clock.h"
#include "Time/ClockLibrary.h"

#include "debug/Debug.h"

namespace
{
	void initParticles(Buffer<Double2> &particles, int count, Random &random)
	{
		particles.init(count);
		for (Double2 &particle : particles)
		{
			// Separate statements keep x drawn before y.
			const double x = random.nextReal();
			const double y = random.nextReal();
			particle = Double2(x, y);
		}
	}

	double makeSecondsUntilNextBolt(Random &random)
	{
		return (random.nextReal() * DovraWeatherUtils::THUNDERSTORM_BOLT_RANGE_SECONDS) + DovraWeatherUtils::THUNDERSTORM_BOLT_MIN_SECONDS;
	}

	void updateRain(Buffer<Double2> &particles, double dt, double aspectRatio, Random &random)
	{
		const double velocityScaleX = 1.6 / aspectRatio;
		const double topEdgeChance = aspectRatio / (1.0 + aspectRatio); // Wide views get more drops from the top.
		const double velocitiesX[] = { DovraWeatherUtils::RAINDROP_FAST_VELOCITY_X, DovraWeatherUtils::RAINDROP_MEDIUM_VELOCITY_X,
			                           DovraWeatherUtils::RAINDROP_SLOW_VELOCITY_X };
		const double velocitiesY[] = { DovraWeatherUtils::RAINDROP_FAST_VELOCITY_Y, DovraWeatherUtils::RAINDROP_MEDIUM_VELOCITY_Y,
			                           DovraWeatherUtils::RAINDROP_SLOW_VELOCITY_Y };

		for (int i = 0; i < particles.getCount(); i++)
		{
			Double2 &particle = particles[i];
			if ((particle.x < 0.0) || (particle.y >= 1.0))
			{
				if (random.nextReal() <= topEdgeChance)
				{
					particle = Double2(random.nextReal(), 0.0);
				}
				else
				{
					particle = Double2(1.0, random.nextReal());
				}

				continue;
			}

			const int group = i / DovraWeatherUtils::RAINDROP_GROUP_COUNT;
			particle.x -= dt * velocityScaleX * velocitiesX[group];
			particle.y += dt * velocitiesY[group];
		}
	}

	void updateThunderstorm(WeatherInstance::Thunderstorm &thunderstorm, double dt, const Clock &clock, Random &random,
	                        const ClockLibrary &clockLibrary, AudioManager &audioManager)
	{
		thunderstorm.active = DovraWeatherUtils::isDuringThunderstorm(clock, clockLibrary);
		if (!thunderstorm.active)
		{
			return;
		}

		thunderstorm.secondsSinceLastBolt += dt;
		thunderstorm.secondsUntilNextBolt -= dt;
		if (thunderstorm.secondsUntilNextBolt <= 0.0)
		{
			thunderstorm.secondsSinceLastBolt = 0.0;
			thunderstorm.secondsUntilNextBolt = makeSecondsUntilNextBolt(random);
			thunderstorm.boltAngle = random.nextReal() * Constants::TWO_PI;
			audioManager.playSoundOneShot(DovraWeatherUtils::THUNDER_SOUND_FILENAME);
		}
	}

	double getSnowflakeVelocityY(int index)
	{
		if (index < DovraWeatherUtils::SNOWFLAKE_FAST_COUNT)
		{
			return DovraWeatherUtils::SNOWFLAKE_FAST_VELOCITY_Y;
		}
		else if (index < (DovraWeatherUtils::SNOWFLAKE_FAST_COUNT + DovraWeatherUtils::SNOWFLAKE_MEDIUM_COUNT))
		{
			return DovraWeatherUtils::SNOWFLAKE_MEDIUM_VELOCITY_Y;
		}
		else
		{
			return DovraWeatherUtils::SNOWFLAKE_SLOW_VELOCITY_Y;
		}
	}

	void updateSnow(WeatherInstance::Snow &snow, double dt, double aspectRatio, Random &random)
	{
		const double velocityX = DovraWeatherUtils::SNOWFLAKE_VELOCITY_X * (1.6 / aspectRatio) * 0.5;
		for (int i = 0; i < snow.particles.getCount(); i++)
		{
			Double2 &particle = snow.particles[i];
			bool &direction = snow.directions[i];
			if (particle.y >= 1.0)
			{
				particle.x = random.nextReal();
				particle.y = 1.0 - particle.y;
				direction = (random.next() & 1) != 0;
				continue;
			}

			double &directionSeconds = snow.directionSeconds[i];
			directionSeconds += dt;
			if (directionSeconds >= DovraWeatherUtils::SNOWFLAKE_DIRECTION_CHANGE_SECONDS)
			{
				directionSeconds = std::fmod(directionSeconds, DovraWeatherUtils::SNOWFLAKE_DIRECTION_CHANGE_SECONDS);
				if ((random.next() % 65536) < DovraWeatherUtils::SNOWFLAKE_DIRECTION_CHANGE_CHANCE)
				{
					direction = !direction;
				}
			}

			particle.x += (direction ? velocityX : -velocityX) * dt;
			particle.y += getSnowflakeVelocityY(i) * dt;
		}
	}
} // namespace

WeatherInstance::Thunderstorm::Thunderstorm()
{
	this->secondsSinceLastBolt = std::numeric_limits<double>::infinity();
	this->secondsUntilNextBolt = 0.0;
	this->boltAngle = 0.0;
	this->active = false;
}

void WeatherInstance::Thunderstorm::init(Span<const uint8_t> flashColors, double secondsUntilNextBolt, bool active)
{
	this->flashColors.init(flashColors.getCount());
	for (int i = 0; i < flashColors.getCount(); i++)
	{
		this->flashColors[i] = flashColors[i];
	}

	this->secondsSinceLastBolt = std::numeric_limits<double>::infinity();
	this->secondsUntilNextBolt = secondsUntilNextBolt;
	this->boltAngle = 0.0;
	this->active = active;
}

std::optional<double> WeatherInstance::Thunderstorm::getLightningBoltPercent() const
{
	const double percent = this->secondsSinceLastBolt / DovraWeatherUtils::THUNDERSTORM_BOLT_SECONDS;
	if ((percent >= 0.0) && (percent < 1.0))
	{
		return percent;
	}

	return std::nullopt;
}

WeatherInstance::WeatherInstance()
{
	this->heavyFog = false;
	this->hasRainFlag = false;
	this->hasSnowFlag = false;
}

void WeatherInstance::init(const WeatherDefinition &weatherDef, const Clock &clock, const ExeData &exeData,
                           const ClockLibrary &clockLibrary, Random &random)
{
	// A storm belongs to the rain it came with; no other weather keeps one.
	this->rain.thunderstorm.reset();

	switch (weatherDef.type)
	{
	case WeatherType::Clear:
		this->heavyFog = false;
		this->hasRainFlag = false;
		this->hasSnowFlag = false;
		break;
	case WeatherType::Overcast:
		this->heavyFog = weatherDef.overcast.heavyFog;
		this->hasRainFlag = false;
		this->hasSnowFlag = false;
		break;
	case WeatherType::Rain:
		this->heavyFog = false;
		this->hasRainFlag = true;
		this->hasSnowFlag = false;
		initParticles(this->rain.particles, DovraWeatherUtils::RAINDROP_TOTAL_COUNT, random);
		if (weatherDef.rain.thunderstorm)
		{
			const auto &flashColors = exeData.weather.thunderstormFlashColors;
			const double secondsUntilNextBolt = makeSecondsUntilNextBolt(random);
			const bool active = DovraWeatherUtils::isDuringThunderstorm(clock, clockLibrary);
			this->rain.thunderstorm.emplace();
			this->rain.thunderstorm->init(Span<const uint8_t>(flashColors.data(), static_cast<int>(flashColors.size())),
			                              secondsUntilNextBolt, active);
		}
		break;
	case WeatherType::Snow:
		this->heavyFog = weatherDef.snow.heavyFog;
		this->hasRainFlag = false;
		this->hasSnowFlag = true;
		initParticles(this->snow.particles, DovraWeatherUtils::SNOWFLAKE_TOTAL_COUNT, random);
		this->snow.directions.init(DovraWeatherUtils::SNOWFLAKE_TOTAL_COUNT);
		for (bool &direction : this->snow.directions)
		{
			direction = (random.next() & 1) != 0;
		}

		this->snow.directionSeconds.init(DovraWeatherUtils::SNOWFLAKE_TOTAL_COUNT);
		this->snow.directionSeconds.fill(0.0);
		break;
	default:
		DebugCrash("Not implemented: " + std::to_string(static_cast<int>(weatherDef.type)));
	}
}

void WeatherInstance::init(const WeatherDefinition &weatherDef, const Clock &clock, Random &random)
{
	this->init(weatherDef, clock, BinaryAssetLibrary::getInstance().getExeData(), ClockLibrary::getInstance(), random);
}

void WeatherInstance::update(double dt, const Clock &clock, double aspectRatio, Random &random, const ClockLibrary &clockLibrary,
                             AudioManager &audioManager)
{
	DebugAssert(aspectRatio > 0.0);

	if (this->hasRainFlag)
	{
		updateRain(this->rain.particles, dt, aspectRatio, random);
		if (this->rain.thunderstorm.has_value())
		{
			updateThunderstorm(*this->rain.thunderstorm, dt, clock, random, clockLibrary, audioManager);
		}
	}

	if (this->hasSnowFlag)
	{
		updateSnow(this->snow, dt, aspectRatio, random);
	}
}

void WeatherInstance::update(double dt, const Clock &clock, double aspectRatio, Random &random, AudioManager &audioManager)
{
	this->update(dt, clock, aspectRatio, random, ClockLibrary::getInstance(), audioManager);
}

bool WeatherInstance::hasHeavyFog() const
{
	return this->heavyFog;
}

bool WeatherInstance::hasRain() const
{
	return this->hasRainFlag;
}

bool WeatherInstance::hasSnow() const
{
	return this->hasSnowFlag;
}

const WeatherInstance::Rain &WeatherInstance::getRain() const
{
	return this->rain;
}

const WeatherInstance::Snow &WeatherInstance::getSnow() const
{
	return this->snow;
}

const WeatherInstance::Thunderstorm *WeatherInstance::getThunderstorm() const
{
	if (!this->hasRainFlag || !this->rain.thunderstorm.has_value())
	{
		return nullptr;
	}

	return &(*this->rain.thunderstorm);
}
